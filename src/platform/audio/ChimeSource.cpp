/*
 * Plays the finishing chime as a mono sample list copied to both stereo channels. The audio thread
 * advances ChimeSource's read position, and MixerChimePlayer rewinds it, puts the source back on
 * the mixer and wakes the device.
 */
#include "platform/audio/ChimeSource.h"

#include "platform/audio/AudioMixer.h"

namespace vellora {

// Starting at the end keeps the chime silent, with hasSound false, until restart().
ChimeSource::ChimeSource() : m_samples(finishChimeSamples(SampleRate)), m_position(m_samples.size()) {}

void ChimeSource::mixInto(float *out, int frames)
{
    qsizetype position = m_position.load(std::memory_order_acquire);
    for (int frame = 0; frame < frames && position < m_samples.size(); ++frame, ++position) {
        out[frame * Channels] += m_samples[position];
        out[frame * Channels + 1] += m_samples[position];
    }
    m_position.store(position, std::memory_order_release);
}

bool ChimeSource::hasSound() const
{
    return m_position.load(std::memory_order_acquire) < m_samples.size();
}

MixerChimePlayer::MixerChimePlayer(AudioMixer &mixer) : m_mixer(mixer), m_source(std::make_shared<ChimeSource>()) {}

MixerChimePlayer::~MixerChimePlayer()
{
    m_mixer.removeSource(m_source.get());
}

void MixerChimePlayer::play()
{
    // Removed first so the list holds the source once; added twice, it would be mixed twice per
    // block.
    m_mixer.removeSource(m_source.get());
    m_source->restart();
    m_mixer.addSource(m_source);
    m_mixer.start();
    m_mixer.play();
}

} // namespace vellora
