#pragma once

#include "core/shell/Autostart.h"

namespace vellora::test {

// An autostart entry held in memory; `failWrites` makes add and remove fail.
class FakeAutostart final : public AutostartEntry {
public:
    bool present = false;
    bool failWrites = false;
    int addCalls = 0;
    int removeCalls = 0;

    bool exists() const override { return present; }
    bool add() override
    {
        ++addCalls;
        if (!failWrites)
            present = true;
        return present;
    }
    bool remove() override
    {
        ++removeCalls;
        if (!failWrites)
            present = false;
        return !present;
    }
};

} // namespace vellora::test
