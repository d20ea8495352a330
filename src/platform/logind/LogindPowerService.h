#pragma once

#include "core/common/PowerService.h"

#include <QDBusConnection>

namespace vellora {

// Powers off, restarts and logs off through systemd-logind (org.freedesktop.login1).
// The calls are the ordinary ones, not interactive: no password prompt can appear with
// nobody at the machine, logind's policy decides, and programs that hold an inhibitor
// lock get their chance to save. Log-off terminates this program's own login session.
class LogindPowerService final : public PowerService {
public:
    // The system bus by default; another bus for a test with a stand-in logind.
    explicit LogindPowerService(QDBusConnection bus = QDBusConnection::systemBus());

    bool powerOff(QString *error) override;
    bool reboot(QString *error) override;
    bool logOff(QString *error) override;

private:
    bool callManager(const QString &method, const QString &failure, QString *error);
    // The object path of this program's session, or "" with error.
    QString sessionPath(QString *error);

    QDBusConnection m_bus;
};

} // namespace vellora
