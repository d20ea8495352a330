#include "platform/x11/UnavailableHotkeyBackend.h"

namespace vellora {

UnavailableHotkeyBackend::UnavailableHotkeyBackend(const QString &message, QObject *parent)
    : HotkeyBackend(parent), m_message(message)
{
}

QString UnavailableHotkeyBackend::registerHotkey(int, const KeyCombination &)
{
    if (!m_told) {
        m_told = true;
        // Queued: the caller reports each refused combination first, and this explanation
        // is what stays in the status line afterwards.
        QMetaObject::invokeMethod(
            this, [this] { emit unavailable(m_message); }, Qt::QueuedConnection);
    }
    return QStringLiteral("当前桌面不允许程序注册全局热键");
}

} // namespace vellora
