#pragma once

#include "core/soundfile/PowerService.h"

namespace vellora::test {

// Counts power-off requests instead of turning the machine off.
class FakePower final : public PowerService {
public:
    bool powerOff(QString *) override
    {
        ++calls;
        return true;
    }
    int calls = 0;
};

} // namespace vellora::test
