#pragma once

#include <QObject>

class QAction;
class QMenu;

namespace vellora {

class CommandRegistry;
class MainWindow;
class ReadingController;

// The reading commands in the reading menu "朗读", the editor menu "编辑", the short
// editor menu 编辑b (shown on a right click while reading) and the tray menu. The
// items run registered commands; the reading wiring attaches their handlers.
class ReadingMenus : public QObject {
    Q_OBJECT
public:
    ReadingMenus(MainWindow &window, const ReadingController &reading, CommandRegistry &commands,
                 QObject *parent = nullptr);
    ~ReadingMenus() override;

    // Adds "开始朗读", "暂停/继续朗读", "停止朗读" and "粘贴并朗读" to the tray menu.
    void addTrayItems(QMenu *trayMenu);

    QMenu *shortEditorMenu() const { return m_shortMenu; }
    // "允许滚动条自动向下滚动", checked by the scroll settings.
    QAction *scrollingItem() const { return m_scrolling; }
    // Right click in the editor: 编辑b while reading, else the full editor menu.
    QMenu *contextMenuForEditor() const;

private:
    void add(QMenu *menu, const QString &id);

    MainWindow &m_window;
    const ReadingController &m_reading;
    CommandRegistry &m_commands;
    QMenu *m_shortMenu = nullptr;
    QAction *m_scrolling = nullptr;
};

} // namespace vellora
