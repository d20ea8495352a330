#pragma once

#include "core/soundfile/LrcText.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace vellora {

class Mp3Encoder;
class PcmSink;

// The split size of the box "单个文件大于： M 自动分段": megabytes; empty, negative or
// non-numeric text is 0 (every sentence a part of its own).
qint64 compatibleSplitBytes(const QString &megabytes);

// Where compatible generation writes: OutputBase ("/dir/书") names "书.mp3" and
// "书.lrc", or "书1.mp3", "书2.mp3", … once a part passes splitBytes.
struct CompatibleOutput {
    QString base;
    qint64 splitBytes = 0; // 0: every sentence is a part of its own
    bool lrc = false;

    static QString mp3Path(const QString &base, int partNumber); // 0: the unnumbered file
    static QString lrcPath(const QString &base, int partNumber);
    // The MP3 being encoded before it knows its number.
    static QString pendingMp3Path(const QString &base) { return base + QStringLiteral("_tarvo.mp3"); }
};

// The MP3 parts and their lyric files, fed sentence after sentence with the speech of
// each and its pause. One encoder runs per part; a part is closed after the sentence
// that takes its MP3 past the split size. Lyric times are counted in samples, so each
// line starts where the speech of the sentence before it ended, whatever the encoder's
// bit rate. Everything is called on one thread (the encoder's streams belong to it).
class CompatibleParts {
public:
    CompatibleParts(Mp3Encoder &encoder, CompatibleOutput output, int sampleRate);
    ~CompatibleParts(); // an unfinished part is dropped
    CompatibleParts(const CompatibleParts &) = delete;
    CompatibleParts &operator=(const CompatibleParts &) = delete;

    // False once the encoder or the disk has failed (see error()).
    bool addSentence(const qint16 *speech, qsizetype count, qint64 pauseSamples, const QString &lyric);
    // Writes the last part (unnumbered when it is the only one).
    bool finish();
    void abort();

    // Numbered parts written so far.
    int partNumber() const { return m_partNumber; }
    const QStringList &written() const { return m_written; }
    const QString &error() const { return m_error; }

private:
    bool ensureStream();
    bool feed(const qint16 *samples, qsizetype count);
    bool feedSilence(qint64 count);
    bool closePart(int number);
    bool fail(const QString &error);

    Mp3Encoder &m_encoder;
    const CompatibleOutput m_output;
    const int m_sampleRate;
    std::unique_ptr<PcmSink> m_sink;
    qint64 m_partSamples = 0;
    LrcText m_lrc;
    int m_partNumber = 0;
    QStringList m_written;
    QString m_error;
};

} // namespace vellora
