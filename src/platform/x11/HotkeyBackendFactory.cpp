#include "platform/x11/HotkeyBackendFactory.h"

#include "platform/x11/UnavailableHotkeyBackend.h"
#include "platform/x11/X11HotkeyBackend.h"

namespace vellora {

QString globalHotkeysUnavailableMessage()
{
    return QStringLiteral("当前桌面不允许程序注册全局热键：请在桌面的快捷键设置中为需要的操作绑定命令 "
                          "vellora --action 操作名（vellora --action list 列出全部操作）");
}

bool isX11Session(const QProcessEnvironment &environment)
{
    const QString session = environment.value(QStringLiteral("XDG_SESSION_TYPE")).toLower();
    const bool waylandSocket = !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
    // The session type is compared in lower case. For example, "x11" with WAYLAND_DISPLAY set
    // counts as X11, while an empty type with WAYLAND_DISPLAY set counts as Wayland.
    const bool wayland = session == QStringLiteral("wayland") || (session != QStringLiteral("x11") && waylandSocket);
    // Even when the session is not Wayland, an empty DISPLAY means there is no X server to grab
    // keys on.
    return !wayland && !environment.value(QStringLiteral("DISPLAY")).isEmpty();
}

std::unique_ptr<HotkeyBackend> makeHotkeyBackend(const QProcessEnvironment &environment)
{
    const QString display = environment.value(QStringLiteral("DISPLAY"));
    if (!isX11Session(environment))
        return std::make_unique<UnavailableHotkeyBackend>(globalHotkeysUnavailableMessage());

    auto x11 = std::make_unique<X11HotkeyBackend>(display.toLocal8Bit());
    if (!x11->isConnected()) {
        return std::make_unique<UnavailableHotkeyBackend>(
            x11->connectionError() + QStringLiteral("。") + globalHotkeysUnavailableMessage());
    }
    return x11;
}

} // namespace vellora
