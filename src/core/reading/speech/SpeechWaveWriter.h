#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace vellora {

// Writes the WAV files of speech: 22,050 Hz, 16-bit mono PCM with an 18-byte
// format chunk (extra-size word 0), so the "data" tag sits at byte offset 38 and
// the samples start at offset 46 — the layout that silence appending and MP3
// conversion of sound files count on.
class SpeechWaveWriter {
public:
    static constexpr int SampleRate = 22050;
    static constexpr int HeaderSize = 46;

    ~SpeechWaveWriter();

    // The header for dataBytes bytes of samples.
    static QByteArray header(quint32 dataBytes);

    bool open(const QString &path);
    bool write(const qint16 *samples, qsizetype count);
    // Fills in the sizes and closes the file; false when anything failed.
    bool finish();
    // Closes and deletes an unfinished file.
    void discard();
    bool isOpen() const { return m_file.isOpen(); }
    quint32 dataBytes() const { return m_dataBytes; }

private:
    QFile m_file;
    quint32 m_dataBytes = 0;
    bool m_failed = false;
};

} // namespace vellora
