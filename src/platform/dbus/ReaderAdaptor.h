#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QString>
#include <QStringList>

namespace vellora {

class RemoteControl;

// The interface org.vellora.Reader of the object /Reader: the remote control's calls
// and state as the bus shows them. Every call answers (done, message), so that a
// caller learns of an action that did not run instead of taking it for done. The
// properties announce their changes with org.freedesktop.DBus.Properties.PropertiesChanged.
class ReaderAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vellora.Reader")
    // Written out so that introspection names every answer (Qt would call `done` arg_0).
    Q_CLASSINFO("D-Bus Introspection",
                "  <interface name=\"org.vellora.Reader\">\n"
                "    <property name=\"Reading\" type=\"b\" access=\"read\"/>\n"
                "    <property name=\"Paused\" type=\"b\" access=\"read\"/>\n"
                "    <method name=\"Action\">\n"
                "      <arg name=\"name\" type=\"s\" direction=\"in\"/>\n"
                "      <arg name=\"done\" type=\"b\" direction=\"out\"/>\n"
                "      <arg name=\"message\" type=\"s\" direction=\"out\"/>\n"
                "    </method>\n"
                "    <method name=\"ReadText\">\n"
                "      <arg name=\"text\" type=\"s\" direction=\"in\"/>\n"
                "      <arg name=\"done\" type=\"b\" direction=\"out\"/>\n"
                "      <arg name=\"message\" type=\"s\" direction=\"out\"/>\n"
                "    </method>\n"
                "    <method name=\"OpenFile\">\n"
                "      <arg name=\"path\" type=\"s\" direction=\"in\"/>\n"
                "      <arg name=\"done\" type=\"b\" direction=\"out\"/>\n"
                "      <arg name=\"message\" type=\"s\" direction=\"out\"/>\n"
                "    </method>\n"
                "    <method name=\"OpenFiles\">\n"
                "      <arg name=\"paths\" type=\"as\" direction=\"in\"/>\n"
                "      <arg name=\"done\" type=\"b\" direction=\"out\"/>\n"
                "      <arg name=\"message\" type=\"s\" direction=\"out\"/>\n"
                "    </method>\n"
                "    <method name=\"ReadFile\">\n"
                "      <arg name=\"path\" type=\"s\" direction=\"in\"/>\n"
                "      <arg name=\"done\" type=\"b\" direction=\"out\"/>\n"
                "      <arg name=\"message\" type=\"s\" direction=\"out\"/>\n"
                "    </method>\n"
                "    <method name=\"ShowWindow\"/>\n"
                "  </interface>\n")
    Q_PROPERTY(bool Reading READ reading)
    Q_PROPERTY(bool Paused READ paused)
public:
    // A child of control, as every adaptor is of the object it serves.
    ReaderAdaptor(RemoteControl &control, const QDBusConnection &connection);

    bool reading() const;
    bool paused() const;

public slots:
    bool Action(const QString &name, QString &message);
    bool ReadText(const QString &text, QString &message);
    bool OpenFile(const QString &path, QString &message);
    // Several files, as dropped on the window together.
    bool OpenFiles(const QStringList &paths, QString &message);
    // A second start's `--read FILE`: opened and read aloud at once.
    bool ReadFile(const QString &path, QString &message);
    void ShowWindow();

private:
    void announce(const QString &property, bool value);

    RemoteControl &m_control;
    QDBusConnection m_connection;
};

} // namespace vellora
