/*
 * Copies the three stored mixed-reading switches into a MixedReading, leaving every decision to
 * backgroundReads.
 */
#include "core/reading/mixed/MixedReading.h"

#include "core/shell/Settings.h"

namespace vellora {

MixedReading MixedReading::fromSettings(const Settings &settings)
{
    MixedReading mixed;
    mixed.on = settings.get(keys::MixedLanguageReading);
    mixed.backgroundReadsLetters = settings.get(keys::SecondVoiceReadsEnglish);
    mixed.backgroundReadsChinese = settings.get(keys::SecondVoiceReadsChinese);
    return mixed;
}

} // namespace vellora
