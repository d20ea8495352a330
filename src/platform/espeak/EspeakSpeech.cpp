#include "platform/espeak/EspeakSpeech.h"

namespace vellora {

EspeakSpeech::EspeakSpeech(AudioMixer &mixer)
    : m_synthesizer(std::make_unique<EspeakSynthesizer>()),
      m_main(std::make_unique<EspeakSpeechEngine>(*m_synthesizer, mixer)),
      m_second(std::make_unique<EspeakSpeechEngine>(*m_synthesizer, mixer))
{
}

EspeakSpeech::~EspeakSpeech()
{
    // Engines first: their pending jobs refer to the synthesizer's thread.
    m_second.reset();
    m_main.reset();
    m_synthesizer.reset();
}

} // namespace vellora
