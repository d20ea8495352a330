#pragma once

#include <QString>

class QWidget;

namespace vellora {

// The system refused to log off, restart or shut down: a message box says why; the
// plan stays armed.
void showPowerRefusal(QWidget *parent, const QString &message);

} // namespace vellora
