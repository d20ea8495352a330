#pragma once

#include "core/soundfile/FinishChime.h"
#include "platform/audio/AudioSource.h"

#include <QList>
#include <atomic>
#include <memory>

namespace vellora {

class AudioMixer;

// The finishing chime as a mixer source; play() starts it from its beginning.
class ChimeSource final : public AudioSource {
public:
    ChimeSource();
    void restart() { m_position.store(0, std::memory_order_release); }
    void mixInto(float *out, int frames) override;
    bool hasSound() const override;

private:
    const QList<float> m_samples;
    std::atomic<qsizetype> m_position;
};

// Plays the chime on the program's mixer, beside whatever else sounds.
class MixerChimePlayer final : public ChimePlayer {
public:
    explicit MixerChimePlayer(AudioMixer &mixer);
    ~MixerChimePlayer() override;
    void play() override;

private:
    AudioMixer &m_mixer;
    std::shared_ptr<ChimeSource> m_source;
};

} // namespace vellora
