/*
 * Keeps the Mandarin preparation choice in the settings and hands it to both speech engines.
 */
#include "core/reading/mandarin/MandarinTextSwitch.h"

#include "core/reading/speech/SpeechEngine.h"
#include "core/shell/Settings.h"

namespace vellora {

MandarinTextSwitch::MandarinTextSwitch(Settings &settings, SpeechEngine &mainEngine, SpeechEngine &secondEngine,
                                       QObject *parent)
    : QObject(parent), m_settings(settings), m_main(mainEngine), m_second(secondEngine)
{
}

void MandarinTextSwitch::setOn(bool on)
{
    m_settings.set(keys::PrepareMandarinText, on);
    apply(on);
}

void MandarinTextSwitch::startUp()
{
    // Reads the stored choice and does not write it back.
    apply(m_settings.get(keys::PrepareMandarinText));
}

void MandarinTextSwitch::apply(bool on)
{
    m_on = on;
    m_main.setPrepareMandarin(on);
    m_second.setPrepareMandarin(on);
    // changed is emitted on every apply, even when the value has not changed.
    emit changed();
}

} // namespace vellora
