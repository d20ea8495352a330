#pragma once

#include <QObject>

class QAction;
class QMenu;

namespace vellora {

class MainWindow;
class ReadingCommands;
class ReadingController;
class Settings;

// The reading operations in the reading menu "朗读", the editor menu "编辑", the short
// editor menu 编辑b (shown on a right click while reading) and the tray menu.
class ReadingMenus : public QObject {
    Q_OBJECT
public:
    ReadingMenus(MainWindow &window, ReadingController &reading, ReadingCommands &commands, Settings &settings,
                 QObject *parent = nullptr);
    ~ReadingMenus() override;

    // Adds "开始朗读", "停止朗读", "暂停/继续朗读" and "粘贴并朗读" to the tray menu.
    void addTrayItems(QMenu *trayMenu);
    // "允许双击内容处-从光标处开始朗读" in both menus, from its key.
    void showSettings();

    QMenu *shortEditorMenu() const { return m_shortMenu; }
    // "允许滚动条自动向下滚动", checked by the scroll settings.
    QAction *scrollingItem() const { return m_scrolling; }
    // Right click in the editor: 编辑b while reading, else the full editor menu.
    QMenu *contextMenuForEditor() const;

private:
    QAction *add(QMenu *menu, const QString &text, void (ReadingMenus::*slot)());
    void restart();
    void stopWhileReading();
    void pauseWhileReading();
    void stop();
    void pause();
    void readFromCursor();
    void readSelectionOnly();
    void pasteAndRead();
    void jumpToReadingPosition();
    void toggleDoubleClick(bool on);

    MainWindow &m_window;
    ReadingController &m_reading;
    ReadingCommands &m_commands;
    Settings &m_settings;
    QMenu *m_shortMenu = nullptr;
    QAction *m_doubleClickReading = nullptr;
    QAction *m_doubleClickEditor = nullptr;
    QAction *m_scrolling = nullptr;
};

} // namespace vellora
