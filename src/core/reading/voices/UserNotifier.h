#pragma once

#include <QString>

namespace vellora {

// What core rules need from the desktop to tell the user something: a message box
// with the information icon, and a page opened in the web browser.
class UserNotifier {
public:
    virtual ~UserNotifier() = default;
    virtual void showInformation(const QString &title, const QString &text) = 0;
    virtual void openUrl(const QString &url) = 0;
};

} // namespace vellora
