#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/audio/MixerTap.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vellora {

// Plays the sum of its sources on the sound card through SDL2. When no device can
// be opened at all, a pacing thread consumes the sources in real time instead, so
// everything that waits for the end of a sound still gets it; isSilent() and
// statusText() tell the user once.
//
// The device runs only while a source has something to play: play() wakes it (and
// reopens it when the sound server went away since), restWhenIdle() pauses it, and
// it is closed when it stays idle: SDL keeps feeding a paused device silence, which
// costs as much as playing. Both are called on the one thread that controls playing.
class AudioMixer : public QObject {
    Q_OBJECT
public:
    // Frames of one device buffer: 23 ms. Stopping speech must be heard within a few
    // tens of ms, and with half of it (512) a busy machine made the sound server run
    // dry again and again: holes in the speech.
    static constexpr int DeviceFrames = 1024;

    // closeAfterIdle: how long an idle device stays open for the next sentence.
    explicit AudioMixer(std::chrono::milliseconds closeAfterIdle = std::chrono::seconds(2));
    ~AudioMixer() override;
    AudioMixer(const AudioMixer &) = delete;
    AudioMixer &operator=(const AudioMixer &) = delete;

    // Opens the output; safe to call again (does nothing then).
    void start();
    void addSource(std::shared_ptr<AudioSource> source);
    void removeSource(const AudioSource *source);
    // Hands every rendered block to tap (nullptr: to nobody). Once it returns, no render
    // uses the previous tap any more, so it may go. The tap does not keep the device
    // running by itself: a source with sound does.
    void setTap(MixerTap *tap);

    // Something is about to be heard: the device runs, reopened if it was lost or
    // could not be opened before. Nothing before start().
    void play();
    // Pauses the device when no source has anything left to play.
    void restWhenIdle();
    // The device is open and running (not paused, not lost).
    bool isDeviceRunning() const;
    // A device is open (running or paused), not closed for idleness nor missing.
    bool isDeviceOpen() const { return m_device != 0; }
    // The device was open and went away (the sound server ended); play() reopens it.
    bool hasLostDevice() const;

    bool isSilent() const { return m_silent; }
    // Empty while sound reaches a device, else one line for the status line.
    QString statusText() const { return m_status; }
    // SDL's reason when isSilent().
    QString deviceError() const { return m_deviceError; }

    // The longest time between two device callbacks while it ran: past the sound server's
    // buffer, the listener heard a hole. For diagnostics.
    qint64 longestCallbackGapNs() const { return m_longestCallbackGapNs.load(std::memory_order_relaxed); }

    // Mixes frames of all sources into out, clipped, and shows them to the tap; used by
    // the device callback, the pacing thread and tests.
    void render(float *out, int frames);

signals:
    // The device was lost and could not be reopened; status is statusText().
    void soundLost(const QString &status);

private:
    static void deviceCallback(void *self, unsigned char *stream, int bytes);
    bool openDevice();
    void closeDevice();
    void reopen();
    void startPacer();
    void stopPacer();
    bool anySourceHasSound();

    using SourceList = std::vector<std::shared_ptr<AudioSource>>;
    // Gives render a new list and frees the old one once no render can still use it.
    void publishLocked(std::unique_ptr<SourceList> sources);
    void waitForRenderLocked() const;

    // The controlling side changes the list under the lock; render, on the audio
    // thread, takes no lock: it reads the list published last.
    std::mutex m_sourcesMutex;
    std::unique_ptr<SourceList> m_sources;
    std::atomic<const SourceList *> m_playing;
    std::atomic<MixerTap *> m_tap{nullptr};
    std::atomic<int> m_rendering{0};
    unsigned m_device = 0;
    bool m_started = false;
    bool m_sdlInitialised = false;
    bool m_silent = false;
    QString m_status;
    QString m_deviceError;
    std::atomic<bool> m_pacerRunning{false};
    std::atomic<qint64> m_lastCallbackNs{0};
    std::atomic<qint64> m_longestCallbackGapNs{0};
    std::thread m_pacer;
    std::chrono::steady_clock::time_point m_lastAttempt{};
    QTimer m_closeWhenIdle;
};

} // namespace vellora
