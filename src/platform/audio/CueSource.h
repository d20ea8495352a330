#pragma once

#include "core/timed/CueSounds.h"
#include "platform/audio/AudioSource.h"

#include <QList>
#include <atomic>
#include <memory>

namespace vellora {

class AudioMixer;

// A synthesized cue as a mixer source, played once or in a loop until stopped.
class CueSource final : public AudioSource {
public:
    explicit CueSource(QList<float> samples);
    // From the beginning; the mixer thread sees the loop flag before the new position.
    void start(bool loop);
    void stop();
    void mixInto(float *out, int frames) override;
    bool hasSound() const override;

private:
    const QList<float> m_samples;
    std::atomic<bool> m_loop{false};
    std::atomic<qsizetype> m_position;
};

// The timed plan's prompt and reminder melody on the program's mixer, beside whatever
// else sounds.
class MixerCueSounds final : public CueSounds {
public:
    explicit MixerCueSounds(AudioMixer &mixer);
    ~MixerCueSounds() override;
    void playPrompt() override;
    void playReminderLoop() override;
    void stop() override;

private:
    void play(const std::shared_ptr<CueSource> &source, bool loop);

    AudioMixer &m_mixer;
    std::shared_ptr<CueSource> m_prompt;
    std::shared_ptr<CueSource> m_melody;
};

} // namespace vellora
