/*
 * Holds every setting as text in a hash keyed by its ini name. Typed getters convert on each read,
 * and setters turn values back into text. Every setter goes through setText, which updates memory
 * and then hands the key to the store if one is attached; setInMemory skips the store.
 */
#include "core/shell/Settings.h"

#include "core/common/TextNumber.h"
#include "core/shell/SettingsStore.h"

namespace vellora {
namespace {

QString flagText(bool value)
{
    // Both flag kinds are written as these two texts, so a lenient flag set false reads back
    // false.
    return value ? QStringLiteral("真") : QStringLiteral("假");
}

bool strictFlag(const QString &value)
{
    // Empty text, as for a key never loaded, reads false.
    return value == QStringLiteral("真");
}

bool lenientFlag(const QString &value)
{
    // Empty text, as for a key never loaded, reads true.
    return value != QStringLiteral("假");
}

} // namespace

Settings::Settings(SettingsStore *store) : m_store(store) {}

bool Settings::get(FlagKey key) const
{
    return strictFlag(text(key));
}

bool Settings::get(LenientFlagKey key) const
{
    return lenientFlag(text(key));
}

int Settings::get(IntegerKey key) const
{
    return truncatedInteger(text(key));
}

int Settings::get(ColourKey key) const
{
    return truncatedInteger(text(key));
}

double Settings::get(RealKey key) const
{
    return leadingNumber(text(key));
}

QString Settings::get(TextKey key) const
{
    return text(key);
}

void Settings::set(FlagKey key, bool value)
{
    setText(key.toString(), flagText(value));
}

void Settings::set(LenientFlagKey key, bool value)
{
    setText(key.toString(), flagText(value));
}

void Settings::set(IntegerKey key, int value)
{
    setText(key.toString(), QString::number(value));
}

void Settings::set(ColourKey key, int value)
{
    setText(key.toString(), QString::number(value));
}

void Settings::set(RealKey key, double value)
{
    setReal(key.toString(), value);
}

void Settings::set(TextKey key, const QString &value)
{
    setText(key.toString(), value);
}

QString Settings::text(const QString &key) const
{
    // A missing key gives an empty QString.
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
    // Keys absent from the table follow the strict rule.
    const SettingDefinition *definition = findSetting(key);
    if (definition && definition->kind == SettingKind::LenientFlag)
        return lenientFlag(value);
    return strictFlag(value);
}

bool Settings::contains(const QString &key) const
{
    return m_values.contains(key);
}

void Settings::setText(const QString &key, const QString &value)
{
    m_values.insert(key, value);
    // With a null store the change stays in memory only.
    if (m_store)
        m_store->write(key, value);
}

void Settings::setInteger(const QString &key, int value)
{
    setText(key, QString::number(value));
}

void Settings::setFlag(const QString &key, bool value)
{
    setText(key, flagText(value));
}

void Settings::setReal(const QString &key, double value)
{
    // Fifteen significant digits, so 0.1 is stored as "0.1" and not with a long binary tail.
    setText(key, QString::number(value, 'g', 15));
}

void Settings::setInMemory(const QString &key, const QString &value)
{
    m_values.insert(key, value);
}

} // namespace vellora
