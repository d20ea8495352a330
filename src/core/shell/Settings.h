#pragma once

#include "core/shell/SettingsTable.h"

#include <QHash>
#include <QString>

namespace vellora {

class SettingsStore;

// The in-memory settings, read once at start-up by LoadSettings. A change updates the
// live value and hands the key to the store, which writes the changed keys together
// (see SettingsStore). Keys are the Chinese names stored in ini.ini; the typed keys
// in `keys::` pick the value type: get(keys::Volume) is an int, get(keys::SkinName) a
// QString.
class Settings {
public:
    explicit Settings(SettingsStore *store = nullptr);

    // Typed access. Flags follow their kind's rule ("真" is true; for a lenient flag
    // every text but "假" is true); integers and colours (0x00BBGGRR) are truncated.
    bool get(FlagKey key) const;
    bool get(LenientFlagKey key) const;
    int get(IntegerKey key) const;
    int get(ColourKey key) const;
    double get(RealKey key) const;
    QString get(TextKey key) const;

    void set(FlagKey key, bool value);
    void set(LenientFlagKey key, bool value);
    void set(IntegerKey key, int value);
    void set(ColourKey key, int value);
    void set(RealKey key, double value);
    void set(TextKey key, const QString &value);
    // A value of another type (an int for a flag, a double for an integer) is refused
    // at compile time instead of being converted silently.
    template <SettingKind Kind, typename Value>
    void set(SettingKey<Kind> key, Value value) = delete;

    // The stored text of any key, whatever its kind ("" when never loaded or set).
    template <SettingKind Kind>
    QString text(SettingKey<Kind> key) const
    {
        return text(key.toString());
    }

    // String access, for callers not yet on the typed keys.
    // Text of a key as held in memory ("" when never loaded or set).
    QString text(const QString &key) const;
    // Integer keys are converted once when loaded; other keys by the text-to-number rule.
    int integer(const QString &key) const;
    double real(const QString &key) const;
    // "真" is true. For "允许滚屏" and "换行" every text but "假" is true.
    bool flag(const QString &key) const;
    bool contains(const QString &key) const;

    void setText(const QString &key, const QString &value);
    void setInteger(const QString &key, int value);
    void setFlag(const QString &key, bool value);
    void setReal(const QString &key, double value);

    // Memory only (used by LoadSettings and by tests).
    void setInMemory(const QString &key, const QString &value);

    SettingsStore *store() const { return m_store; }

private:
    SettingsStore *m_store;
    QHash<QString, QString> m_values;
};

} // namespace vellora
