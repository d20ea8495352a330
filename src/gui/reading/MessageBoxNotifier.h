#pragma once

#include "core/reading/voices/UserNotifier.h"

class QWidget;

namespace vellora {

// Tells the user through a modal message box and the default web browser.
class MessageBoxNotifier final : public UserNotifier {
public:
    explicit MessageBoxNotifier(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }

    void showInformation(const QString &title, const QString &text) override;
    void openUrl(const QString &url) override;

private:
    QWidget *m_parent;
};

} // namespace vellora
