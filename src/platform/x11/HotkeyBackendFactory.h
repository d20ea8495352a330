#pragma once

#include "core/hotkeys/HotkeyBackend.h"

#include <QProcessEnvironment>

#include <memory>

namespace vellora {

// The key grabs of X11 when the session is an X11 one, else a stand-in that explains
// how to bind the desktop's own shortcuts to `vellora --action NAME`.
//
// The session is told by XDG_SESSION_TYPE ("x11" or "wayland"); without it, by
// WAYLAND_DISPLAY (a Wayland session) and DISPLAY (an X server). Under Wayland the
// X server of XWayland sees only keys meant for its own windows, so its grabs would
// work for some windows and not others: such a session gets the stand-in as well.
std::unique_ptr<HotkeyBackend> makeHotkeyBackend(
    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

// Whether environment describes an X11 session with a display (see above).
bool isX11Session(const QProcessEnvironment &environment);

// What the stand-in says once, in the status line.
QString globalHotkeysUnavailableMessage();

} // namespace vellora
