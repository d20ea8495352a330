#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace vellora {

class BookmarkController;
class BookmarkWindow;
class CommandRegistry;
class DocumentController;
class EditorKeyCommands;
class FailureNotifier;
class MainWindow;
class ReadingUi;

// Bookmarks in the program: "书签...添加/打开" in the File menu, "添加到书签" in the editor's
// menu and F5 in the editor open the bookmark window at the editor's selection; its list
// follows the document shown; "定位到" turns the page, selects the text and makes it the
// reading position.
class BookmarkWiring : public QObject {
    Q_OBJECT
public:
    struct Parts {
        MainWindow &window;
        CommandRegistry &commands;
        DocumentController &documents;
        // Bookmark files are below it, in 书签.
        QString dataDir;
        // Reading position and following; null without reading (the selection alone).
        ReadingUi *reading = nullptr;
        // The window has the plain resizable style: its menu bar carries F5.
        std::function<bool()> plainStyle;
    };
    explicit BookmarkWiring(Parts parts, QObject *parent = nullptr);
    ~BookmarkWiring() override;

    // Exit: changes of the list not saved yet (a rename, a delete) go to its file.
    void storeAtExit();

    BookmarkController &controller() { return *m_controller; }
    BookmarkWindow &window() { return *m_bookmarkWindow; }

private:
    class Document;
    class Navigation;

    Parts m_parts;
    std::unique_ptr<Document> m_document;
    std::unique_ptr<Navigation> m_navigation;
    std::unique_ptr<BookmarkController> m_controller;
    BookmarkWindow *m_bookmarkWindow = nullptr; // owned by the main window
    std::unique_ptr<EditorKeyCommands> m_keys;
};

} // namespace vellora
