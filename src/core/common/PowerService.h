#pragma once

#include <QString>

namespace vellora {

// Logs off, restarts or turns off the computer: "shut down when done" and the timed plan.
// Each asks the system for the ordinary (not forced) action, so other programs can still
// save their work; false with error when the system refused.
class PowerService {
public:
    virtual ~PowerService() = default;
    virtual bool powerOff(QString *error) = 0;
    virtual bool reboot(QString *error) = 0;
    // Ends the user's desktop session.
    virtual bool logOff(QString *error) = 0;
};

// No way to reach the system: refuses each with a message.
class NullPowerService final : public PowerService {
public:
    bool powerOff(QString *error) override { return refuse(error, QStringLiteral("关机")); }
    bool reboot(QString *error) override { return refuse(error, QStringLiteral("重启")); }
    bool logOff(QString *error) override { return refuse(error, QStringLiteral("注销")); }

private:
    static bool refuse(QString *error, const QString &action)
    {
        if (error)
            *error = QStringLiteral("这台电脑不能由本程序") + action;
        return false;
    }
};

} // namespace vellora
