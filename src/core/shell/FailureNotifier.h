#pragma once

#include <QString>

namespace vellora {

// Tells the user that something they asked for, or the program needs, did not work, in a
// way they must acknowledge (a message box in the program). The default tells nobody.
class FailureNotifier {
public:
    virtual ~FailureNotifier() = default;
    virtual void showFailure(const QString &title, const QString &text)
    {
        (void)title;
        (void)text;
    }
};

} // namespace vellora
