#pragma once

#include "core/reading/voices/UserNotifier.h"

#include <QStringList>

namespace vellora::test {

// Tells the user nothing; keeps every message and page it was asked to show, in order.
class RecordingNotifier final : public UserNotifier {
public:
    QStringList titles; // the message boxes' titles
    QStringList texts;  // and their texts, at the same index
    QStringList urls;   // the pages opened

    void showInformation(const QString &title, const QString &text) override
    {
        titles << title;
        texts << text;
    }
    void openUrl(const QString &url) override { urls << url; }
};

} // namespace vellora::test
