/*
 * Connects the reading list and the reading order to the documents and to reading. Three adapters
 * translate between them: DocumentForList lets the list read and change the open document,
 * ListForDocuments lets the DocumentController select and load list entries, and ReadingForOrder
 * lets the order start reading and know whether role reading is on. The constructor supplies
 * default timers, dialogs and shell when none are passed, routes settled progress to
 * ReadingListController::save, registers the list and order commands and installs the side panel.
 * load() must follow to read the stored list and order. storeAtExit() stores state before
 * shutdown.
 */
#include "app/LibraryWiring.h"

#include "core/commands/CommandTable.h"
#include "core/common/Timer.h"
#include "core/documents/DocumentController.h"
#include "core/documents/DocumentPorts.h"
#include "core/library/ReadingListController.h"
#include "core/library/ReadingListRecord.h"
#include "core/library/ReadingOrderController.h"
#include "core/reading/control/ReadingController.h"
#include "core/shell/FailureNotifier.h"
#include "gui/library/ReadingListDialogs.h"
#include "gui/library/ReadingListPanel.h"
#include "gui/shell/CommandAction.h"
#include "gui/shell/MainWindow.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace vellora {

// The open document as the list sees it: its path and category, and where reading
// stands in it (the caret for the percentage, the page, the progress value).
class LibraryWiring::DocumentForList final : public ListDocument {
public:
    // reading may be null, and every method that uses it checks for that first.
    DocumentForList(DocumentController &docs, QPlainTextEdit &editor, ReadingController *reading)
        : m_docs(docs), m_editor(editor), m_reading(reading)
    {
    }
    QString path() const override { return m_docs.document().path; }
    QString category() const override { return m_docs.document().category; }
    void setCategory(const QString &category) override { m_docs.document().category = category; }
    DocumentProgress progress() const override
    {
        const CurrentDocument &doc = m_docs.document();
        // An empty path, as in a new unsaved document, gives a default-constructed progress.
        if (doc.path.isEmpty())
            return {};
        // characterCount() includes the document's final paragraph separator, so 1 is taken off.
        // For example, "abc" gives 4 - 1 = 3.
        const int length = m_editor.document()->characterCount() - 1;
        return {doc.path,
                doc.fileName,
                doc.category,
                ReadingListRecord::percentRead(m_editor.textCursor().position(), length),
                doc.isPaged() ? doc.currentPage : 0,
                m_reading ? m_reading->progressValue() : 0};
    }
    // Stored as text, the form the record's fields use.
    void setStoredPosition(int position) override { m_docs.document().storedPosition = QString::number(position); }
    void newDocument() override { m_docs.newDocument(); }
    void loadSelectedEntry() override { m_docs.loadListEntry(); }
    bool readingInProgress() const override { return m_reading && m_reading->isReading(); }

private:
    DocumentController &m_docs;
    QPlainTextEdit &m_editor;
    ReadingController *m_reading;
};

// The list as the documents see it: the entry of an opened file, and the selected
// entry's record read into the document.
class LibraryWiring::ListForDocuments final : public DocumentReadingList {
public:
    explicit ListForDocuments(ReadingListController &list) : m_list(list) {}
    void selectEntryFor(const QString &path) override
    {
        // A path the list cannot hold is opened all the same, without an entry.
        if (!m_list.selectEntryFor(path))
            m_list.selectRow(-1);
    }
    void readSelectedRecord(CurrentDocument &doc) override
    {
        const QStringList fields = ReadingListRecord::fields(m_list.list().selectedRecord());
        // A record needs an index 4, so at least five fields. With four or fewer fields the
        // document keeps its fields and only its category is cleared.
        if (fields.size() <= 4) {
            doc.category.clear();
            return;
        }
        // Field 0 is not used here. The category is taken from the list's shown category, not from
        // the record.
        doc.fileName = fields[1];
        doc.path = fields[2];
        doc.storedPage = fields[3];
        doc.storedPosition = fields[4];
        doc.category = m_list.list().shown().name;
    }

private:
    ReadingListController &m_list;
};

// Reading as the order sees it. Role reading is whichever of the two reading pages
// was shown last.
class LibraryWiring::ReadingForOrder final : public OrderReading {
public:
    ReadingForOrder(ReadingController &reading, QTabWidget &tabs) : m_reading(reading)
    {
        // Only the two reading pages change m_role. Switching to any other tab keeps the last
        // value.
        QObject::connect(&tabs, &QTabWidget::currentChanged, &reading, [this](int page) {
            if (page == MainWindow::ReadingPage)
                m_role = false;
            else if (page == MainWindow::RolePage)
                m_role = true;
        });
        // Seeded from the tab shown at construction, because currentChanged reports only later
        // switches.
        m_role = tabs.currentIndex() == MainWindow::RolePage;
    }
    bool plainModeChosen() const override { return m_reading.mode() == ReadMode::Normal; }
    void choosePlainMode() override { m_reading.chooseMode(int(ReadMode::Normal)); }
    bool roleReading() const override { return m_role; }
    void startReading() override { m_reading.startReading(); }
    void setProgressValue(int value) override { m_reading.setProgressValue(value); }

private:
    ReadingController &m_reading;
    bool m_role = false;
};

LibraryWiring::LibraryWiring(MainWindow &window, Settings &settings, CommandRegistry &commands,
                             const QString &dataDir, DocumentController &docs, ReadingController *reading,
                             FailureNotifier *failures, ListDialogs *dialogs, ListShell *shell, TimerFactory *timers)
    : m_window(window), m_commands(commands), m_reading(reading)
{
    // Each missing dependency is replaced by a default owned in a member. After these three
    // checks, timers, dialogs and shell are all non-null for this object's life.
    if (!timers) {
        m_qtTimers = std::make_unique<QtTimerFactory>();
        timers = m_qtTimers.get();
    }
    if (!dialogs) {
        m_ownDialogs = std::make_unique<ReadingListDialogs>(&window);
        dialogs = m_ownDialogs.get();
    }
    if (!shell) {
        m_ownShell = std::make_unique<DesktopFileShell>();
        shell = m_ownShell.get();
    }
    ReadingController *readingControl = reading;

    // Both directions are hooked up here: the list gets the document adapter, and the
    // DocumentController gets the list adapter.
    m_list = std::make_unique<ReadingListController>(settings, dataDir);
    m_list->setDialogs(*dialogs);
    m_list->setShell(*shell);
    m_documentForList = std::make_unique<DocumentForList>(docs, *window.editor(), readingControl);
    m_list->setDocument(*m_documentForList);
    m_listForDocuments = std::make_unique<ListForDocuments>(*m_list);
    docs.setReadingList(*m_listForDocuments);

    m_order = std::make_unique<ReadingOrderController>(*m_list, settings, *timers);
    // Without reading, the order gets no reading port and there are no end-of-document or
    // reading-progress connections.
    if (readingControl) {
        m_readingForOrder = std::make_unique<ReadingForOrder>(*readingControl, *window.tabs());
        m_order->setReading(*m_readingForOrder);
        connect(readingControl, &ReadingController::documentFinished, m_order.get(),
                &ReadingOrderController::endOfDocument);
        connect(readingControl, &ReadingController::progressSettled, m_list.get(), &ReadingListController::save);
    }
    // Settled document progress also saves the list, with or without reading.
    connect(&docs, &DocumentController::progressSettled, m_list.get(), &ReadingListController::save);

    connect(m_list.get(), &ReadingListController::statusMessage, &window,
            [&window](const QString &text) { window.showStatus(text); });
    // Failures reach the user only when a notifier was given. Otherwise the failed signal is left
    // unconnected.
    if (failures)
        connect(m_list.get(), &ReadingListController::failed, this,
                [failures](const QString &title, const QString &text) { failures->showFailure(title, text); });
    // Every order change sets the four order check marks again through showOrder.
    connect(m_order.get(), &ReadingOrderController::orderChanged, this, &LibraryWiring::showOrder);

    attachCommands(commands);
    m_panel = new ReadingListPanel(*m_list, commands);
    connect(m_panel, &ReadingListPanel::statusMessage, &window, [&window](const QString &text) { window.showStatus(text); });
    window.setSidePanel(m_panel);

    // File menu: the option, above the exit items.
    CommandAction::addTo(window.fileMenu(), commands, command_ids::FileReopenUnfinished);
}

LibraryWiring::~LibraryWiring() = default;

void LibraryWiring::attachCommands(CommandRegistry &commands)
{
    using namespace command_ids;
    // The handlers capture the controllers' raw pointers, which stay valid as long as this object
    // keeps m_list and m_order.
    ReadingListController *list = m_list.get();
    ReadingOrderController *order = m_order.get();
    commands.setHandler(ListAddFiles, [list] { list->addFiles(); });
    commands.setHandler(ListDelete, [list] { list->deleteSelected(); });
    commands.setHandler(ListDeleteWithFile, [list] { list->deleteSelectedWithFile(); });
    commands.setHandler(ListDeleteCategory, [list] { list->deleteShownCategory(); });
    commands.setHandler(ListClear, [list] { list->clearList(); });
    commands.setHandler(ListRemoveMissing, [list] { list->removeMissingFiles(); });
    commands.setHandler(ListAddFolderCategory, [list] { list->addFolderCategory(); });
    commands.setHandler(ListAddCategory, [list] { list->addCategory(); });
    commands.setHandler(ListRenameCategory, [list] { list->renameShownCategory(); });
    commands.setHandler(ListOpenInEditor, [list] { list->openSelectedForEditing(); });
    commands.setHandler(ListShowInFolder, [list] { list->showSelectedInFolder(); });
    commands.setHandler(ListLoad, [list] { list->loadSelectedEntry(); });
    commands.setHandler(ListLoadAndRead, [order] { order->loadSelectedEntryAndRead(); });
    commands.setHandler(ListRefreshFolder, [list] { list->refreshFolder(); });
    commands.setHandler(ListNextArticle, [order] { order->nextArticle(); });
    commands.setHandler(ListPreviousArticle, [order] { order->previousArticle(); });
    // Option handlers receive the item's new check state.
    commands.setOptionHandler(ListSingleClickLoads, [list](bool on) { list->setSingleClickLoads(on); });
    commands.setOptionHandler(FileReopenUnfinished, [order](bool on) { order->setReopensLastDocument(on); });
    const std::pair<QString, ReadOrder> orders[] = {{OrderManual, ReadOrder::Manual},
                                                    {OrderSequential, ReadOrder::Sequential},
                                                    {OrderRepeatDocument, ReadOrder::RepeatDocument},
                                                    {OrderRepeatList, ReadOrder::RepeatList}};
    for (const auto &[id, value] : orders)
        commands.setOptionHandler(id, [order, value = value](bool) { order->setOrder(value); });
}

void LibraryWiring::showOrder()
{
    using namespace command_ids;
    const ReadOrder now = m_order->order();
    // Each item is checked only if it matches the current order. For RepeatList, only
    // OrderRepeatList is checked and the other three are cleared.
    m_commands.setChecked(OrderManual, now == ReadOrder::Manual);
    m_commands.setChecked(OrderSequential, now == ReadOrder::Sequential);
    m_commands.setChecked(OrderRepeatDocument, now == ReadOrder::RepeatDocument);
    m_commands.setChecked(OrderRepeatList, now == ReadOrder::RepeatList);
}

void LibraryWiring::load()
{
    // The list is loaded before the order applies its settings. The two option check marks are
    // then set from the loaded values.
    m_list->load();
    m_order->applySettings();
    m_commands.setChecked(command_ids::ListSingleClickLoads, m_list->singleClickLoads());
    m_commands.setChecked(command_ids::FileReopenUnfinished, m_order->reopensLastDocument());
}

void LibraryWiring::reopenLastDocument()
{
    m_order->reopenLastDocument();
}

void LibraryWiring::storeAtExit()
{
    // The list is saved only while reading is in progress. With no reading controller there is no
    // save.
    if (m_reading && m_reading->isReading())
        m_list->save();
    // The open document's row is stored in every case, whether or not reading was in progress.
    m_order->storeOpenDocumentRow();
}

} // namespace vellora
