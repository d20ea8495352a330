#pragma once

#include "platform/audio/AudioSource.h"

#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vellora {

// Plays the sum of its sources on the sound card through SDL2. When no device can
// be opened at all, a pacing thread consumes the sources in real time instead, so
// everything that waits for the end of a sound still gets it; isSilent() and
// statusText() tell the user once.
class AudioMixer {
public:
    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer &) = delete;
    AudioMixer &operator=(const AudioMixer &) = delete;

    // Opens the output; safe to call again (does nothing then).
    void start();
    void addSource(std::shared_ptr<AudioSource> source);
    void removeSource(const AudioSource *source);

    bool isSilent() const { return m_silent; }
    // Empty while sound reaches a device, else one line for the status line.
    QString statusText() const { return m_status; }
    // SDL's reason when isSilent().
    QString deviceError() const { return m_deviceError; }

    // Mixes frames of all sources into out, clipped; used by the device callback,
    // the pacing thread and tests.
    void render(float *out, int frames);

private:
    static void deviceCallback(void *self, unsigned char *stream, int bytes);
    void startPacer();

    std::mutex m_sourcesMutex;
    std::vector<std::shared_ptr<AudioSource>> m_sources;
    unsigned m_device = 0;
    bool m_started = false;
    bool m_sdlInitialised = false;
    bool m_silent = false;
    QString m_status;
    QString m_deviceError;
    std::atomic<bool> m_pacerRunning{false};
    std::thread m_pacer;
};

} // namespace vellora
