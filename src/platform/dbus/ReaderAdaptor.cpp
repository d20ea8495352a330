/*
 * Forwards the bus interface's calls to the RemoteControl it is a child of, turning each
 * ActionResult into a returned done flag and a message handed back through an out argument, and
 * announces Reading and Paused as PropertiesChanged signals whenever the control emits
 * readingChanged or pausedChanged.
 */
#include "platform/dbus/ReaderAdaptor.h"

#include "core/remote/ReaderBusNames.h"
#include "core/remote/RemoteControl.h"

#include <QDBusMessage>
#include <QVariantMap>

namespace vellora {

// The QDBusAbstractAdaptor base makes the adaptor a child of control, so it is destroyed along
// with control.
ReaderAdaptor::ReaderAdaptor(RemoteControl &control, const QDBusConnection &connection)
    : QDBusAbstractAdaptor(&control), m_control(control), m_connection(connection)
{
    connect(&control, &RemoteControl::readingChanged, this,
            [this](bool value) { announce(QStringLiteral("Reading"), value); });
    connect(&control, &RemoteControl::pausedChanged, this,
            [this](bool value) { announce(QStringLiteral("Paused"), value); });
}

bool ReaderAdaptor::reading() const
{
    return m_control.isReading();
}

bool ReaderAdaptor::paused() const
{
    return m_control.isPaused();
}

bool ReaderAdaptor::Action(const QString &name, QString &message)
{
    const ActionResult result = m_control.action(name);
    message = result.message;
    return result.done;
}

bool ReaderAdaptor::ReadText(const QString &text, QString &message)
{
    const ActionResult result = m_control.readText(text);
    message = result.message;
    return result.done;
}

bool ReaderAdaptor::OpenFile(const QString &path, QString &message)
{
    // A single path takes the same route as several.
    return OpenFiles({path}, message);
}

bool ReaderAdaptor::OpenFiles(const QStringList &paths, QString &message)
{
    const ActionResult result = m_control.openFiles(paths);
    message = result.message;
    return result.done;
}

bool ReaderAdaptor::ReadFile(const QString &path, QString &message)
{
    const ActionResult result = m_control.readFile(path);
    message = result.message;
    return result.done;
}

void ReaderAdaptor::ShowWindow()
{
    m_control.showWindow();
}

void ReaderAdaptor::announce(const QString &property, bool value)
{
    // The signal carries the interface name, the one changed property with its new value, and an
    // empty list of invalidated properties, the three arguments PropertiesChanged expects.
    QDBusMessage signal = QDBusMessage::createSignal(reader_bus::ObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << reader_bus::Interface << QVariantMap{{property, value}} << QStringList{};
    m_connection.send(signal);
}

} // namespace vellora
