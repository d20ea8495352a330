/*
 * Reads normal reading's voice, rate and volume from the settings, and derives the subtitle
 * highlight pace from the rate.
 */
#include "core/reading/voices/VoiceSettings.h"

#include "core/shell/Settings.h"

namespace vellora {

VoiceSettings VoiceSettings::fromSettings(const Settings &settings)
{
    VoiceSettings voice;
    voice.voiceIndex = settings.integer(QStringLiteral("音库"));
    voice.rate = settings.integer(QStringLiteral("语速"));
    // The volume falls back to 100 only when the key is missing; a stored 0 stays 0.
    voice.volume = settings.contains(QStringLiteral("音量")) ? settings.integer(QStringLiteral("音量")) : 100;
    return voice;
}

double SubtitlePace(double base, int rate)
{
    const int steps = rate + 10;
    // For example, base 4.75 and rate 0 give steps 10, so 4.75 + 2.375 + 1.0 = 8.125. A rate of
    // -10 or lower returns the base unchanged.
    if (steps <= 0)
        return base;
    return base + (base / 20.0) * steps + 0.1 * steps;
}

} // namespace vellora
