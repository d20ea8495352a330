#include "platform/recording/CaptureDevice.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/MixerTap.h"

#include <SDL.h>

namespace vellora {

namespace {
constexpr int CaptureFrames = 1024;
constexpr int IsCapture = 1;

// SDL's audio part for as long as one of these lives. SDL counts its users, so this
// neither starts nor ends it under the mixer's feet; but when the mixer has closed its
// device, SDL ends with the last user, and the next one reaches a sound server that
// restarted since.
class SdlAudio {
public:
    SdlAudio()
    {
        // PulseAudio lists "Monitor of …" sources (what an output plays) only when asked.
        SDL_SetHint(SDL_HINT_AUDIO_INCLUDE_MONITORS, "1");
        m_ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!m_ok)
            m_error = QString::fromUtf8(SDL_GetError());
    }
    ~SdlAudio()
    {
        if (m_ok)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SdlAudio(const SdlAudio &) = delete;
    SdlAudio &operator=(const SdlAudio &) = delete;
    bool ok() const { return m_ok; }
    const QString &error() const { return m_error; }
    // Keeps SDL's audio part up past this object, for an open device.
    void keep() { m_ok = false; }

private:
    bool m_ok = false;
    QString m_error;
};
} // namespace

CaptureDevice::~CaptureDevice()
{
    close();
}

QStringList CaptureDevice::names()
{
    SdlAudio sdl;
    QStringList names;
    if (!sdl.ok())
        return names;
    const int count = SDL_GetNumAudioDevices(IsCapture);
    for (int i = 0; i < count; ++i) {
        if (const char *name = SDL_GetAudioDeviceName(i, IsCapture))
            names.append(QString::fromUtf8(name));
    }
    return names;
}

bool CaptureDevice::open(const QString &name, MixerTap &tap, QString *error)
{
    close();
    SdlAudio sdl;
    if (!sdl.ok()) {
        if (error)
            *error = sdl.error();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = AudioSource::SampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioSource::Channels;
    want.samples = CaptureFrames;
    want.callback = &CaptureDevice::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    m_tap = &tap;
    // No allowed changes: SDL converts from whatever the source gives.
    m_device = SDL_OpenAudioDevice(name.toUtf8().constData(), IsCapture, &want, &have, 0);
    if (m_device == 0) {
        m_tap = nullptr;
        if (error)
            *error = QStringLiteral("cannot open the recording source \"%1\": %2")
                         .arg(name, QString::fromUtf8(SDL_GetError()));
        return false;
    }
    sdl.keep(); // ended by close()
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void CaptureDevice::close()
{
    if (m_device == 0)
        return;
    // Waits for a callback that is running.
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
    m_tap = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void CaptureDevice::callback(void *self, unsigned char *stream, int bytes)
{
    auto *device = static_cast<CaptureDevice *>(self);
    const int frames = bytes / int(sizeof(float) * AudioSource::Channels);
    device->m_tap->mixed(reinterpret_cast<const float *>(stream), frames);
}

} // namespace vellora
