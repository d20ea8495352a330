#pragma once

#include "core/hotkeys/HotkeyBackend.h"

#include <QByteArray>

#include <memory>

namespace vellora {

// Global hotkeys as passive key grabs on the root window of an X server, over a
// connection of its own (the toolkit's connection stays out of it). A combination is
// grabbed under every state of NumLock, CapsLock and ScrollLock, so that a lit lock
// does not silence it. Key presses are read on the thread that created the object.
class X11HotkeyBackend final : public HotkeyBackend {
    Q_OBJECT
public:
    // display: as in DISPLAY (":0"); empty takes DISPLAY from the environment.
    explicit X11HotkeyBackend(const QByteArray &display = {}, QObject *parent = nullptr);
    ~X11HotkeyBackend() override;

    // False when the server could not be reached or lacks XKB; connectionError() says why.
    bool isConnected() const;
    QString connectionError() const;

    bool isGlobal() const override { return true; }
    QString registerHotkey(int id, const KeyCombination &combination) override;
    void unregisterAll() override;

private:
    void readEvents();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vellora
