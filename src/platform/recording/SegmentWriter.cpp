/*
 * Moves frames from the audio thread to disk on a thread of its own. push() copies into the ring
 * and wakes the writer. run() drains the ring in pieces of at most MaxFrames, converts them and
 * appends them to the segment files; at the end it flushes the converter and closes the rest file.
 * Completed segments and a failure are recorded in atomics on the writer thread and emitted on the
 * object's thread by a queued announce(). start() resets all state before starting the thread, and
 * stop() joins it before releasing the converter and files.
 */
#include "platform/recording/SegmentWriter.h"

#include "core/audio/recording/PcmWave.h"
#include "platform/recording/FormatConverter.h"
#include "platform/recording/SegmentFiles.h"

#include <vector>

namespace vellora {

SegmentWriter::SegmentWriter(QObject *parent) : SegmentWriter(m_ownDisk, DefaultRingFrames, parent) {}

SegmentWriter::SegmentWriter(DiskOperations &disk, std::size_t ringFrames, QObject *parent)
    : QObject(parent), m_disk(disk), m_ring(ringFrames)
{
}

SegmentWriter::~SegmentWriter()
{
    stop(nullptr);
}

bool SegmentWriter::start(const QString &folder, const RecordingFormat &format, int segmentSeconds, QString *error)
{
    auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (m_running)
        return refuse(QStringLiteral("a recording is running already"));
    if (!format.isValid())
        return refuse(QStringLiteral("unsupported recording format"));
    // A segment longer than one WAV header can state is refused, as is a length under one second.
    if (segmentSeconds < 1 || qint64(segmentSeconds) * format.bytesPerSecond() > pcm_wave::MaxDataBytes)
        return refuse(QStringLiteral("a segment of %1 s cannot be written as one WAV file").arg(segmentSeconds));
    auto converter = std::make_unique<FormatConverter>(format);
    if (!converter->isValid())
        return refuse(converter->errorString());

    m_converter = std::move(converter);
    m_files = std::make_unique<SegmentFiles>(folder, format, segmentSeconds, m_disk);
    m_ring.reset();
    m_dropped = 0;
    m_completed = 0;
    m_failed = false;
    m_error.clear();
    m_stopping = false;
    m_announced = 0;
    m_failureReported = false;
    m_accepting = true;
    // The thread starts last, after every field it reads has been set.
    m_thread = std::thread(&SegmentWriter::run, this);
    m_running = true;
    return true;
}

bool SegmentWriter::stop(QString *error)
{
    if (!m_running)
        return true;
    // The caller has stopped feeding (or feeds nothing more that counts): what the
    // writer finds queued after this is all there is.
    m_accepting = false;
    m_stopping.store(true, std::memory_order_release);
    wake();
    m_thread.join();
    m_running = false;
    m_converter.reset();
    m_files.reset();
    // Segments completed after the last queued announce are emitted here; m_failureReported then
    // keeps a late announce from also emitting failed.
    announceSegments();
    if (m_failed.load(std::memory_order_acquire)) {
        m_failureReported = true;
        if (error)
            *error = m_error;
        return false;
    }
    return true;
}

std::size_t SegmentWriter::push(const float *frames, std::size_t count) noexcept
{
    if (!m_accepting.load(std::memory_order_acquire))
        return 0;
    const std::size_t taken = m_ring.push(frames, count);
    // Frames that do not fit are lost and counted, not waited for, so the audio thread does not
    // wait on the writer.
    if (taken < count)
        m_dropped.fetch_add(qint64(count - taken), std::memory_order_relaxed);
    wake();
    return taken;
}

void SegmentWriter::wake() noexcept
{
    // A futex wake when the writer sleeps: no lock, no allocation.
    m_wakeups.fetch_add(1, std::memory_order_release);
    m_wakeups.notify_one();
}

void SegmentWriter::run()
{
    std::vector<float> chunk(size_t(FormatConverter::MaxFrames) * FrameRing::Channels);
    for (;;) {
        // Taken before draining: a push after the drain changes the count, so wait() returns at
        // once instead of missing that push.
        const unsigned seen = m_wakeups.load(std::memory_order_acquire);
        // Read before draining: once it is set, nothing more is queued.
        const bool stopping = m_stopping.load(std::memory_order_acquire);
        while (const std::size_t n = m_ring.pop(chunk.data(), FormatConverter::MaxFrames)) {
            if (!writeFrames(chunk.data(), n))
                return;
        }
        if (stopping)
            break;
        m_wakeups.wait(seen, std::memory_order_acquire);
    }
    QByteArrayView tail;
    // Reached only after a full drain with stopping set, so the tail follows every queued frame.
    if (!m_converter->finish(&tail))
        return writerFailed(m_converter->errorString());
    if (!m_files->append(tail) || !m_files->finish())
        return writerFailed(m_files->errorString());
    m_completed.store(m_files->completed(), std::memory_order_release);
}

bool SegmentWriter::writeFrames(const float *frames, std::size_t count)
{
    QByteArrayView bytes;
    if (!m_converter->convert(frames, int(count), &bytes)) {
        writerFailed(m_converter->errorString());
        return false;
    }
    if (!m_files->append(bytes)) {
        writerFailed(m_files->errorString());
        return false;
    }
    // Announced only when a segment was completed, not on every write.
    if (m_files->completed() != m_completed.load(std::memory_order_relaxed)) {
        m_completed.store(m_files->completed(), std::memory_order_release);
        QMetaObject::invokeMethod(this, &SegmentWriter::announce, Qt::QueuedConnection);
    }
    return true;
}

void SegmentWriter::writerFailed(const QString &error)
{
    // The audio thread stops adding to the ring, whose remaining frames are not read again.
    m_accepting = false;
    m_completed.store(m_files->completed(), std::memory_order_release);
    m_error = error;
    m_failed.store(true, std::memory_order_release);
    QMetaObject::invokeMethod(this, &SegmentWriter::announce, Qt::QueuedConnection);
}

void SegmentWriter::announce()
{
    announceSegments();
    // Emitted only while running and not yet reported; after stop(), the failure goes to stop()'s
    // caller instead.
    if (m_running && !m_failureReported && m_failed.load(std::memory_order_acquire)) {
        m_failureReported = true;
        emit failed(m_error);
    }
}

void SegmentWriter::announceSegments()
{
    const int completed = m_completed.load(std::memory_order_acquire);
    while (m_announced < completed)
        emit segmentWritten(++m_announced);
}

} // namespace vellora
