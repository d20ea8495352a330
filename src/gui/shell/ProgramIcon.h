#pragma once

#include <QIcon>

namespace vellora {

// The program's icon, drawn at run time so no picture file has to be found.
QIcon programIcon();

} // namespace vellora
