#pragma once

#include "core/hotkeys/HotkeyText.h"

#include <QLineEdit>

namespace vellora {

// A box a combination is typed into: every key press shows what HotkeyTyping makes of
// it; a release hands the finished text on. Nothing else can be typed or pasted.
class HotkeyBox : public QLineEdit {
    Q_OBJECT
public:
    explicit HotkeyBox(QWidget *parent = nullptr);

signals:
    // The combination typed, once the keys are released.
    void combinationTyped(const QString &text);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    HotkeyTyping m_typing;
};

} // namespace vellora
