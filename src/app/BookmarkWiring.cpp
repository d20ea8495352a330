/*
 * Ties the bookmark controller to the editor, the document controller and, when given, the reading
 * UI. Document reports the shown file, its page and the editor's selection to the controller.
 * Navigation carries a chosen bookmark back: it turns the page, selects the text and, with
 * reading, makes that the reading position. The constructor builds both adapters before the
 * controller, adds the bookmark window, the BookmarksOpen command in two menus and F5, and
 * forwards documentShown so the list follows the shown document.
 */
#include "app/BookmarkWiring.h"

#include "core/bookmarks/BookmarkController.h"
#include "core/bookmarks/BookmarkPorts.h"
#include "core/commands/CommandRegistry.h"
#include "core/commands/CommandTable.h"
#include "core/documents/DocumentController.h"
#include "core/documents/PageView.h"
#include "core/reading/control/ReadingController.h"
#include "core/reading/position/ReadingNavigator.h"
#include "gui/bookmarks/BookmarkWindow.h"
#include "gui/editing/PlainTextEditorPort.h"
#include "gui/reading/EditorReadingView.h"
#include "gui/reading/ReadingUi.h"
#include "gui/shell/CommandAction.h"
#include "gui/shell/EditorKeyCommands.h"
#include "gui/shell/MainWindow.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace vellora {

// The document shown and the editor's selection, as the bookmarks see them.
class BookmarkWiring::Document final : public BookmarkDocument {
public:
    // Holds references only, so the document controller and the editor must outlive it; every call
    // reads them fresh.
    Document(DocumentController &documents, QPlainTextEdit &editor) : m_documents(documents), m_editor(editor) {}
    QString fileName() const override { return m_documents.document().fileName; }
    int currentPage() const override { return m_documents.document().currentPage; }
    int selectionStart() const override { return m_editor.textCursor().selectionStart(); }
    // Selection start never exceeds its end, so this is zero without a selection; selecting 10
    // through 25 gives 15.
    int selectionLength() const override
    {
        const QTextCursor cursor = m_editor.textCursor();
        return cursor.selectionEnd() - cursor.selectionStart();
    }
    // QTextCursor::selectedText marks breaks with Unicode separators; each becomes '\n', so "ab"
    // U+2029 "cd" is stored as "ab\ncd".
    QString selectedText() const override
    {
        QString text = m_editor.textCursor().selectedText();
        for (QChar &c : text) {
            if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
                c = u'\n';
        }
        return text;
    }

private:
    DocumentController &m_documents;
    QPlainTextEdit &m_editor;
};

// "定位到": the page as the page box and Go turn it, then the selection as the reading
// position.
class BookmarkWiring::Navigation final : public BookmarkNavigation {
public:
    Navigation(DocumentController &documents, QPlainTextEdit &editor, ReadingUi *reading)
        : m_documents(documents), m_editor(&editor), m_reading(reading)
    {
    }
    void goTo(const BookmarkTarget &target) override
    {
        // Page 0 turns nothing, and the current page is not turned again.
        if (target.page != 0 && target.page != m_documents.document().currentPage)
            m_documents.pageView().goToPage(target.page);
        // The text may have changed since: the port clamps to it.
        const int length = qMax(1, target.length);
        if (m_reading)
            m_reading->controller().setProgressValue(target.start);
        // A zero length still selects one character: start 40 with length 0 selects 40 to 41.
        m_editor.select(target.start, length);
        if (!m_reading)
            return;
        m_reading->navigator().clearPendingRestarts();
        m_reading->editorView().setSelectionShown(true);
        m_reading->controller().followReading();
    }

private:
    DocumentController &m_documents;
    PlainTextEditorPort m_editor;
    ReadingUi *m_reading;
};

BookmarkWiring::BookmarkWiring(Parts parts, QObject *parent) : QObject(parent), m_parts(std::move(parts))
{
    MainWindow &window = m_parts.window;
    QPlainTextEdit &editor = *window.editor();
    // The adapters are made first because the controller is handed references to them.
    m_document = std::make_unique<Document>(m_parts.documents, editor);
    m_navigation = std::make_unique<Navigation>(m_parts.documents, editor, m_parts.reading);
    m_controller = std::make_unique<BookmarkController>(m_parts.dataDir);
    m_controller->setDocument(*m_document);
    m_controller->setNavigation(*m_navigation);
    // Parented to the main window, which deletes it; this object keeps only a pointer.
    m_bookmarkWindow = new BookmarkWindow(*m_controller, &window);

    connect(m_controller.get(), &BookmarkController::failed, &window, &MainWindow::showStatus);
    connect(&m_parts.documents, &DocumentController::documentShown, m_controller.get(),
            &BookmarkController::documentChanged);

    CommandRegistry &commands = m_parts.commands;
    commands.setHandler(command_ids::BookmarksOpen, [this] { m_bookmarkWindow->openForAdding(); });
    // File menu: after "另存为...", before the options.
    QMenu *fileMenu = window.fileMenu();
    // Takes the action after the one named "另存为..."; if none is found or it is last, before stays
    // null.
    QAction *before = nullptr;
    const QList<QAction *> items = fileMenu->actions();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i)->objectName() == QStringLiteral("另存为...") && i + 1 < items.size()) {
            before = items.at(i + 1);
            break;
        }
    }
    CommandAction::insertInto(fileMenu, before, commands, command_ids::BookmarksOpen)
        ->setShortcut(QKeySequence(Qt::Key_F5));
    QMenu *editMenu = window.editMenu();
    // A separator goes in only when the menu already has items, so the action never follows a
    // leading separator.
    if (!editMenu->isEmpty())
        editMenu->addSeparator();
    CommandAction::addTo(editMenu, commands, command_ids::BookmarksOpen);

    // F5 with any modifier keys.
    m_keys = std::make_unique<EditorKeyCommands>(
        editor, commands,
        [](int key, Qt::KeyboardModifiers) { return key == Qt::Key_F5 ? command_ids::BookmarksOpen : QString(); },
        m_parts.plainStyle);
}

// Defined here, where Document and Navigation are complete, as their unique_ptrs need;
// m_controller is destroyed before m_navigation and m_document, which it was given.
BookmarkWiring::~BookmarkWiring() = default;

void BookmarkWiring::storeAtExit()
{
    // An unchanged list writes nothing.
    if (m_controller->hasUnsavedChanges())
        m_controller->save();
}

} // namespace vellora
