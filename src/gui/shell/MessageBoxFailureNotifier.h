#pragma once

#include "core/shell/FailureNotifier.h"

class QWidget;

namespace vellora {

// A modal warning box over the given window.
class MessageBoxFailureNotifier final : public FailureNotifier {
public:
    explicit MessageBoxFailureNotifier(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }

    void showFailure(const QString &title, const QString &text) override;

private:
    QWidget *m_parent;
};

} // namespace vellora
