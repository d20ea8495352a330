/*
 * Drives the autostart menu item. Its caption shows whether the login entry exists. Triggering it
 * adds or removes the entry, reports the outcome through the injected message function, and then
 * rereads the caption. choose acts on the caption, so refreshCaption must run before the first
 * trigger for the item to offer the right action.
 */
#include "gui/shell/AutostartMenuAction.h"

#include "core/shell/Autostart.h"

#include <QAction>
#include <QMessageBox>

namespace vellora {

AutostartMenuAction::AutostartMenuAction(QAction *action, AutostartEntry &entry, MessageFunction message,
                                         QObject *parent)
    : QObject(parent), m_action(action), m_entry(entry), m_message(std::move(message))
{
    m_action->setObjectName(QStringLiteral("开机自动运行"));
    connect(m_action, &QAction::triggered, this, &AutostartMenuAction::choose);
}

void AutostartMenuAction::refreshCaption()
{
    m_action->setText(m_entry.exists() ? DisableCaption : EnableCaption);
}

void AutostartMenuAction::choose()
{
    // The caption sets the direction: the enable caption means add, and any other text means
    // remove.
    if (m_action->text() == EnableCaption) {
        // A write that failed is said so, rather than reported as done.
        if (m_entry.add())
            m_message(MessageTitle, QStringLiteral("已经成功写入开机运行！"));
        else
            m_message(MessageTitle, QStringLiteral("写入开机运行失败！"));
    } else {
        if (m_entry.remove())
            m_message(MessageTitle, QStringLiteral("已经撤消开机运行！"));
        else
            m_message(MessageTitle, QStringLiteral("撤消开机运行失败！"));
    }
    // Read back from the entry, so after a failed write the caption still matches what exists.
    refreshCaption();
}

void AutostartMenuAction::showMessageBox(const QString &title, const QString &text)
{
    // exec blocks until the user closes the box.
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Ok);
    box.exec();
}

} // namespace vellora
