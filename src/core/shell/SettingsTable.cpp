/*
 * Builds the settings table once from the VELLORA_SETTINGS list, one entry per setting with key
 * text, kind and default. findSetting maps exact key text to a table position through a hash built
 * on first use, and returns null for an unknown key.
 */
#include "core/shell/SettingsTable.h"

#include <QHash>

namespace vellora {
namespace {

QList<SettingDefinition> buildTable()
{
#define VELLORA_SETTING_DEFINITION(name, text, kind, defaultValue) \
    {QStringLiteral(text), SettingKind::kind, QStringLiteral(defaultValue)},
    return {VELLORA_SETTINGS(VELLORA_SETTING_DEFINITION)};
#undef VELLORA_SETTING_DEFINITION
}

} // namespace

const QList<SettingDefinition> &settingsTable()
{
    static const QList<SettingDefinition> table = buildTable();
    return table;
}

const SettingDefinition *findSetting(const QString &key)
{
    static const QHash<QString, qsizetype> index = [] {
        QHash<QString, qsizetype> map;
        const auto &table = settingsTable();
        for (qsizetype i = 0; i < table.size(); ++i)
            map.insert(table[i].key, i);
        return map;
    }();
    const auto it = index.constFind(key);
    return it == index.constEnd() ? nullptr : &settingsTable()[*it];
}

} // namespace vellora
