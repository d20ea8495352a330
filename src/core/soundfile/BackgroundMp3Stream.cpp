/*
 * Runs one MP3 encoder stream on a detached thread that shares a mutex-guarded block with the
 * owning object. The constructor blocks until that thread has started the encoder and published a
 * sink or an error; the synthesis thread then writes samples through sink(). The owner afterwards
 * gives one order, finish or abandon, and the thread ends the stream accordingly, reporting
 * through a queued signal only while the owner still exists.
 */
#include "core/soundfile/BackgroundMp3Stream.h"

#include "core/soundfile/Mp3Encoder.h"

#include <QFile>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace vellora {

// What the encoder's thread and the owner share; the thread keeps it alive after an
// owner that abandoned the stream is gone.
struct BackgroundMp3Stream::Shared {
    enum class Order { None, Finish, Abandon };
    std::mutex mutex;
    std::condition_variable changed;
    std::unique_ptr<PcmSink> sink;
    QString startError;
    bool started = false;
    Order order = Order::None;
    BackgroundMp3Stream *owner = nullptr; // cleared when the owner goes
};

BackgroundMp3Stream::BackgroundMp3Stream(Mp3Encoder &encoder, const QString &mp3Path, int sampleRate, QObject *parent)
    : QObject(parent), m_mp3Path(mp3Path), m_shared(std::make_shared<Shared>())
{
    m_shared->owner = this;
    // Capturing the encoder by reference relies on the constructor's wait: the thread uses it only
    // in startStream, before started is set.
    std::thread([shared = m_shared, &encoder, mp3Path, sampleRate] {
        // The sink is started, ended and dropped on this thread, as encoders require.
        QString error;
        std::unique_ptr<PcmSink> sink = encoder.startStream(mp3Path, sampleRate, &error);
        std::unique_lock lock(shared->mutex);
        shared->sink = std::move(sink);
        // A failed start with no message still gets one, so startError() is non-empty whenever
        // sink() is null.
        shared->startError = shared->sink || !error.isEmpty() ? error : QStringLiteral("MP3 编码器没有启动");
        shared->started = true;
        shared->changed.notify_all();
        shared->changed.wait(lock, [&shared] { return shared->order != Shared::Order::None; });
        if (!shared->sink)
            return;
        if (shared->order == Shared::Order::Abandon) {
            shared->sink->abort();
            return;
        }
        // The lock is released while the encoder drains, so the owner's getters and destructor
        // never wait for it.
        lock.unlock();
        const bool ok = shared->sink->finish(&error);
        lock.lock();
        if (shared->owner) {
            QMetaObject::invokeMethod(shared->owner, [owner = shared->owner, ok, error] { emit owner->finished(ok, error); },
                                      Qt::QueuedConnection);
        } else if (ok) {
            QFile::remove(mp3Path); // abandoned while it finished: not kept
        }
        shared->sink.reset();
    }).detach();
    std::unique_lock lock(m_shared->mutex);
    m_shared->changed.wait(lock, [this] { return m_shared->started; });
}

BackgroundMp3Stream::~BackgroundMp3Stream()
{
    const std::lock_guard lock(m_shared->mutex);
    m_shared->owner = nullptr;
    // Only the first order counts: destroying after finishInBackground leaves Finish in place, and
    // the thread then deletes the finished file because owner is null.
    if (m_shared->order == Shared::Order::None)
        m_shared->order = Shared::Order::Abandon;
    m_shared->changed.notify_all();
}

PcmSink *BackgroundMp3Stream::sink() const
{
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->sink.get();
}

QString BackgroundMp3Stream::startError() const
{
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->startError;
}

void BackgroundMp3Stream::finishInBackground()
{
    const std::lock_guard lock(m_shared->mutex);
    if (m_shared->order == Shared::Order::None)
        m_shared->order = Shared::Order::Finish;
    m_shared->changed.notify_all();
}

} // namespace vellora
