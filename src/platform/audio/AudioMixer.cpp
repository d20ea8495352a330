#include "platform/audio/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace vellora {

namespace {
// Small device buffer: stopping speech must be heard within a few tens of ms.
constexpr int DeviceFrames = 512;
constexpr int PacerFrames = AudioSource::SampleRate / 100; // 10 ms
} // namespace

AudioMixer::AudioMixer() = default;

AudioMixer::~AudioMixer()
{
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device);
        m_device = 0;
    }
    if (m_sdlInitialised)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_pacerRunning = false;
    if (m_pacer.joinable())
        m_pacer.join();
}

void AudioMixer::start()
{
    if (m_started)
        return;
    m_started = true;
    // SDL would otherwise swallow SIGINT/SIGTERM as quit events nobody reads,
    // leaving the program deaf to the session's request to end.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_deviceError = QString::fromUtf8(SDL_GetError());
        startPacer();
        return;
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
        startPacer();
        return;
    }
    SDL_PauseAudioDevice(m_device, 0);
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

void AudioMixer::addSource(std::shared_ptr<AudioSource> source)
{
    std::lock_guard lock(m_sourcesMutex);
    m_sources.push_back(std::move(source));
}

void AudioMixer::removeSource(const AudioSource *source)
{
    std::lock_guard lock(m_sourcesMutex);
    std::erase_if(m_sources, [source](const auto &s) { return s.get() == source; });
}

void AudioMixer::render(float *out, int frames)
{
    const int count = frames * AudioSource::Channels;
    std::fill(out, out + count, 0.0f);
    {
        std::lock_guard lock(m_sourcesMutex);
        for (const auto &source : m_sources)
            source->mixInto(out, frames);
    }
    for (int i = 0; i < count; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::deviceCallback(void *self, unsigned char *stream, int bytes)
{
    const int frames = bytes / int(sizeof(float) * AudioSource::Channels);
    static_cast<AudioMixer *>(self)->render(reinterpret_cast<float *>(stream), frames);
}

} // namespace vellora
