/*
 * Reports each failure in a modal warning box over the parent window that was set.
 */
#include "gui/shell/MessageBoxFailureNotifier.h"

#include <QMessageBox>

namespace vellora {

void MessageBoxFailureNotifier::showFailure(const QString &title, const QString &text)
{
    QMessageBox::warning(m_parent, title, text);
}

} // namespace vellora
