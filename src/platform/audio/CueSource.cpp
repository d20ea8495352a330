/*
 * Plays the prompt and the reminder melody as mixer sources, each a mono sample list copied to
 * both channels, once or in a loop. The controlling thread sets the loop flag and position through
 * start() and stop(), and the audio thread advances the position in mixInto. MixerCueSounds takes
 * a source off the mixer before each play and removes both on stop.
 */
#include "platform/audio/CueSource.h"

#include "platform/audio/AudioMixer.h"

namespace vellora {

// Starting at the end keeps the cue silent until start().
CueSource::CueSource(QList<float> samples) : m_samples(std::move(samples)), m_position(m_samples.size()) {}

void CueSource::start(bool loop)
{
    m_loop.store(loop, std::memory_order_release);
    m_position.store(0, std::memory_order_release);
}

void CueSource::stop()
{
    m_loop.store(false, std::memory_order_release);
    m_position.store(m_samples.size(), std::memory_order_release);
}

void CueSource::mixInto(float *out, int frames)
{
    const qsizetype size = m_samples.size();
    if (size == 0)
        return;
    qsizetype begin = m_position.load(std::memory_order_acquire);
    qsizetype position = begin;
    for (int frame = 0; frame < frames; ++frame, ++position) {
        // Past the end a looping cue wraps within the same block: with 3 samples and 5 frames it
        // plays 0, 1, 2, 0, 1 and stores 2.
        if (position >= size) {
            if (!m_loop.load(std::memory_order_acquire))
                break;
            position = 0;
        }
        out[frame * Channels] += m_samples[position];
        out[frame * Channels + 1] += m_samples[position];
    }
    // A stop() or start() during this block wins: it is not overwritten with our position.
    m_position.compare_exchange_strong(begin, position, std::memory_order_acq_rel);
}

bool CueSource::hasSound() const
{
    return m_loop.load(std::memory_order_acquire) || m_position.load(std::memory_order_acquire) < m_samples.size();
}

MixerCueSounds::MixerCueSounds(AudioMixer &mixer)
    : m_mixer(mixer),
      m_prompt(std::make_shared<CueSource>(promptSoundSamples(AudioSource::SampleRate))),
      m_melody(std::make_shared<CueSource>(reminderMelodySamples(AudioSource::SampleRate)))
{
}

MixerCueSounds::~MixerCueSounds()
{
    m_mixer.removeSource(m_prompt.get());
    m_mixer.removeSource(m_melody.get());
}

void MixerCueSounds::playPrompt()
{
    play(m_prompt, false);
}

void MixerCueSounds::playReminderLoop()
{
    play(m_melody, true);
}

void MixerCueSounds::play(const std::shared_ptr<CueSource> &source, bool loop)
{
    // Removed first so the list holds the source once, not mixed twice.
    m_mixer.removeSource(source.get());
    source->start(loop);
    m_mixer.addSource(source);
    m_mixer.start();
    m_mixer.play();
}

void MixerCueSounds::stop()
{
    m_prompt->stop();
    m_melody->stop();
    m_mixer.removeSource(m_prompt.get());
    m_mixer.removeSource(m_melody.get());
    // Pauses the device only when no other source still has sound.
    m_mixer.restWhenIdle();
}

} // namespace vellora
