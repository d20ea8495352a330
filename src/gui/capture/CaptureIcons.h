#pragma once

#include <QIcon>

namespace vellora {

// The collect icon: the program's icon with a plus badge, for the follow pad's
// second button and the tray while collected text waits.
QIcon collectIcon();

} // namespace vellora
