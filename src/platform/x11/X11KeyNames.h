#pragma once

#include <QString>

#include <xkbcommon/xkbcommon.h>

namespace vellora {

// The keysym a hotkey's key name stands for (letters as their unshifted keysym);
// XKB_KEY_NoSymbol for a name the hotkey settings do not allow.
xkb_keysym_t keysymForKeyName(const QString &name);

} // namespace vellora
