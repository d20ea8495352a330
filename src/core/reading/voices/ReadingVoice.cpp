/*
 * Applies the stored reading voice. It reads VoiceSettings afresh on each call, then puts the
 * voice, volume and rate on the second engine when the voice box names SecondEngineVoiceName, and
 * on the main engine otherwise. It records the choice in the shared VoiceState.
 */
#include "core/reading/voices/ReadingVoice.h"

#include "core/reading/speech/SpeechEngine.h"
#include "core/shell/Settings.h"

namespace vellora {

ReadingVoice::ReadingVoice(SpeechEngine &mainEngine, SpeechEngine &secondEngine, Settings &settings,
                           const VoiceBox &box, VoiceState &state)
    : m_main(mainEngine), m_second(secondEngine), m_settings(settings), m_box(box), m_state(state)
{
}

QString ReadingVoice::readingVoiceName() const
{
    return m_box.itemText(VoiceSettings::fromSettings(m_settings).voiceIndex);
}

void ReadingVoice::apply()
{
    const VoiceSettings voice = VoiceSettings::fromSettings(m_settings);
    const QString name = m_box.itemText(voice.voiceIndex);

    // This branch returns early, so the main engine is left untouched and subtitlePace keeps its
    // last value.
    if (name == SecondEngineVoiceName) {
        m_state.secondEngineSelected = true;
        m_second.selectVoice(name);
        m_second.setVolume(voice.volume);
        m_second.setRate(voice.rate);
        m_state.foregroundVoiceName = name;
        return;
    }

    m_state.secondEngineSelected = false;
    // An empty name (stored index beyond the list) leaves the voice the engine chose.
    if (!name.isEmpty())
        m_main.selectVoice(name);
    m_main.setVolume(voice.volume);
    m_main.setRate(voice.rate);
    m_state.foregroundVoiceName = name;
    // Only the main-engine branch recomputes the pace, from the stored real value under this key
    // and the reading rate.
    m_state.subtitlePace = SubtitlePace(m_settings.real(QStringLiteral("字幕速度")), voice.rate);
}

} // namespace vellora
