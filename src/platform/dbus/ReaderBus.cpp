/*
 * Claims the service name on the bus and then publishes the remote control at the reader object
 * path. claim() must succeed with Owned before publish() does anything, and the destructor gives
 * back only what these calls obtained, as recorded in m_owned and m_published. Each call clears
 * the error text first, so errorText() describes only the last one.
 */
#include "platform/dbus/ReaderBus.h"

#include "core/remote/ReaderBusNames.h"
#include "core/remote/RemoteControl.h"
#include "platform/dbus/ReaderAdaptor.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>

namespace vellora {

ReaderBus::ReaderBus(const QString &serviceName, const QDBusConnection &connection)
    : m_serviceName(serviceName), m_connection(connection)
{
}

ReaderBus::~ReaderBus()
{
    if (m_published)
        m_connection.unregisterObject(reader_bus::ObjectPath);
    if (m_owned)
        m_connection.unregisterService(m_serviceName);
}

ReaderBus::Claim ReaderBus::claim()
{
    m_error.clear();
    if (!m_connection.isConnected() || !m_connection.interface()) {
        m_error = QStringLiteral("no session bus: %1").arg(m_connection.lastError().message());
        return Claim::NoBus;
    }
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = m_connection.interface()->registerService(
        m_serviceName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        m_error = QStringLiteral("the bus name %1 could not be claimed: %2").arg(m_serviceName, reply.error().message());
        return Claim::NoBus;
    }
    // With DontQueueService, another owner yields a refusal rather than a place in the queue; any
    // answer other than ServiceRegistered counts as Taken and leaves no error text.
    if (reply.value() != QDBusConnectionInterface::ServiceRegistered)
        return Claim::Taken;
    m_owned = true;
    return Claim::Owned;
}

bool ReaderBus::publish(RemoteControl &control)
{
    m_error.clear();
    if (!m_owned) {
        m_error = QStringLiteral("the bus name %1 is not ours").arg(m_serviceName);
        return false;
    }
    // The adaptor is parented to control, which owns it; ExportAdaptors then exposes it at the
    // object path.
    new ReaderAdaptor(control, m_connection);
    m_published = m_connection.registerObject(reader_bus::ObjectPath, &control, QDBusConnection::ExportAdaptors);
    if (!m_published)
        m_error = QStringLiteral("the object %1 could not be published: %2")
                      .arg(reader_bus::ObjectPath, m_connection.lastError().message());
    return m_published;
}

} // namespace vellora
