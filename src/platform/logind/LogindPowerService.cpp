/*
 * Asks systemd-logind over the held D-Bus connection to power off, reboot or end this program's
 * session. powerOff and reboot go through callManager with the action word for messages. logOff
 * first looks up the session's object path, by XDG_SESSION_ID or by process id, then calls
 * Terminate on that object. On a disconnected bus or an error reply, each returns false and fills
 * error.
 */
#include "platform/logind/LogindPowerService.h"

#include <QDBusMessage>
#include <QDBusObjectPath>

#include <unistd.h>

namespace vellora {

namespace {

// Service name, object path and interface of the logind manager.
const QString Login1 = QStringLiteral("org.freedesktop.login1");
const QString ManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString ManagerInterface = QStringLiteral("org.freedesktop.login1.Manager");

// error may be null.
void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

LogindPowerService::LogindPowerService(QDBusConnection bus) : m_bus(std::move(bus)) {}

bool LogindPowerService::powerOff(QString *error)
{
    return callManager(QStringLiteral("PowerOff"), QStringLiteral("关机"), error);
}

bool LogindPowerService::reboot(QString *error)
{
    return callManager(QStringLiteral("Reboot"), QStringLiteral("重启"), error);
}

// failure is the action word spliced into both error messages.
bool LogindPowerService::callManager(const QString &method, const QString &failure, QString *error)
{
    if (!m_bus.isConnected()) {
        setError(error, QStringLiteral("无法连接系统总线，不能自动") + failure);
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(Login1, ManagerPath, ManagerInterface, method);
    call << false; // not interactive
    // A blocking call that waits for logind's reply.
    const QDBusMessage reply = m_bus.call(call);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        setError(error, QStringLiteral("自动") + failure + QStringLiteral("失败：") + reply.errorMessage());
        return false;
    }
    return true;
}

QString LogindPowerService::sessionPath(QString *error)
{
    // The desktop names its session; a program started outside one (ssh, a service)
    // is looked up by its process instead.
    const QString id = qEnvironmentVariable("XDG_SESSION_ID");
    QDBusMessage call;
    if (!id.isEmpty()) {
        call = QDBusMessage::createMethodCall(Login1, ManagerPath, ManagerInterface, QStringLiteral("GetSession"));
        call << id;
    } else {
        call = QDBusMessage::createMethodCall(Login1, ManagerPath, ManagerInterface,
                                              QStringLiteral("GetSessionByPID"));
        // Sent as quint32 to match the uint32 process id argument of GetSessionByPID.
        call << quint32(::getpid());
    }
    const QDBusMessage reply = m_bus.call(call);
    // An empty reply is also a failure; its errorMessage is then empty.
    if (reply.type() == QDBusMessage::ErrorMessage || reply.arguments().isEmpty()) {
        setError(error, QStringLiteral("找不到本程序所在的登录会话，不能注销：") + reply.errorMessage());
        return {};
    }
    // A first argument that is not an object path yields an empty path, reported below.
    const QString path = reply.arguments().constFirst().value<QDBusObjectPath>().path();
    if (path.isEmpty())
        setError(error, QStringLiteral("找不到本程序所在的登录会话，不能注销"));
    return path;
}

bool LogindPowerService::logOff(QString *error)
{
    // Checked here because sessionPath calls the bus without checking.
    if (!m_bus.isConnected()) {
        setError(error, QStringLiteral("无法连接系统总线，不能自动注销"));
        return false;
    }
    const QString path = sessionPath(error);
    // sessionPath has already filled error.
    if (path.isEmpty())
        return false;
    // Terminate on the session's own object, with no arguments.
    const QDBusMessage call = QDBusMessage::createMethodCall(Login1, path, QStringLiteral("org.freedesktop.login1.Session"),
                                                             QStringLiteral("Terminate"));
    const QDBusMessage reply = m_bus.call(call);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        setError(error, QStringLiteral("自动注销失败：") + reply.errorMessage());
        return false;
    }
    return true;
}

} // namespace vellora
