#pragma once

#include <QString>

namespace vellora {

// Turns the computer off, for "shut down when done".
class PowerService {
public:
    virtual ~PowerService() = default;
    // Asks the system to power off now; false with error when it refused.
    virtual bool powerOff(QString *error) = 0;
};

// No way to power off: refuses with a message.
class NullPowerService final : public PowerService {
public:
    bool powerOff(QString *error) override
    {
        if (error)
            *error = QStringLiteral("这台电脑不能由本程序关机");
        return false;
    }
};

} // namespace vellora
