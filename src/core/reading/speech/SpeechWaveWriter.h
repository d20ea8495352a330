#pragma once

#include "core/common/AtomicFile.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace vellora {

// Writes the WAV files of speech: 22,050 Hz, 16-bit mono PCM with an 18-byte
// format chunk (extra-size word 0), so the "data" tag sits at byte offset 38 and
// the samples start at offset 46 — the layout that silence appending and MP3
// conversion of sound files count on.
//
// The file is written beside the path under a temporary name and takes the path's
// place only when finished, so a failed or cancelled file never touches what was
// there. Only a regular file (or nothing) is replaced: a device such as /dev/null,
// a pipe or a folder is refused when opening.
class SpeechWaveWriter {
public:
    static constexpr int SampleRate = 22050;
    static constexpr int HeaderSize = 46;
    // The most sample bytes the header's 32-bit sizes can count: the RIFF size holds
    // 38 more than the data. Kept even, a whole number of samples.
    static constexpr qint64 MaxDataBytes = (0xFFFFFFFFLL - (HeaderSize - 8)) & ~1LL;

    SpeechWaveWriter();
    // Writing to `disk`, and refusing samples past `dataLimit` bytes (tests lower it).
    explicit SpeechWaveWriter(DiskOperations &disk, qint64 dataLimit = MaxDataBytes);
    // An unfinished file is discarded.
    ~SpeechWaveWriter();
    SpeechWaveWriter(const SpeechWaveWriter &) = delete;
    SpeechWaveWriter &operator=(const SpeechWaveWriter &) = delete;

    // The header for dataBytes bytes of samples.
    static QByteArray header(quint32 dataBytes);

    bool open(const QString &path);
    // Fails, and writes nothing more, once the samples would pass what the header can
    // count (4 GiB) or the disk fails.
    // Samples go to the disk in blocks of BlockBytes, so a disk that fails is seen at
    // the end of the block at the latest.
    bool write(const qint16 *samples, qsizetype count);
    static constexpr qsizetype BlockBytes = 256 * 1024;
    // Fills in the sizes and puts the file at its path; false when anything failed.
    bool finish();
    // Drops an unfinished file; what is at the path stays as it was.
    void discard();
    bool isOpen() const { return m_open; }
    quint32 dataBytes() const { return quint32(m_dataBytes); }
    // Why open, write or finish failed.
    const QString &errorString() const { return m_error; }

private:
    bool fail(const QString &error);

    bool writePending();

    AtomicFileWriter m_file;
    QByteArray m_pending; // samples not yet written
    qint64 m_dataLimit = MaxDataBytes;
    qint64 m_dataBytes = 0;
    bool m_open = false;
    bool m_failed = false;
    QString m_error;
};

} // namespace vellora
