#pragma once

#include <QDBusConnection>
#include <QString>

namespace vellora {

class RemoteControl;

// The running program's place on the session bus: its bus name, claimed first so that
// a second start learns at once that the program runs, and the object /Reader,
// published once the program can answer. Gives both up when it goes.
class ReaderBus {
public:
    enum class Claim {
        Owned,   // this program is the one
        Taken,   // another program owns the name: hand over to it
        NoBus,   // no session bus: the program runs without the remote control
    };

    explicit ReaderBus(const QString &serviceName, const QDBusConnection &connection = QDBusConnection::sessionBus());
    ~ReaderBus();
    ReaderBus(const ReaderBus &) = delete;
    ReaderBus &operator=(const ReaderBus &) = delete;

    // Asks for the name without queueing for it: a program that is not the one must
    // not take over when the first one ends.
    Claim claim();
    // Why the last claim or publish failed.
    QString errorText() const { return m_error; }
    // Serves control at /Reader (its adaptor becomes its child). Only after an Owned claim.
    bool publish(RemoteControl &control);

private:
    QString m_serviceName;
    QDBusConnection m_connection;
    QString m_error;
    bool m_owned = false;
    bool m_published = false;
};

} // namespace vellora
