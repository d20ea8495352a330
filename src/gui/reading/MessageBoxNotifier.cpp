/*
 * Shows information in a modal message box over the set parent and opens addresses with the
 * desktop's default handler.
 */
#include "gui/reading/MessageBoxNotifier.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

namespace vellora {

void MessageBoxNotifier::showInformation(const QString &title, const QString &text)
{
    QMessageBox::information(m_parent, title, text);
}

void MessageBoxNotifier::openUrl(const QString &url)
{
    QDesktopServices::openUrl(QUrl(url));
}

} // namespace vellora
