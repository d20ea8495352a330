#pragma once

#include <QObject>

#include <functional>

class QAction;
class QMimeData;
class QPushButton;

namespace vellora {

class CommandRegistry;
class DocumentController;
class MainWindow;
class PageBar;

// Connects the window to the documents: the File menu items, the button
// "导入外部文本" (left click opens, right click imports), the editor's Ctrl shortcuts,
// files dropped on the window, the page bar and the editor's text changes. The menu
// items, the button and the shortcuts run registered commands; the documents wiring
// attaches their handlers.
class DocumentCommands : public QObject {
    Q_OBJECT
public:
    // plainStyle: the window has the plain resizable style, whose menu bar carries the
    // shortcuts; in the skinned styles the editor takes them from key releases.
    DocumentCommands(MainWindow &window, PageBar &pageBar, DocumentController &controller, CommandRegistry &commands,
                     std::function<bool()> plainStyle, QObject *parent = nullptr);

    QPushButton *importButton() const { return m_importButton; }

    // Local file paths of a drop, in order.
    static QStringList droppedPaths(const QMimeData *data);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addFileMenuItems();
    // The command a Ctrl key runs in the skinned styles, or none.
    static QString editorShortcut(int key);
    bool handleDrop(QEvent *event);

    MainWindow &m_window;
    DocumentController &m_controller;
    CommandRegistry &m_commands;
    std::function<bool()> m_plainStyle;
    QPushButton *m_importButton = nullptr;
    int m_pressedWithCtrl = 0; // the shortcut key last pressed with Ctrl alone, until released
};

} // namespace vellora
