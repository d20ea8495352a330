#pragma once

#include "core/reading/voices/VoiceSettings.h"

namespace vellora {

class Settings;
class SpeechEngine;

// ApplyBackgroundVoice: puts the second voice of mixed reading ("后台语音库", an
// index into the background voice box) with "后台音量" and "后台语速" on the engine
// it is spoken on. Like the reading voice it never recreates the engine: a voice
// change applies to the next speak() only, so speech already queued stays queued.
class BackgroundVoice {
public:
    BackgroundVoice(SpeechEngine &mainEngine, SpeechEngine &secondEngine, const Settings &settings,
                    const VoiceBox &box, VoiceState &state);

    void apply();
    // The voice at the stored index ("" when beyond the list).
    QString name() const;

private:
    SpeechEngine &m_main;
    SpeechEngine &m_second;
    const Settings &m_settings;
    const VoiceBox &m_box;
    VoiceState &m_state;
};

} // namespace vellora
