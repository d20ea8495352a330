#pragma once

#include <QStringList>

#include <functional>
#include <memory>

class QMenu;

namespace vellora {

class CommandRegistry;
class DocumentCommands;
class DocumentController;
class FileDialogs;
class MainWindow;
class PageBar;
class Settings;
class WindowDocumentView;

// Puts the documents into the main window: the page bar under the editor, the File
// menu items, the import button, drops and shortcuts; attaches the file commands'
// handlers; fills the documents' hooks from the settings and the window.
class DocumentsWiring {
public:
    DocumentsWiring(MainWindow &window, Settings &settings, CommandRegistry &commands);
    ~DocumentsWiring();

    DocumentController &controller() { return *m_controller; }
    PageBar &pageBar() { return *m_pageBar; }

    // Starting to read a freshly opened document in mode "朗读" (the reading control).
    void setReadNow(std::function<void()> readNow) { m_readNow = std::move(readNow); }

    // The tray menu item "导入外部文本并朗读": a new document, the open dialog, then reading.
    void addTrayItems(QMenu *trayMenu);

    // vellora FILE: opened as if dropped on the window. vellora --read FILE: opened and
    // read aloud at once.
    void openFromCommandLine(const QStringList &files, const QString &readFile);

private:
    MainWindow &m_window;
    Settings &m_settings;
    CommandRegistry &m_registry;
    PageBar *m_pageBar = nullptr; // owned by the window
    std::unique_ptr<WindowDocumentView> m_view;
    std::unique_ptr<FileDialogs> m_dialogs;
    std::unique_ptr<DocumentController> m_controller;
    std::unique_ptr<DocumentCommands> m_commands;
    std::function<void()> m_readNow;
};

} // namespace vellora
