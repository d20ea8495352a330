/*
 * Implements VoiceApplier by passing each call to ReadingVoice, BackgroundVoice, the shared
 * VoiceState or the ChineseConverter, without logic of its own.
 */
#include "core/reading/voices/EngineVoices.h"

#include "core/common/ChineseConverter.h"
#include "core/reading/voices/BackgroundVoice.h"
#include "core/reading/voices/ReadingVoice.h"

namespace vellora {

EngineVoices::EngineVoices(ReadingVoice &reading, BackgroundVoice &background, VoiceState &state,
                           const ChineseConverter &converter)
    : m_reading(reading), m_background(background), m_state(state), m_converter(converter)
{
}

void EngineVoices::applyReadingVoice()
{
    m_reading.apply();
}

void EngineVoices::forgetAppliedVoices()
{
    m_state.forgetAppliedNames();
}

QString EngineVoices::readingVoiceName() const
{
    return m_reading.readingVoiceName();
}

void EngineVoices::applyBackgroundVoice()
{
    m_background.apply();
}

QString EngineVoices::backgroundVoiceName() const
{
    // Gives the name recorded when the background voice was last applied, not the name at the
    // stored index now, unlike readingVoiceName.
    return m_state.backgroundVoiceName;
}

bool EngineVoices::secondEngineSelected() const
{
    // Set by whichever of the two voices applied last.
    return m_state.secondEngineSelected;
}

QString EngineVoices::toTraditional(const QString &text) const
{
    return m_converter.toTraditional(text);
}

} // namespace vellora
