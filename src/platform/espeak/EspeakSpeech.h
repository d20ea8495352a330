#pragma once

#include "platform/espeak/EspeakSpeechEngine.h"
#include "platform/espeak/EspeakSynthesizer.h"

#include <memory>

namespace vellora {

class AudioMixer;

// The program's two speech engines, MainEngine and SecondEngine, with the
// synthesizer thread they share. Made once at start-up by the application and
// kept until exit; sound goes to the given mixer, which must outlive this.
class EspeakSpeech {
public:
    explicit EspeakSpeech(AudioMixer &mixer);
    ~EspeakSpeech();

    EspeakSpeechEngine &mainEngine() { return *m_main; }
    EspeakSpeechEngine &secondEngine() { return *m_second; }
    const EspeakSynthesizer &synthesizer() const { return *m_synthesizer; }

private:
    std::unique_ptr<EspeakSynthesizer> m_synthesizer;
    std::unique_ptr<EspeakSpeechEngine> m_main;
    std::unique_ptr<EspeakSpeechEngine> m_second;
};

} // namespace vellora
