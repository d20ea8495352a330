#include "gui/shell/TrayIcon.h"
#include "core/common/ProgramVersion.h"

#include "gui/shell/ProgramIcon.h"

#include <QMenu>
#include <QSystemTrayIcon>

namespace vellora {

TrayIcon::TrayIcon(QObject *parent) : QObject(parent)
{
    m_menu = new QMenu;
    m_menu->setObjectName(QStringLiteral("菜单"));
    m_toggle = m_menu->addAction(QStringLiteral("显示/隐藏主程序窗口"));
    m_exitSeparator = m_menu->addSeparator();
    m_restart = m_menu->addAction(QStringLiteral("退出重启"));
    m_exit = m_menu->addAction(QStringLiteral("退出"));
    connect(m_toggle, &QAction::triggered, this, &TrayIcon::toggleRequested);
    connect(m_restart, &QAction::triggered, this, &TrayIcon::restartRequested);
    connect(m_exit, &QAction::triggered, this, &TrayIcon::exitRequested);

    m_icon = new QSystemTrayIcon(programIcon(), this);
    m_icon->setToolTip(programTitle());
    m_icon->setContextMenu(m_menu);
    connect(m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { onActivated(reason); });
}

TrayIcon::~TrayIcon()
{
    // The menu has no parent widget (the tray owns none); delete it with us.
    delete m_menu;
}

void TrayIcon::moveExitItemsToEnd()
{
    for (QAction *action : {m_exitSeparator, m_restart, m_exit}) {
        m_menu->removeAction(action);
        m_menu->addAction(action);
    }
}

void TrayIcon::onActivated(int reason)
{
    emit activatedAny();
    // The context menu opens by itself on the right button; a double click does no more.
    if (reason == QSystemTrayIcon::Trigger)
        emit toggleRequested();
}

void TrayIcon::show()
{
    m_icon->show();
}

void TrayIcon::reAdd()
{
    m_icon->hide();
    m_icon->show();
}

bool TrayIcon::isVisible() const
{
    return m_icon->isVisible();
}

QString TrayIcon::toolTip() const
{
    return m_icon->toolTip();
}

} // namespace vellora
