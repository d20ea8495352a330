/*
 * Maps the stored scope text to and from HotkeyScope, and keeps the backend's registrations in
 * step with the table and the single hotkeys. Every public change updates m_table,
 * m_tableRegistered or m_singles and then calls reregister, which rebuilds the whole set. Refusals
 * go out through statusMessage, at most once per combination text.
 */
#include "core/hotkeys/HotkeyRegistrar.h"

#include "core/hotkeys/HotkeyText.h"

namespace vellora {

HotkeyScope hotkeyScopeFromText(const QString &text)
{
    if (text == QStringLiteral("全局"))
        return HotkeyScope::Global;
    if (text == QStringLiteral("局部"))
        return HotkeyScope::Local;
    // Any other text, an empty one included, gives None.
    return HotkeyScope::None;
}

QString hotkeyScopeText(HotkeyScope scope)
{
    switch (scope) {
    case HotkeyScope::Global: return QStringLiteral("全局");
    case HotkeyScope::Local: return QStringLiteral("局部");
    case HotkeyScope::None: break;
    }
    return QStringLiteral("无");
}

HotkeyRegistrar::HotkeyRegistrar(HotkeyBackend &backend, QObject *parent) : QObject(parent), m_backend(backend) {}

void HotkeyRegistrar::setTable(const QList<KeyCombination> &combinations)
{
    m_table = combinations;
    // A new table is a new attempt: refusals are told again.
    m_reported.clear();
    // While the table is switched off, the new combinations are only kept until registerTable.
    if (m_tableRegistered)
        reregister();
}

void HotkeyRegistrar::registerTable()
{
    m_tableRegistered = true;
    reregister();
}

void HotkeyRegistrar::unregisterTable()
{
    if (!m_tableRegistered)
        return;
    m_tableRegistered = false;
    reregister();
}

void HotkeyRegistrar::registerSingle(int id, const KeyCombination &combination)
{
    m_singles.insert(id, combination);
    // A new refusal of this combination is told again, even if an earlier one was already
    // reported.
    m_reported.remove(hotkey_text::format(combination));
    reregister();
}

void HotkeyRegistrar::unregisterSingle(int id)
{
    if (m_singles.remove(id))
        reregister();
}

void HotkeyRegistrar::reregister()
{
    // The backend has no per-id removal, so everything is dropped and the wanted set is added
    // back.
    m_backend.unregisterAll();
    auto add = [this](int id, const KeyCombination &combination) {
        // Box text that was empty or could not be parsed yields an empty combination, which is
        // skipped silently.
        if (combination.isEmpty())
            return;
        const QString why = m_backend.registerHotkey(id, combination);
        if (why.isEmpty())
            return;
        const QString text = hotkey_text::format(combination);
        if (m_reported.contains(text))
            return;
        m_reported.insert(text);
        emit statusMessage(QStringLiteral("热键 %1 未能生效：%2").arg(text, why));
    };
    if (m_tableRegistered)
        for (int i = 0; i < m_table.size(); ++i)
            add(i + 1, m_table.at(i));
    // QMap iterates in key order, so the singles follow the table as ids 21, 22, 23.
    for (auto it = m_singles.cbegin(); it != m_singles.cend(); ++it)
        add(it.key(), it.value());
}

} // namespace vellora
