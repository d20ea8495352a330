#pragma once

#include "core/audio/recording/Recorder.h"
#include "core/common/AtomicFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace vellora {

// The segment files of one recording in a folder. The sound is written, in blocks, into
// a temporary of "0.wav"; every segmentSeconds of it, the file gets its header, takes the
// name "0.wav" and is renamed to the next "n.wav". At the end what is left stays as
// "0.wav". A crash in between leaves at worst a complete file as "0.wav": the rest.
// Not thread-safe: one thread writes.
class SegmentFiles {
public:
    // Bytes collected before each write: few system calls, and bounded memory.
    static constexpr qsizetype BlockBytes = 64 * 1024;

    SegmentFiles(const QString &folder, const RecordingFormat &format, int segmentSeconds, DiskOperations &disk);
    SegmentFiles(const SegmentFiles &) = delete;
    SegmentFiles &operator=(const SegmentFiles &) = delete;

    // Appends PCM bytes, completing segments on the way. False on a disk error: the
    // unfinished file is gone, the completed ones stay, and nothing more is written.
    bool append(QByteArrayView bytes);
    // Writes what is left as "0.wav" (a file with no samples when nothing is left).
    bool finish();
    // Segments completed so far: "1.wav" to "n.wav".
    int completed() const { return m_completed; }
    const QString &errorString() const { return m_error; }

private:
    bool openSegment();
    bool writeBlock();
    bool closeSegment(const QString &name);
    bool fail(const QString &error);
    QString path(const QString &name) const;

    QString m_folder;
    RecordingFormat m_format;
    qint64 m_segmentBytes;
    DiskOperations &m_disk;
    AtomicFileWriter m_file;
    QByteArray m_block;
    qint64 m_inSegment = 0; // sample bytes of the open segment, written or in the block
    int m_completed = 0;
    bool m_failed = false;
    QString m_error;
};

} // namespace vellora
