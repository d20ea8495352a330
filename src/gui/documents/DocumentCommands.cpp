/*
 * Wires MainWindow, PageBar and DocumentController to the command registry. The constructor puts
 * the File items at the top of the File menu, builds the hidden import button, and forwards page
 * bar clicks to the controller's PageView. It then installs this object as an event filter on the
 * editor, its viewport and the window. The filter routes drags of local files to
 * acceptDroppedFiles. Outside the plain style it also turns Ctrl+N, Ctrl+O, Ctrl+F4 and Ctrl+S in
 * the editor into commands on key release, using m_pressedWithCtrl to remember keys whose Ctrl was
 * let go first.
 */
#include "gui/documents/DocumentCommands.h"

#include "core/commands/CommandTable.h"
#include "core/documents/DocumentController.h"
#include "gui/documents/PageBar.h"
#include "gui/shell/CommandAction.h"
#include "gui/shell/MainWindow.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vellora {

namespace {

// A button that also answers the right mouse button.
class ImportButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    std::function<void()> onRightClick;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A right release inside the button runs onRightClick and skips the base class. A release
        // outside the button, or with no handler set, is handled as usual.
        if (event->button() == Qt::RightButton && rect().contains(event->position().toPoint()) && onRightClick) {
            onRightClick();
            return;
        }
        QPushButton::mouseReleaseEvent(event);
    }
};

} // namespace

DocumentCommands::DocumentCommands(MainWindow &window, PageBar &pageBar, DocumentController &controller,
                                   CommandRegistry &commands, std::function<bool()> plainStyle, QObject *parent)
    : QObject(parent), m_window(window), m_controller(controller), m_commands(commands),
      m_plainStyle(std::move(plainStyle))
{
    addFileMenuItems();

    auto *button = new ImportButton(QStringLiteral("导入外部文本"), &window);
    button->setObjectName(QStringLiteral("导入外部文本键"));
    button->setToolTip(QStringLiteral("左键：打开文本文件；右键：导入纯文本或富文本文件"));
    // Right click runs FileImport and left click runs FileOpen, both through the registry.
    button->onRightClick = [this] { m_commands.trigger(command_ids::FileImport); };
    connect(button, &QPushButton::clicked, this, [this] { m_commands.trigger(command_ids::FileOpen); });
    // Hidden until the program places it on the reading page.
    button->hide();
    m_importButton = button;

    PageView &pages = controller.pageView();
    // pages is the controller's own PageView, captured by reference, so every click acts on it and
    // not on a copy.
    connect(&pageBar, &PageBar::previousClicked, this, [&pages] { pages.previousPage(); });
    connect(&pageBar, &PageBar::nextClicked, this, [&pages] { pages.nextPage(); });
    connect(&pageBar, &PageBar::pageButtonClicked, this, [&pages](int slot) { pages.pageButtonClicked(slot); });
    connect(&pageBar, &PageBar::goClicked, this, [&pages] { pages.go(); });

    QPlainTextEdit *editor = window.editor();
    connect(editor, &QPlainTextEdit::textChanged, this, [this] { m_controller.editorTextChanged(); });
    editor->installEventFilter(this);
    // Drops and mouse input land on the viewport of a QPlainTextEdit, while keys go to the editor
    // itself, so both are watched.
    editor->viewport()->installEventFilter(this);
    window.setAcceptDrops(true);
    window.installEventFilter(this);
}

void DocumentCommands::addFileMenuItems()
{
    using namespace command_ids;
    QMenu *menu = m_window.fileMenu();
    // New items go before the first existing action so they lead the menu; in an empty menu before
    // is null and they are appended.
    QAction *before = menu->actions().isEmpty() ? nullptr : menu->actions().first();
    auto add = [&](const QString &id, const QString &shortcut) {
        QAction *action = CommandAction::insertInto(menu, before, m_commands, id);
        if (!shortcut.isEmpty())
            action->setShortcut(QKeySequence(shortcut));
    };
    add(FileNew, QStringLiteral("Ctrl+N"));
    add(FileOpen, QStringLiteral("Ctrl+O"));
    add(FileClose, QStringLiteral("Ctrl+F4"));
    add(FileSave, QStringLiteral("Ctrl+S"));
    add(FileSaveAs, QString());
    // A separator is added only when older items follow the new ones.
    if (before)
        menu->insertSeparator(before);
}

QString DocumentCommands::editorShortcut(int key)
{
    switch (key) {
    case Qt::Key_N: return command_ids::FileNew;
    case Qt::Key_O: return command_ids::FileOpen;
    case Qt::Key_F4: return command_ids::FileClose;
    case Qt::Key_S: return command_ids::FileSave;
    default: return QString();
    }
}

QStringList DocumentCommands::droppedPaths(const QMimeData *data)
{
    QStringList paths;
    // A null pointer or a drop without URLs gives an empty list.
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

bool DocumentCommands::handleDrop(QEvent *event)
{
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto *drag = static_cast<QDropEvent *>(event);
        // Without local files the drag is not taken, so the widget can still handle it, for
        // example text dropped into the editor.
        if (droppedPaths(drag->mimeData()).isEmpty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        const QStringList paths = droppedPaths(drop->mimeData());
        if (paths.isEmpty())
            return false;
        drop->acceptProposedAction();
        m_controller.acceptDroppedFiles(paths);
        return true;
    }
    return false;
}

bool DocumentCommands::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // Drags and drops are handled the same way on all three watched objects.
        return handleDrop(event);
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // In the plain style the menu shortcuts work by themselves, so the filter stays out; key
        // events for the window are also passed on.
        if (watched != m_window.editor() || (m_plainStyle && m_plainStyle()))
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (event->type() == QEvent::KeyPress) {
            // Remember a key pressed with Ctrl alone: people often let go of Ctrl a moment
            // before the letter, and that release must still run the command.
            if (!key->isAutoRepeat())
                m_pressedWithCtrl =
                    key->modifiers() == Qt::ControlModifier && !editorShortcut(key->key()).isEmpty() ? key->key() : 0;
            return false;
        }
        // Ctrl alone: Shift or Alt held does nothing.
        const bool ctrlAlone = key->modifiers() == Qt::ControlModifier;
        // Ctrl up, then S up: the release carries no modifier and Key_S matches the stored key, so
        // Ctrl+S still runs.
        const bool ctrlLetGoFirst = event->type() == QEvent::KeyRelease && key->modifiers() == Qt::NoModifier &&
                                    key->key() == m_pressedWithCtrl;
        const QString command = editorShortcut(key->key());
        // Ctrl+Shift+S or Alt+Ctrl+O pass through untouched, as does any Ctrl key without a
        // command.
        if ((!ctrlAlone && !ctrlLetGoFirst) || command.isEmpty())
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // The editor keeps the key; the release below runs the command.
            event->accept();
            // Accepting ShortcutOverride gives the key to the editor as a key event instead of
            // letting a window shortcut take it.
            return true;
        }
        // Auto-repeat events are eaten without running, so holding the keys runs the command only
        // once.
        if (key->isAutoRepeat())
            return true;
        // Cleared so a later plain release of the same letter does not run the command again.
        m_pressedWithCtrl = 0;
        m_commands.trigger(command);
        return true;
    }
    default:
        return false;
    }
}

} // namespace vellora
