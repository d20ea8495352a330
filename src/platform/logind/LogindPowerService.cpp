#include "platform/logind/LogindPowerService.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace vellora {

bool LogindPowerService::powerOff(QString *error)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        if (error)
            *error = QStringLiteral("无法连接系统总线，不能自动关机");
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
                                                       QStringLiteral("/org/freedesktop/login1"),
                                                       QStringLiteral("org.freedesktop.login1.Manager"),
                                                       QStringLiteral("PowerOff"));
    call << false; // not interactive: no password prompt can appear with nobody there
    const QDBusMessage reply = bus.call(call);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        if (error)
            *error = QStringLiteral("自动关机失败：") + reply.errorMessage();
        return false;
    }
    return true;
}

} // namespace vellora
