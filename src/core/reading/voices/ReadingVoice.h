#pragma once

#include "core/reading/voices/VoiceSettings.h"

namespace vellora {

class Settings;
class SpeechEngine;

// ApplyReadingVoice: puts the stored voice, rate and volume of normal reading on the
// engine before every sentence and notice, and recomputes the subtitle pace. The
// engine is never recreated for it, so speech already queued stays queued.
class ReadingVoice {
public:
    ReadingVoice(SpeechEngine &mainEngine, SpeechEngine &secondEngine, Settings &settings, const VoiceBox &box,
                 VoiceState &state);

    void apply();
    // The name of the voice at the stored index ("" when beyond the list).
    QString readingVoiceName() const;

private:
    SpeechEngine &m_main;
    SpeechEngine &m_second;
    Settings &m_settings;
    const VoiceBox &m_box;
    VoiceState &m_state;
};

} // namespace vellora
