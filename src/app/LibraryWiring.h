#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace vellora {

class CommandRegistry;
class DocumentController;
class FailureNotifier;
class ListDialogs;
class ListShell;
class MainWindow;
class QtTimerFactory;
class ReadingListController;
class ReadingListDialogs;
class ReadingListPanel;
class ReadingOrderController;
class ReadingController;
class Settings;
class TimerFactory;

// Puts the reading list and the reading order into the program: the list panel beside
// the editor, the category and order menus, "自动打开上次未读完的文件" in the File menu;
// joins the list with the open document (its entry, page and position both ways) and
// with reading (a stop or page turn stores the position, a finished document goes on
// by the order).
class LibraryWiring : public QObject {
    Q_OBJECT
public:
    // `reading` may be null (no speech): the list still loads entries, nothing is read.
    // `dialogs`, `shell` and `timers` replace the real ones in tests.
    LibraryWiring(MainWindow &window, Settings &settings, CommandRegistry &commands, const QString &dataDir,
                  DocumentController &documents, ReadingController *reading, FailureNotifier *failures = nullptr,
                  ListDialogs *dialogs = nullptr, ListShell *shell = nullptr, TimerFactory *timers = nullptr);
    ~LibraryWiring() override;

    ReadingListController &list() { return *m_list; }
    ReadingOrderController &order() { return *m_order; }
    ReadingListPanel &panel() { return *m_panel; }

    // Start-up: the list file, the stored category, the order and the option marks.
    void load();
    // Start-up, after the list: the document open at the last exit, where it was left.
    void reopenLastDocument();
    // Exit: the position while reading, and the open document's row.
    void storeAtExit();

private:
    class DocumentForList;
    class ListForDocuments;
    class ReadingForOrder;

    void attachCommands(CommandRegistry &commands);
    void showOrder();

    MainWindow &m_window;
    CommandRegistry &m_commands;
    ReadingController *m_reading;
    std::unique_ptr<QtTimerFactory> m_qtTimers;
    std::unique_ptr<ReadingListDialogs> m_ownDialogs;
    std::unique_ptr<ListShell> m_ownShell;
    std::unique_ptr<ReadingListController> m_list;
    std::unique_ptr<ReadingOrderController> m_order;
    std::unique_ptr<DocumentForList> m_documentForList;
    std::unique_ptr<ListForDocuments> m_listForDocuments;
    std::unique_ptr<ReadingForOrder> m_readingForOrder;
    ReadingListPanel *m_panel = nullptr; // owned by the window
};

} // namespace vellora
