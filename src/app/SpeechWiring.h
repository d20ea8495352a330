#pragma once

#include <QString>
#include <memory>

namespace vellora {

class AudioMixer;
class EspeakSpeech;
class SpeechEngine;

// The sound output and the program's two speech engines, MainEngine and
// SecondEngine, made once at program initialisation and kept until exit. The
// mixer is shared with everything else that plays sound.
class SpeechWiring {
public:
    SpeechWiring();
    ~SpeechWiring();

    SpeechEngine &mainEngine();
    SpeechEngine &secondEngine();
    AudioMixer &mixer() { return *m_mixer; }

    // Shown once in the status line when no sound device could be opened (speech
    // then goes on silently, in real time); empty otherwise.
    QString soundStatus() const;

private:
    std::unique_ptr<AudioMixer> m_mixer;
    std::unique_ptr<EspeakSpeech> m_speech;
};

} // namespace vellora
