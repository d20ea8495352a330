#include "platform/dbus/ReaderClient.h"

#include "core/remote/ReaderBusNames.h"

#include <QDBusError>
#include <QDBusMessage>

namespace vellora {

ReaderClient::ReaderClient(const QString &serviceName, const QDBusConnection &connection)
    : m_serviceName(serviceName), m_connection(connection)
{
}

ActionResult ReaderClient::action(const QString &name)
{
    return call(QStringLiteral("Action"), {name});
}

ActionResult ReaderClient::readText(const QString &text)
{
    return call(QStringLiteral("ReadText"), {text});
}

ActionResult ReaderClient::openFiles(const QStringList &paths)
{
    if (paths.size() == 1)
        return call(QStringLiteral("OpenFile"), {paths.constFirst()});
    return call(QStringLiteral("OpenFiles"), {paths});
}

ActionResult ReaderClient::readFile(const QString &path)
{
    return call(QStringLiteral("ReadFile"), {path});
}

ActionResult ReaderClient::showWindow()
{
    return call(QStringLiteral("ShowWindow"), {});
}

ActionResult ReaderClient::call(const QString &method, const QVariantList &arguments)
{
    // Without a session bus no program can be reached over it either.
    if (!m_connection.isConnected())
        return {false, NotRunning + QStringLiteral(" (no session bus)")};
    QDBusMessage message =
        QDBusMessage::createMethodCall(m_serviceName, reader_bus::ObjectPath, reader_bus::Interface, method);
    // The bus must not try to start a program of this name: it is started by the user.
    message.setAutoStartService(false);
    message.setArguments(arguments);
    // Events go on while the answer is awaited: a caller that also serves the interface
    // (in the same process, on another connection) must be able to answer itself.
    const QDBusMessage reply = m_connection.call(message, QDBus::BlockWithGui);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        const QDBusError::ErrorType error = QDBusError(reply).type();
        // Without starting a program for the name, the bus answers that it has no owner.
        if (error == QDBusError::ServiceUnknown
            || reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
            return {false, NotRunning};
        // The name is claimed a moment before the program can answer.
        if (error == QDBusError::UnknownObject || error == QDBusError::UnknownInterface)
            return {false, QStringLiteral("Vellora is still starting; try again")};
        return {false, reply.errorMessage()};
    }
    const QVariantList answer = reply.arguments();
    if (answer.isEmpty())
        return {true, {}};
    if (answer.size() != 2 || answer.at(0).metaType() != QMetaType::fromType<bool>())
        return {false, QStringLiteral("the running program gave an answer this one does not understand")};
    return {answer.at(0).toBool(), answer.at(1).toString()};
}

} // namespace vellora
