#pragma once

#include <QHash>
#include <QString>

namespace vellora {

class SettingsStore;

// The in-memory settings, read once at start-up by LoadSettings and written through
// key by key: set*() updates the live value and writes that key to the store.
// Keys are the Chinese names stored in ini.ini.
class Settings {
public:
    explicit Settings(SettingsStore *store = nullptr);

    // Text of a key as held in memory ("" when never loaded or set).
    QString text(const QString &key) const;
    // Integer keys are converted once when loaded; other keys by the text-to-number rule.
    int integer(const QString &key) const;
    double real(const QString &key) const;
    // "真" is true. For "允许滚屏" and "换行" every text but "假" is true.
    bool flag(const QString &key) const;
    bool contains(const QString &key) const;

    // Live change: update memory and write the key through to the store.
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
