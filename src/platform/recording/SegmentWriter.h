#pragma once

#include "core/audio/recording/Recorder.h"
#include "core/common/AtomicFile.h"
#include "platform/recording/FrameRing.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>

namespace vellora {

class FormatConverter;
class SegmentFiles;

// Writes what the audio thread hears into segment files, on a thread of its own. The
// audio thread only copies frames into a fixed ring and wakes the writer; the writer
// converts them to the recording format and writes them (see SegmentFiles). Memory stays
// the same however long the recording runs. When the writer falls behind so far that the
// ring is full, frames are dropped and counted rather than the audio thread held up.
//
// start(), stop() and the signals belong to the thread that owns it.
class SegmentWriter : public QObject {
    Q_OBJECT
public:
    // About 6 s of sound: the writer may wait that long for a slow disk without a loss.
    static constexpr std::size_t DefaultRingFrames = std::size_t(1) << 18;

    explicit SegmentWriter(QObject *parent = nullptr);
    // Writing to disk; tests give a disk that fails or waits, and a small ring.
    explicit SegmentWriter(DiskOperations &disk, std::size_t ringFrames = DefaultRingFrames,
                           QObject *parent = nullptr);
    // A running recording is stopped ("0.wav" written).
    ~SegmentWriter() override;
    SegmentWriter(const SegmentWriter &) = delete;
    SegmentWriter &operator=(const SegmentWriter &) = delete;

    // Starts the writer thread for a new recording; false with error when the format or
    // the segment length cannot be written, or it is running already.
    bool start(const QString &folder, const RecordingFormat &format, int segmentSeconds, QString *error);
    // Ends the recording: everything queued is written, the rest goes into "0.wav", and
    // the segments not yet announced are. False with error when the recording failed.
    // Nothing (and true) when not running.
    bool stop(QString *error);
    // Started and not yet stopped, also after a failure the owner has not seen yet.
    bool isRunning() const { return m_running; }

    // Audio thread: queues count interleaved stereo 44.1 kHz frames. Returns how many were
    // taken; the rest is dropped (and counted). Nothing is taken when not running or after
    // a failure.
    std::size_t push(const float *frames, std::size_t count) noexcept;
    // Frames that fit now: a feeder faster than real time can wait for the writer.
    std::size_t room() const noexcept { return m_ring.room(); }
    // Frames dropped in this recording because the ring was full.
    qint64 droppedFrames() const { return m_dropped.load(std::memory_order_relaxed); }

signals:
    void segmentWritten(int number);
    // Writing failed (a full disk): nothing more is written, the completed segments stay.
    // Once per recording, and only while it runs: a stop() that comes first reports it.
    void failed(const QString &error);

private:
    void run();
    bool writeFrames(const float *frames, std::size_t count);
    void writerFailed(const QString &error);
    void announce();
    void announceSegments();
    void wake() noexcept;

    DiskOperations m_ownDisk;
    DiskOperations &m_disk;
    FrameRing m_ring;
    std::thread m_thread;
    bool m_running = false;

    // Between the audio thread, the writer and the owner.
    std::atomic<bool> m_accepting{false};
    std::atomic<bool> m_stopping{false};
    std::atomic<unsigned> m_wakeups{0};
    std::atomic<qint64> m_dropped{0};
    std::atomic<int> m_completed{0};
    std::atomic<bool> m_failed{false};
    QString m_error; // set by the writer before m_failed

    // The writer's own, made at start().
    std::unique_ptr<FormatConverter> m_converter;
    std::unique_ptr<SegmentFiles> m_files;

    // The owner's.
    int m_announced = 0;
    bool m_failureReported = false;
};

} // namespace vellora
