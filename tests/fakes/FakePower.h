#pragma once

#include "core/common/PowerService.h"

namespace vellora::test {

// Counts the requests instead of acting on the machine; refuses them when told to.
class FakePower final : public PowerService {
public:
    bool powerOff(QString *error) override { return answer(calls, error); }
    bool reboot(QString *error) override { return answer(reboots, error); }
    bool logOff(QString *error) override { return answer(logOffs, error); }

    int calls = 0; // power-off requests
    int reboots = 0;
    int logOffs = 0;
    // Non-empty: every request is refused with this reason.
    QString refusal;

private:
    bool answer(int &count, QString *error)
    {
        ++count;
        if (refusal.isEmpty())
            return true;
        if (error)
            *error = refusal;
        return false;
    }
};

} // namespace vellora::test
