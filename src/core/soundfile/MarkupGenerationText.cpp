/*
 * Turns the stored settings into the inputs of generation markup and chooses which markup each
 * text gets. GenerationMarkupSettings::from reads the mixed-reading switch, both voices' volume
 * and rate, the number rule and the tail-symbol option in one pass. MarkupGenerationText keeps
 * that snapshot and, for each text, tries role markup, then mixed markup, then pause markup, else
 * no markup.
 */
#include "core/soundfile/MarkupGenerationText.h"

#include "core/reading/mixed/MixedReading.h"
#include "core/shell/Settings.h"
#include "core/soundfile/GenerationMarkup.h"

#include <algorithm>

namespace vellora {

GenerationMarkupSettings GenerationMarkupSettings::from(const Settings &settings, const QString &readingVoice,
                                                        const QString &backgroundVoice,
                                                        const QList<PauseSymbol> &pauses, const QList<RoleRow> &roles)
{
    const MixedReading mixed = MixedReading::fromSettings(settings);
    const QString readingSwitch = voiceSwitchMarkup(readingVoice, settings.text(keys::Volume), settings.text(keys::Rate));
    const QString backgroundSwitch =
        voiceSwitchMarkup(backgroundVoice, settings.text(keys::SecondVolume), settings.text(keys::SecondRate));
    GenerationMarkupSettings result;
    result.mixedReadingOn = mixed.on;
    result.mixed.numbers = NumberRule::fromSettings(settings);
    // A kind of character gets the background voice's switch only when mixed reading gives that
    // kind to the background voice; otherwise it gets the reading voice's switch, so both fields
    // are filled either way.
    result.mixed.chineseSwitch = mixed.backgroundReadsChinese ? backgroundSwitch : readingSwitch;
    result.mixed.lettersSwitch = mixed.backgroundReadsLetters ? backgroundSwitch : readingSwitch;
    result.mixed.pauses = pauses;
    result.mixed.keepPauseSymbol = settings.get(keys::IncludeTailSymbol);
    result.roles = roles;
    return result;
}

MarkupGenerationText::MarkupGenerationText(GenerationMarkupSettings settings) : m_settings(std::move(settings)) {}

bool MarkupGenerationText::pausesDefined() const
{
    const QList<PauseSymbol> &pauses = m_settings.mixed.pauses;
    return std::any_of(pauses.cbegin(), pauses.cend(), [](const PauseSymbol &symbol) {
        // A pause counts only when its time is above zero and its symbol is not a marker symbol of
        // the pause table. One such entry is enough to bring in pause markup.
        return pauseSecondsOf(symbol.pauseTime) > 0 && !PauseSymbolTable::isMarkerSymbol(symbol.symbol);
    });
}

PreparedGenerationText MarkupGenerationText::prepare(const QString &text, ReadingKind kind) const
{
    const MixedMarkupOptions &options = m_settings.mixed;
    if (kind == ReadingKind::Role) {
        std::optional<QString> marked = buildRoleMarkup(text, m_settings.roles, options.pauses, options.keepPauseSymbol);
        // Role reading never falls through to the other markups. When no role can be spoken, it
        // returns an empty text together with the refusal.
        if (!marked)
            return {QString(), false, NoRoleToSpeakRefusal};
        return {*marked, true, {}};
    }
    if (m_settings.mixedReadingOn)
        return {buildMixedMarkup(text, options), true, {}};
    if (pausesDefined())
        return {buildPauseMarkup(text, options.pauses, options.keepPauseSymbol), true, {}};
    // When nothing applies, the text goes back unchanged, and the flag that every marked case sets
    // to true is left false.
    return {text, false, {}};
}

} // namespace vellora
