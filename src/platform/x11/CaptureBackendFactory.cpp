/*
 * Picks the selection source and the mouse watcher for the session. Outside X11 both are the null
 * ones, with the fixed message. On X11 each X11 backend is tried on its own, only a failed one is
 * replaced by its null counterpart, and the reasons for the failures are joined into one message.
 */
#include "platform/x11/CaptureBackendFactory.h"

#include "platform/x11/HotkeyBackendFactory.h"
#include "platform/x11/X11MouseWatcher.h"
#include "platform/x11/X11SelectionSource.h"

#include <QStringList>

namespace vellora {

QString captureUnavailableMessage()
{
    return QStringLiteral("当前桌面不允许程序读取其他程序中选中的文本或监视鼠标："
                          "取词朗读和右键跟随图标不可用，"
                          "请复制文本后使用剪贴板朗读");
}

CaptureBackends makeCaptureBackends(const QProcessEnvironment &environment)
{
    CaptureBackends backends;
    // The same session test as for the hotkeys, so the two features agree.
    if (!isX11Session(environment)) {
        backends.selection = std::make_unique<NullSelectionSource>();
        backends.mouse = std::make_unique<NullMouseWatcher>();
        backends.unavailableMessage = captureUnavailableMessage();
        return backends;
    }
    // X11SelectionSource and X11MouseWatcher take DISPLAY as bytes in the local encoding.
    const QByteArray display = environment.value(QStringLiteral("DISPLAY")).toLocal8Bit();
    QStringList problems;
    auto selection = std::make_unique<X11SelectionSource>(display);
    if (selection->isConnected()) {
        backends.selection = std::move(selection);
    } else {
        // The connection error is kept ahead of the feature it disables, so the user sees both the
        // cause and the effect.
        problems << selection->connectionError() + QStringLiteral("：取词朗读不可用");
        backends.selection = std::make_unique<NullSelectionSource>();
    }
    auto mouse = std::make_unique<X11MouseWatcher>(display);
    if (mouse->isAvailable()) {
        backends.mouse = std::move(mouse);
    } else {
        problems << mouse->unavailableReason() + QStringLiteral("：右键跟随图标不可用");
        backends.mouse = std::make_unique<NullMouseWatcher>();
    }
    // With no problems the list joins to "", which callers read as nothing missing.
    backends.unavailableMessage = problems.join(QStringLiteral("；"));
    return backends;
}

} // namespace vellora
