#include "gui/hotkeys/HotkeyBox.h"

#include <QKeyEvent>

namespace vellora {

HotkeyBox::HotkeyBox(QWidget *parent) : QLineEdit(parent)
{
    // Keys build the text; the context menu's paste or a drop could put anything here.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    // Up to the classic width, narrower when the window is: three columns of boxes must
    // fit the settings page of a window 700 pixels wide.
    setFixedHeight(24);
    setMinimumWidth(96);
    setMaximumWidth(152);
    // An input method would turn the keys into text instead of a combination.
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

bool HotkeyBox::event(QEvent *event)
{
    // Every key is the box's while it has the focus, also one a menu or shortcut uses.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void HotkeyBox::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    if (event->isAutoRepeat())
        return;
    if (const std::optional<QString> shown = m_typing.keyDown(event->key(), event->modifiers()))
        setText(*shown);
}

void HotkeyBox::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
    if (event->isAutoRepeat())
        return;
    if (const std::optional<QString> typed = m_typing.keyUp()) {
        setText(*typed);
        emit combinationTyped(*typed);
    }
}

} // namespace vellora
