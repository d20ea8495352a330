#include "platform/audio/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace vellora {

namespace {
constexpr int PacerFrames = AudioSource::SampleRate / 100; // 10 ms
// What the sound server holds ahead of what is heard: a callback may be this late.
constexpr const char *ServerBufferMs = "60";
// Without a device, looking for one again before every sentence would make each
// sentence wait for the probe.
constexpr auto RetryInterval = std::chrono::seconds(3);

void ignoreAlsaError(const char *, int, const char *, int, const char *, ...) {}

// ALSA prints every device it fails to open on stderr; the status line says it
// once instead. SDL loads libasound itself, so the handler goes into that same copy.
void silenceAlsa()
{
    using ErrorHandler = void (*)(const char *, int, const char *, int, const char *, ...);
    static const bool done = [] {
        void *alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL); // kept for the program's life
        if (!alsa)
            return false;
        auto setHandler = reinterpret_cast<int (*)(ErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler"));
        if (setHandler)
            setHandler(&ignoreAlsaError);
        return true;
    }();
    (void)done;
}
} // namespace

AudioMixer::AudioMixer(std::chrono::milliseconds closeAfterIdle)
    : m_sources(std::make_unique<SourceList>()), m_playing(m_sources.get())
{
    m_closeWhenIdle.setSingleShot(true);
    m_closeWhenIdle.setInterval(closeAfterIdle);
    connect(&m_closeWhenIdle, &QTimer::timeout, this, [this] {
        if (m_device != 0 && !anySourceHasSound())
            closeDevice();
    });
}

AudioMixer::~AudioMixer()
{
    closeDevice();
    stopPacer();
}

void AudioMixer::start()
{
    if (m_started)
        return;
    m_started = true;
    // SDL would otherwise swallow SIGINT/SIGTERM as quit events nobody reads,
    // leaving the program deaf to the session's request to end.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL asks PulseAudio to hold a single device buffer (23 ms): the audio thread
    // late by more than that on a busy machine is a hole in the speech. A user's own
    // setting wins.
    setenv("PULSE_LATENCY_MSEC", ServerBufferMs, 0);
    // Recording offers the monitors of outputs among the capture sources; PulseAudio
    // reads this once, when SDL's audio part starts, which may well be here.
    SDL_SetHint(SDL_HINT_AUDIO_INCLUDE_MONITORS, "1");
    silenceAlsa();
    if (openDevice())
        m_closeWhenIdle.start(); // opened to know there is one; nothing plays yet
    else
        startPacer();
}

bool AudioMixer::openDevice()
{
    m_lastAttempt = std::chrono::steady_clock::now();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_deviceError = QString::fromUtf8(SDL_GetError());
        return false;
    }
    m_sdlInitialised = true;
    SDL_AudioSpec want{};
    want.freq = AudioSource::SampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioSource::Channels;
    want.samples = DeviceFrames;
    want.callback = &AudioMixer::deviceCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the device really takes.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_device == 0) {
        m_deviceError = QString::fromUtf8(SDL_GetError());
        closeDevice();
        return false;
    }
    // Opened paused: it runs only while something plays.
    return true;
}

void AudioMixer::closeDevice()
{
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device);
        m_device = 0;
    }
    // The whole subsystem goes: SDL's connection to a sound server that went away
    // stays dead, only a new one reaches the server that replaced it.
    if (m_sdlInitialised) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_sdlInitialised = false;
    }
}

void AudioMixer::reopen()
{
    closeDevice();
    stopPacer();
    if (openDevice()) {
        m_silent = false;
        m_status.clear();
        return;
    }
    const bool wasSilent = m_silent;
    startPacer();
    if (!wasSilent)
        emit soundLost(m_status);
}

void AudioMixer::play()
{
    if (!m_started)
        return; // the owner plays by hand through render()
    m_closeWhenIdle.stop();
    if (hasLostDevice())
        reopen(); // lost: the sound server ended or the card went away
    else if (m_device == 0 && !m_silent)
        reopen(); // closed while idle
    else if (m_device == 0 && std::chrono::steady_clock::now() - m_lastAttempt >= RetryInterval)
        reopen(); // none before; one may have appeared since
    if (m_device != 0) {
        if (SDL_GetAudioDeviceStatus(m_device) != SDL_AUDIO_PLAYING)
            m_lastCallbackNs = 0; // a rest is no late callback
        SDL_PauseAudioDevice(m_device, 0);
    }
}

void AudioMixer::restWhenIdle()
{
    // Sources gain sound only through this same thread, so none starts between
    // the question and the pause. The callback has already handed over the last
    // samples it mixed: pausing cuts nothing.
    if (m_device != 0 && !anySourceHasSound()) {
        SDL_PauseAudioDevice(m_device, 1);
        m_closeWhenIdle.start();
    }
}

bool AudioMixer::isDeviceRunning() const
{
    return m_device != 0 && SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_PLAYING;
}

bool AudioMixer::hasLostDevice() const
{
    return m_device != 0 && SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_STOPPED;
}

bool AudioMixer::anySourceHasSound()
{
    std::lock_guard lock(m_sourcesMutex);
    return std::any_of(m_sources->begin(), m_sources->end(), [](const auto &s) { return s->hasSound(); });
}

void AudioMixer::startPacer()
{
    m_silent = true;
    m_status = QStringLiteral("没有可用的声音设备，朗读无声进行：") + m_deviceError;
    m_pacerRunning = true;
    m_pacer = std::thread([this] {
        std::vector<float> buffer(PacerFrames * AudioSource::Channels);
        auto next = std::chrono::steady_clock::now();
        while (m_pacerRunning) {
            render(buffer.data(), PacerFrames);
            next += std::chrono::milliseconds(10);
            std::this_thread::sleep_until(next);
        }
    });
}

void AudioMixer::stopPacer()
{
    m_pacerRunning = false;
    if (m_pacer.joinable())
        m_pacer.join();
}

void AudioMixer::publishLocked(std::unique_ptr<SourceList> sources)
{
    m_playing.store(sources.get());
    waitForRenderLocked();
    m_sources.swap(sources); // the old list (and a removed source) goes here, not on the audio thread
}

void AudioMixer::waitForRenderLocked() const
{
    // A render that began before a store may still be using what was there; one that
    // begins after it sees the new value. Renders are short and rare enough (one per
    // device buffer) that waiting for none to run is brief.
    while (m_rendering.load() != 0)
        std::this_thread::yield();
}

void AudioMixer::setTap(MixerTap *tap)
{
    std::lock_guard lock(m_sourcesMutex);
    m_tap.store(tap);
    waitForRenderLocked();
}

void AudioMixer::addSource(std::shared_ptr<AudioSource> source)
{
    std::lock_guard lock(m_sourcesMutex);
    auto sources = std::make_unique<SourceList>(*m_sources);
    sources->push_back(std::move(source));
    publishLocked(std::move(sources));
}

void AudioMixer::removeSource(const AudioSource *source)
{
    std::lock_guard lock(m_sourcesMutex);
    auto sources = std::make_unique<SourceList>(*m_sources);
    std::erase_if(*sources, [source](const auto &s) { return s.get() == source; });
    publishLocked(std::move(sources));
}

void AudioMixer::render(float *out, int frames)
{
    const int count = frames * AudioSource::Channels;
    std::fill(out, out + count, 0.0f);
    m_rendering.fetch_add(1);
    for (const auto &source : *m_playing.load())
        source->mixInto(out, frames);
    for (int i = 0; i < count; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    if (MixerTap *tap = m_tap.load())
        tap->mixed(out, frames);
    m_rendering.fetch_sub(1);
}

void AudioMixer::deviceCallback(void *self, unsigned char *stream, int bytes)
{
    const int frames = bytes / int(sizeof(float) * AudioSource::Channels);
    auto *mixer = static_cast<AudioMixer *>(self);
    const qint64 now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::steady_clock::now().time_since_epoch()).count();
    const qint64 last = mixer->m_lastCallbackNs.exchange(now, std::memory_order_relaxed);
    if (last > 0 && now - last > mixer->m_longestCallbackGapNs.load(std::memory_order_relaxed))
        mixer->m_longestCallbackGapNs.store(now - last, std::memory_order_relaxed);
    mixer->render(reinterpret_cast<float *>(stream), frames);
}

} // namespace vellora
