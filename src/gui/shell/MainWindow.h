#pragma once

#include <QHash>
#include <QList>
#include <QMainWindow>

#include "core/shell/FullScreen.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace vellora {

class CommandRegistry;
class WindowState;

// The main window's frame: menu bar, the five-page tab control 高级选择夹, the editor
// panel 王朝图片框 with the editor 超级编辑框朗读, and the status line 透明状态标签.
// Subsystems add their own controls into the pages and slots exposed here.
// It is also the window full-screen display works on.
class MainWindow : public QMainWindow, public FullScreenWindow {
    Q_OBJECT
public:
    enum Page { ReadingPage = 0, RolePage = 1, TimedPage = 2, SettingsPage = 3, HelpPage = 4 };

    explicit MainWindow(QWidget *parent = nullptr);

    // The caption and the File menu's modified mark follow state from now on.
    void follow(const WindowState &state);

    QMenu *fileMenu() const { return m_fileMenu; }
    QMenu *readingMenu() const { return m_readingMenu; }
    QMenu *editMenu() const { return m_editMenu; }
    QMenu *otherMenu() const { return m_otherMenu; }

    // File menu "退出重启" and "退出" after a separator, kept last (none until added).
    void addExitItems(CommandRegistry &commands);
    // The File menu's exit items; "其他" menu "开机自动运行".
    QAction *restartAction() const { return m_restartAction; }
    QAction *exitAction() const { return m_exitAction; }
    QAction *autostartAction() const { return m_autostartAction; }
    // Puts the exit items back at the end of the File menu after others added theirs.
    void moveExitActionsToEnd();

    QTabWidget *tabs() const { return m_tabs; }
    // The layout of a tab page; subsystems append their panels to it.
    QVBoxLayout *pageLayout(Page page) const;
    // Puts a key into the row of keys of a page (made below the page's panels when the
    // first key comes), left to right in the order they come.
    void addPageKey(Page page, QWidget *key);

    QWidget *editorPanel() const { return m_editorPanel; }
    // Editor panel column: [controls above] editor [slots below: page bar, progress bar].
    QVBoxLayout *editorPanelLayout() const { return m_editorPanelLayout; }
    QPlainTextEdit *editor() const { return m_editor; }
    // A panel beside the editor panel (the reading list), shown with it on the reading
    // pages; the user may move the border between them.
    void setSidePanel(QWidget *panel);
    QWidget *sidePanel() const { return m_sidePanel; }

    QLabel *statusLabel() const { return m_statusLabel; }
    // Status-line texts carry their own two leading blanks where the program writes them.
    void showStatus(const QString &text);
    // Shows the editor panel on the reading pages only, and sizes the tab control to fit.
    void fitToCurrentPage();

    // FullScreenWindow: the plain style's native maximise, the window manager's
    // always-on-top, and the full-screen layout in which the editor covers the screen
    // with only the "朗读" menu left above it.
    int currentPage() const override;
    bool isMaximised() const override;
    void maximise() override;
    void restore() override;
    bool isAlwaysOnTop() const override;
    void setAlwaysOnTop(bool on) override;
    bool usesPlainStyle() const override { return true; }
    void setPlainFrameShown(bool shown) override;
    void layOut(bool fullScreen) override;
    bool showsFullScreenLayout() const { return m_fullScreenLayout; }
    // "退出全屏显示" for the editor's pop-up menu, visible only in the full-screen layout;
    // it asks for leaveFullScreenRequested.
    QAction *exitFullScreenAction() const { return m_exitFullScreenAction; }

signals:
    // Esc released in the editor or "退出全屏显示", only while the full-screen layout is shown.
    void leaveFullScreenRequested();
    // The window's always-on-top state changed (for "窗口总在最前"'s check mark and store).
    void alwaysOnTopChanged(bool on);
    // The close box or Alt+F4; the receiver decides (the window stays unless it says otherwise).
    void closeRequested(bool *accept);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMenu *m_fileMenu = nullptr;
    QMenu *m_readingMenu = nullptr;
    QMenu *m_editMenu = nullptr;
    QMenu *m_otherMenu = nullptr;
    QHash<int, QHBoxLayout *> m_keyRows;
    QList<QWidget *> m_pages; // each page's own widget (inside its scroll area where it has one)
    QAction *m_exitSeparator = nullptr;
    QAction *m_restartAction = nullptr;
    QAction *m_exitAction = nullptr;
    QAction *m_autostartAction = nullptr;
    QTabWidget *m_tabs = nullptr;
    QWidget *m_editorPanel = nullptr;
    QVBoxLayout *m_editorPanelLayout = nullptr;
    QPlainTextEdit *m_editor = nullptr;
    QSplitter *m_editorRow = nullptr;
    QWidget *m_sidePanel = nullptr;
    QLabel *m_statusLabel = nullptr;
    QAction *m_exitFullScreenAction = nullptr;
    bool m_fullScreenLayout = false;
    bool m_sidePanelWasShown = false;
    int m_editorSlot = 0; // the editor's place in its panel's column, while full screen takes it out
};

} // namespace vellora
