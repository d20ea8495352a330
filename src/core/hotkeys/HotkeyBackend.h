#pragma once

#include <QObject>
#include <QString>

namespace vellora {

// A key combination as the hotkey settings name it: modifiers and one key ("A".."Z",
// "0".."9", "F1".."F12", "Left", "Right", "Up", "Down", "Space", …).
struct KeyCombination {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    QString key;

    bool isEmpty() const { return key.isEmpty(); }
    friend bool operator==(const KeyCombination &, const KeyCombination &) = default;
};

// Where hotkeys are registered: system-wide key grabs (X11), or nothing where the
// session allows none (Wayland: the desktop's own shortcuts run `vellora --action`).
// Calls and signals belong to the user-interface thread.
class HotkeyBackend : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Hotkeys registered here work whichever program has the focus.
    virtual bool isGlobal() const = 0;
    // Registers combination under id; "" when it took, else why not (another program
    // holds it, a key the keyboard lacks).
    virtual QString registerHotkey(int id, const KeyCombination &combination) = 0;
    virtual void unregisterAll() = 0;

signals:
    // A registered combination was pressed.
    void activated(int id);
    // Once: hotkeys cannot be registered here, and what to do instead.
    void unavailable(const QString &message);
};

// Registers nothing.
class NullHotkeyBackend final : public HotkeyBackend {
public:
    using HotkeyBackend::HotkeyBackend;
    bool isGlobal() const override { return false; }
    QString registerHotkey(int, const KeyCombination &) override { return {}; }
    void unregisterAll() override {}
};

} // namespace vellora
