#pragma once

#include "core/shell/FailureNotifier.h"

#include <QStringList>

namespace vellora::test {

// Shows nothing; keeps every failure it was asked to tell, in order.
class RecordingFailureNotifier final : public FailureNotifier {
public:
    QStringList titles;
    QStringList texts; // at the same index as their titles

    void showFailure(const QString &title, const QString &text) override
    {
        titles << title;
        texts << text;
    }
};

} // namespace vellora::test
