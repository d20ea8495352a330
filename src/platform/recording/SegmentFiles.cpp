/*
 * Streams PCM bytes into WAV segment files through one AtomicFileWriter. append() cuts the bytes
 * at each segment's end and at each block's end; a full block is written and a full segment is
 * closed. Each segment opens as the rest file with a zero-sample header. Closing rewrites that
 * header with the real length, commits the file and renames it to its number. Any failure goes
 * through fail(), which drops the unfinished file and makes every later call return false.
 */
#include "platform/recording/SegmentFiles.h"

#include "core/audio/recording/PcmWave.h"

#include <QDir>

#include <algorithm>

namespace vellora {

namespace {

const QString RestName = QStringLiteral("0.wav");

} // namespace

SegmentFiles::SegmentFiles(const QString &folder, const RecordingFormat &format, int segmentSeconds,
                           DiskOperations &disk)
    : m_folder(folder), m_format(format), m_segmentBytes(qint64(segmentSeconds) * format.bytesPerSecond()),
      m_disk(disk), m_file(disk)
{
    m_block.reserve(BlockBytes);
}

QString SegmentFiles::path(const QString &name) const
{
    return QDir(m_folder).filePath(name);
}

bool SegmentFiles::append(QByteArrayView bytes)
{
    if (m_failed)
        return false;
    while (!bytes.isEmpty()) {
        if (!m_file.isOpen() && !openSegment())
            return false;
        // Example: 20000 bytes in, 10000 left in the segment and 60000 already in the block. Then
        // 5536 are taken, which fills the block and writes it.
        const qsizetype take = qsizetype(std::min<qint64>({bytes.size(), m_segmentBytes - m_inSegment,
                                                           BlockBytes - m_block.size()}));
        m_block.append(bytes.first(take));
        bytes = bytes.sliced(take);
        m_inSegment += take;
        if (m_inSegment == m_segmentBytes) {
            // The count grows only after the rename succeeds, so the name is one past it.
            if (!closeSegment(QString::number(m_completed + 1) + QStringLiteral(".wav")))
                return false;
            ++m_completed;
        } else if (m_block.size() == BlockBytes && !writeBlock()) {
            return false;
        }
    }
    return true;
}

bool SegmentFiles::finish()
{
    if (m_failed)
        return false;
    if (!m_file.isOpen() && !openSegment())
        return false;
    return closeSegment(RestName);
}

bool SegmentFiles::openSegment()
{
    // The folder comes with the first file, so a recording that never starts leaves none.
    if (!QDir().mkpath(m_folder))
        return fail(QStringLiteral("cannot create the folder \"%1\"").arg(m_folder));
    if (!m_file.open(path(RestName)))
        return fail(m_file.errorString());
    m_inSegment = 0;
    // A header saying "no samples" until the real one goes in at the end.
    return m_file.write(pcm_wave::header(m_format, 0)) || fail(m_file.errorString());
}

bool SegmentFiles::writeBlock()
{
    if (m_block.isEmpty())
        return true;
    if (!m_file.write(m_block))
        return fail(m_file.errorString());
    m_block.resize(0); // keeps the capacity
    return true;
}

bool SegmentFiles::closeSegment(const QString &name)
{
    if (!writeBlock())
        return false;
    // The header now states m_inSegment sample bytes, the length of the segment just written.
    if (!m_file.writeAt(0, pcm_wave::header(m_format, m_inSegment)) || !m_file.commit())
        return fail(m_file.errorString());
    if (name != RestName) {
        if (const int error = m_disk.rename(path(RestName), path(name)))
            return fail(qt_error_string(error));
    }
    m_inSegment = 0;
    return true;
}

bool SegmentFiles::fail(const QString &error)
{
    m_failed = true;
    m_error = error;
    m_block.resize(0);
    m_file.discard();
    return false;
}

} // namespace vellora
