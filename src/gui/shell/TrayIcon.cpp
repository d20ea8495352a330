/*
 * Builds the tray icon and its menu, whose exit items sit last, and turns a left click into the
 * window-toggle command through the command registry.
 */
#include "gui/shell/TrayIcon.h"
#include "core/common/ProgramVersion.h"

#include "core/commands/CommandTable.h"
#include "gui/shell/CommandAction.h"
#include "gui/shell/ProgramIcon.h"

#include <QMenu>
#include <QSystemTrayIcon>

namespace vellora {

TrayIcon::TrayIcon(CommandRegistry &commands, QObject *parent) : QObject(parent), m_commands(commands)
{
    using namespace command_ids;
    constexpr auto Unnamed = CommandAction::Naming::Unnamed;
    m_menu = new QMenu;
    m_menu->setObjectName(menu_names::Tray);
    m_toggle = CommandAction::addTo(m_menu, commands, AppToggleWindow, Unnamed);
    // The separator is kept so moveExitItemsToEnd can move it together with the two exit items.
    m_exitSeparator = m_menu->addSeparator();
    m_restart = CommandAction::addTo(m_menu, commands, AppRestart, Unnamed);
    m_exit = CommandAction::addTo(m_menu, commands, AppExit, Unnamed);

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
    // Removing and re-appending each in turn leaves separator, restart and exit as the last three
    // items, in that order.
    for (QAction *action : {m_exitSeparator, m_restart, m_exit}) {
        m_menu->removeAction(action);
        m_menu->addAction(action);
    }
}

void TrayIcon::onActivated(int reason)
{
    // Only a single click (Trigger) toggles the window; double, middle and context clicks just
    // emit this signal.
    emit activatedAny();
    // The context menu opens by itself on the right button; a double click does no more.
    if (reason == QSystemTrayIcon::Trigger)
        m_commands.trigger(command_ids::AppToggleWindow);
}

void TrayIcon::show()
{
    m_icon->show();
}

void TrayIcon::reAdd()
{
    // Hiding and then showing again registers the icon anew with the tray host.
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

void TrayIcon::setStateIcon(const QIcon &icon)
{
    m_icon->setIcon(icon.isNull() ? programIcon() : icon);
}

QIcon TrayIcon::icon() const
{
    return m_icon->icon();
}

} // namespace vellora
