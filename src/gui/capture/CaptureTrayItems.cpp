/*
 * Puts three checkable items on a tray menu and forwards each item's toggled signal as the
 * matching signal of this object. The setters change a tick with that signal blocked, so loading a
 * stored setting into the menu is never reported back as if the user had chosen it.
 */
#include "gui/capture/CaptureTrayItems.h"

#include <QAction>
#include <QMenu>
#include <QSignalBlocker>

namespace vellora {

namespace {

// The object name equals the caption, so the item can be found by its text; every tick starts
// unchecked.
QAction *tick(QMenu &menu, const QString &text)
{
    QAction *action = menu.addAction(text);
    action->setObjectName(text);
    action->setCheckable(true);
    return action;
}

void setQuietly(QAction *action, bool on)
{
    // The blocker lasts only to the end of this function, so later user clicks still emit toggled.
    const QSignalBlocker blocker(action);
    action->setChecked(on);
}

} // namespace

CaptureTrayItems::CaptureTrayItems(QMenu &menu, QObject *parent)
    : QObject(parent), m_showIcon(tick(menu, QStringLiteral("显示/隐藏悬浮朗读图标"))),
      m_follow(tick(menu, QStringLiteral("单击鼠标右键-朗读小图标自动跟踪出现"))),
      m_watch(tick(menu, QStringLiteral("自动朗读剪贴板中的文本")))
{
    connect(m_showIcon, &QAction::toggled, this, &CaptureTrayItems::showIconToggled);
    connect(m_follow, &QAction::toggled, this, &CaptureTrayItems::followToggled);
    connect(m_watch, &QAction::toggled, this, &CaptureTrayItems::watchClipboardToggled);
}

void CaptureTrayItems::setShowIcon(bool on)
{
    setQuietly(m_showIcon, on);
}

void CaptureTrayItems::setFollow(bool on)
{
    setQuietly(m_follow, on);
}

void CaptureTrayItems::setWatchClipboard(bool on)
{
    setQuietly(m_watch, on);
}

} // namespace vellora
