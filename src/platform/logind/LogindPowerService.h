#pragma once

#include "core/soundfile/PowerService.h"

namespace vellora {

// Powers the computer off through systemd-logind on the system bus
// (org.freedesktop.login1.Manager.PowerOff, not interactive: logind's policy decides).
class LogindPowerService final : public PowerService {
public:
    bool powerOff(QString *error) override;
};

} // namespace vellora
