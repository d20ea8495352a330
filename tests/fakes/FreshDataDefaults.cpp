/*
 * Builds a fresh data directory's starting state: every table setting at its default, in memory
 * only, plus the default sentence symbols.
 */
#include "fakes/FreshDataDefaults.h"

#include "core/shell/Settings.h"
#include "core/shell/SettingsTable.h"

namespace vellora::test {

void setDefaultSettings(Settings &settings)
{
    for (const SettingDefinition &definition : settingsTable())
        settings.setInMemory(definition.key, definition.defaultValue);
}

QList<PauseSymbol> defaultPauseSymbols()
{
    QList<PauseSymbol> symbols;
    for (const char *symbol : {"。", "、", "；", "？", "！", "…"})
        symbols.append({QString::fromUtf8(symbol), QStringLiteral("0")});
    return symbols;
}

} // namespace vellora::test
