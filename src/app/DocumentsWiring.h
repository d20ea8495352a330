#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

class QMenu;

namespace vellora {

class CommandRegistry;
class DocumentCommands;
class DocumentController;
class FailureNotifier;
class FileDialogs;
class MainWindow;
class PageBar;
class Settings;
class WindowDocumentView;
class WindowState;

// Puts the documents into the main window: the page bar under the editor, the File
// menu items, the import button, drops and shortcuts; attaches the file commands'
// handlers. The caption and the "文件*" mark go to the window state the window follows.
class DocumentsWiring : public QObject {
    Q_OBJECT
public:
    // `failures` tells the user of files that could not be read or written; none: nobody is told.
    DocumentsWiring(MainWindow &window, Settings &settings, WindowState &windowState, CommandRegistry &commands,
                    FailureNotifier *failures = nullptr);
    ~DocumentsWiring() override;


    DocumentController &controller() { return *m_controller; }
    PageBar &pageBar() { return *m_pageBar; }

    // The tray menu item "导入外部文本并朗读": a new document, the open dialog, then reading.
    void addTrayItems(QMenu *trayMenu);

    // vellora FILE: opened as if dropped on the window. vellora --read FILE: opened and
    // read aloud at once.
    void openFromCommandLine(const QStringList &files, const QString &readFile);

signals:
    // A document was opened to be read aloud at once, in mode "朗读".
    void readAloudRequested();

private:
    CommandRegistry &m_registry;
    PageBar *m_pageBar = nullptr; // owned by the window
    std::unique_ptr<WindowDocumentView> m_view;
    std::unique_ptr<FileDialogs> m_dialogs;
    std::unique_ptr<DocumentController> m_controller;
    std::unique_ptr<DocumentCommands> m_commands;
};

} // namespace vellora
