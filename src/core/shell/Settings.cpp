#include "core/shell/Settings.h"

#include "core/common/TextNumber.h"
#include "core/shell/SettingsStore.h"
#include "core/shell/SettingsTable.h"

namespace vellora {

Settings::Settings(SettingsStore *store) : m_store(store) {}

QString Settings::text(const QString &key) const
{
    return m_values.value(key);
}

int Settings::integer(const QString &key) const
{
    return truncatedInteger(m_values.value(key));
}

double Settings::real(const QString &key) const
{
    return leadingNumber(m_values.value(key));
}

bool Settings::flag(const QString &key) const
{
    const QString value = m_values.value(key);
    const SettingDefinition *definition = findSetting(key);
    if (definition && definition->kind == SettingKind::LenientFlag)
        return value != QStringLiteral("假");
    return value == QStringLiteral("真");
}

bool Settings::contains(const QString &key) const
{
    return m_values.contains(key);
}

void Settings::setText(const QString &key, const QString &value)
{
    m_values.insert(key, value);
    if (m_store)
        m_store->write(key, value);
}

void Settings::setInteger(const QString &key, int value)
{
    setText(key, QString::number(value));
}

void Settings::setFlag(const QString &key, bool value)
{
    setText(key, value ? QStringLiteral("真") : QStringLiteral("假"));
}

void Settings::setReal(const QString &key, double value)
{
    setText(key, QString::number(value, 'g', 15));
}

void Settings::setInMemory(const QString &key, const QString &value)
{
    m_values.insert(key, value);
}

} // namespace vellora
