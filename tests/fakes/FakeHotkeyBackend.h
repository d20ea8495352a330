#pragma once

#include "core/hotkeys/HotkeyBackend.h"
#include "core/hotkeys/HotkeyText.h"

#include <QMap>
#include <QSet>

namespace vellora::test {

// A backend that keeps what is registered; combinations in `held` are refused as if
// another program had them.
class FakeHotkeyBackend final : public HotkeyBackend {
public:
    QMap<int, KeyCombination> registered;
    QSet<QString> held; // by their text, "Alt+ Z"
    int unregisterCalls = 0;

    bool isGlobal() const override { return true; }
    QString registerHotkey(int id, const KeyCombination &combination) override
    {
        if (held.contains(hotkey_text::format(combination)))
            return QStringLiteral("已被其他程序占用");
        registered.insert(id, combination);
        return {};
    }
    void unregisterAll() override
    {
        ++unregisterCalls;
        registered.clear();
    }

    // The texts registered under ids 1..20, "" where none is.
    QStringList tableTexts() const
    {
        QStringList texts;
        for (int id = 1; id <= 20; ++id)
            texts.append(registered.contains(id) ? hotkey_text::format(registered.value(id)) : QString());
        return texts;
    }
};

} // namespace vellora::test
