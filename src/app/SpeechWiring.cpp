/*
 * Creates the shared AudioMixer and starts it, then builds the espeak speech layer on that mixer
 * and creates both of its engines. The destructor undoes this in reverse order, and the accessors
 * pass straight through to the layer's engines.
 */
#include "app/SpeechWiring.h"

#include "platform/audio/AudioMixer.h"
#include "platform/espeak/EspeakSpeech.h"

namespace vellora {

SpeechWiring::SpeechWiring() : m_mixer(std::make_unique<AudioMixer>())
{
    m_mixer->start();
    m_speech = std::make_unique<EspeakSpeech>(*m_mixer);
    m_speech->mainEngine().create();
    m_speech->secondEngine().create();
}

SpeechWiring::~SpeechWiring()
{
    // The engines feed the mixer: they go first.
    m_speech.reset();
    m_mixer.reset();
}

SpeechEngine &SpeechWiring::mainEngine()
{
    return m_speech->mainEngine();
}

SpeechEngine &SpeechWiring::secondEngine()
{
    return m_speech->secondEngine();
}

QString SpeechWiring::soundStatus() const
{
    return m_mixer->isSilent() ? m_mixer->statusText() : QString();
}

} // namespace vellora
