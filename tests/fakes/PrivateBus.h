#pragma once

#include <QString>

#include <csignal>
#include <cstdio>

#include <sys/types.h>
#include <unistd.h>

namespace vellora::test {

// A bus daemon of the test's own, stopped with it: a test never reaches the user's
// session bus nor the system bus.
class PrivateBus {
public:
    PrivateBus()
    {
        FILE *daemon = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
        if (!daemon)
            return;
        char line[512];
        if (std::fgets(line, sizeof line, daemon))
            m_address = QString::fromUtf8(QByteArray(line).trimmed());
        if (std::fgets(line, sizeof line, daemon))
            m_pid = QByteArray(line).trimmed().toInt();
        ::pclose(daemon);
    }
    ~PrivateBus()
    {
        if (m_pid > 0)
            ::kill(m_pid, SIGTERM);
    }
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    bool started() const { return m_address.startsWith(QStringLiteral("unix:")) && m_pid > 0; }
    QString address() const { return m_address; }

private:
    QString m_address;
    pid_t m_pid = 0;
};

} // namespace vellora::test
