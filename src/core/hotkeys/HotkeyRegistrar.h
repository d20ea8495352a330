#pragma once

#include "core/hotkeys/HotkeyBackend.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

namespace vellora {

// Which of the twenty hotkeys are registered and when: always, only while the main window
// is the active window, or never. Stored as its text in "热键范围".
enum class HotkeyScope { None, Global, Local };
HotkeyScope hotkeyScopeFromText(const QString &text);
QString hotkeyScopeText(HotkeyScope scope);

// Keeps the backend's registrations equal to what should be registered: the twenty of the
// table while they are switched on, and each single hotkey that is ticked. The backend can
// only drop everything at once, so every change registers the whole wanted set again.
// A combination the backend refuses is named once in the status line, until it changes.
class HotkeyRegistrar : public QObject {
    Q_OBJECT
public:
    explicit HotkeyRegistrar(HotkeyBackend &backend, QObject *parent = nullptr);

    // The twenty combinations in table order (ids 1..20); an empty one is not registered.
    void setTable(const QList<KeyCombination> &combinations);
    const QList<KeyCombination> &table() const { return m_table; }
    void registerTable();
    void unregisterTable();
    bool tableRegistered() const { return m_tableRegistered; }

    // A single hotkey (ids 21..23) registered with combination, or dropped.
    void registerSingle(int id, const KeyCombination &combination);
    void unregisterSingle(int id);
    bool singleRegistered(int id) const { return m_singles.contains(id); }

signals:
    // A combination could not be registered: "热键 Alt+ Z 未能生效：<why>".
    void statusMessage(const QString &text);

private:
    void reregister();

    HotkeyBackend &m_backend;
    QList<KeyCombination> m_table;
    bool m_tableRegistered = false;
    QMap<int, KeyCombination> m_singles;
    // Combinations already reported as refused; one is reported again after it changed.
    QSet<QString> m_reported;
};

} // namespace vellora
