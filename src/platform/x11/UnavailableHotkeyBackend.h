#pragma once

#include "core/hotkeys/HotkeyBackend.h"

namespace vellora {

// Where no program may grab keys system-wide (a Wayland session, no X server): registers
// nothing, refuses every combination with a short reason, and on the first attempt says
// once, in message, what to do instead.
class UnavailableHotkeyBackend final : public HotkeyBackend {
    Q_OBJECT
public:
    explicit UnavailableHotkeyBackend(const QString &message, QObject *parent = nullptr);

    bool isGlobal() const override { return false; }
    QString registerHotkey(int id, const KeyCombination &combination) override;
    void unregisterAll() override {}

private:
    QString m_message;
    bool m_told = false;
};

} // namespace vellora
