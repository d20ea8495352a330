/*
 * Applies the mixed-reading background voice. It looks up the name at the stored index in the
 * voice box, and chooses the second engine when that name is SecondEngineVoiceName and the main
 * engine otherwise. It then sets the voice, volume and rate on that engine and records the choice
 * in the shared VoiceState.
 */
#include "core/reading/voices/BackgroundVoice.h"

#include "core/reading/speech/SpeechEngine.h"
#include "core/shell/Settings.h"

namespace vellora {

BackgroundVoice::BackgroundVoice(SpeechEngine &mainEngine, SpeechEngine &secondEngine, const Settings &settings,
                                 const VoiceBox &box, VoiceState &state)
    : m_main(mainEngine), m_second(secondEngine), m_settings(settings), m_box(box), m_state(state)
{
}

QString BackgroundVoice::name() const
{
    return m_box.itemText(m_settings.get(keys::SecondVoice));
}

void BackgroundVoice::apply()
{
    const QString voice = name();
    const bool onSecond = voice == SecondEngineVoiceName;
    SpeechEngine &engine = onSecond ? m_second : m_main;
    m_state.secondEngineSelected = onSecond;
    m_state.backgroundVoiceName.clear();
    // An empty name (stored index beyond the list) leaves the voice the engine has.
    if (!voice.isEmpty())
        engine.selectVoice(voice);
    // Volume and rate are set even when the name is empty.
    engine.setVolume(m_settings.get(keys::SecondVolume));
    engine.setRate(m_settings.get(keys::SecondRate));
    m_state.backgroundVoiceName = voice;
}

} // namespace vellora
