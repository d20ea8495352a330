#pragma once

#include <QObject>

class QAction;
class QIcon;
class QMenu;
class QSystemTrayIcon;

namespace vellora {

class CommandRegistry;

// The tray icon with its tip "Vellora 5.9" and its menu 菜单. A left click runs
// "显示/隐藏主程序窗口"; the right button opens the menu. Other subsystems add their
// items to menu() before the exit items.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(CommandRegistry &commands, QObject *parent = nullptr);
    ~TrayIcon() override;

    QMenu *menu() const { return m_menu; }
    QAction *toggleAction() const { return m_toggle; }
    QAction *restartAction() const { return m_restart; }
    QAction *exitAction() const { return m_exit; }
    // Keeps "退出重启" and "退出" as the last items after others were added.
    void moveExitItemsToEnd();

    void show();
    // Removes and re-adds the icon, for a tray host that was restarted.
    void reAdd();
    bool isVisible() const;
    QString toolTip() const;
    // Another picture for a state the user should notice (collected text waiting); a
    // null icon puts the program's icon back.
    void setStateIcon(const QIcon &icon);
    QIcon icon() const;

signals:
    // Any click on the icon, before its own action (floating helpers reset here).
    void activatedAny();

private:
    void onActivated(int reason);

    CommandRegistry &m_commands;
    QSystemTrayIcon *m_icon = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_toggle = nullptr;
    QAction *m_exitSeparator = nullptr;
    QAction *m_restart = nullptr;
    QAction *m_exit = nullptr;
};

} // namespace vellora
