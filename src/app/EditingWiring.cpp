/*
 * Wires the editor's editing tools into the main window. It wraps the QPlainTextEdit in a port and
 * builds find/replace plus a replace-all that works over the document's pages. It registers a
 * handler for every editing command, adds the edit menu and binds commands to key releases.
 * Registry commands arrive in run(), which sends text tools to TextToolCommands, find commands to
 * a find window made on first use, format commands to dialogs, and anything else to the port.
 * Every format change is first stored in Settings and then shown by applyFormat(), which reloads
 * the stored values.
 */
#include "app/EditingWiring.h"

#include "core/commands/CommandRegistry.h"
#include "core/commands/CommandTable.h"
#include "core/editing/DocumentPages.h"
#include "core/editing/EditingCommands.h"
#include "core/editing/EditorFormatSettings.h"
#include "core/editing/FindReplace.h"
#include "core/editing/ReplaceAll.h"
#include "core/editing/TextToolCommands.h"
#include "core/reading/control/ReadingController.h"
#include "gui/editing/EditingMenu.h"
#include "gui/editing/EditorColourWindow.h"
#include "gui/editing/EditorFormatView.h"
#include "gui/editing/FindReplaceWindow.h"
#include "gui/editing/PlainTextEditorPort.h"
#include "gui/shell/EditorKeyCommands.h"
#include "gui/shell/MainWindow.h"

#include <QMenu>
#include <QPlainTextEdit>

#include <optional>

namespace vellora {

namespace {

// Maps an editing command to its text tool. Every command that is not a tool gives nullopt, and
// run() then handles it in its own switch.
std::optional<TextToolCommands::Tool> toolOf(EditingCommand command)
{
    using C = EditingCommand;
    using T = TextToolCommands::Tool;
    switch (command) {
    case C::DeleteEmptyLines: return T::DeleteEmptyLines;
    case C::DeleteSelectedCharacters: return T::DeleteSelectedCharacters;
    case C::DeleteLineBreaksInSelection: return T::DeleteLineBreaksInSelection;
    case C::IndentFirstLines: return T::IndentFirstLines;
    case C::EmptyLineAfterParagraphs: return T::EmptyLineAfterParagraphs;
    case C::SelectionToLower: return T::SelectionToLower;
    case C::SelectionToUpper: return T::SelectionToUpper;
    case C::SelectionToHalfWidth: return T::SelectionToHalfWidth;
    case C::SelectionToFullWidth: return T::SelectionToFullWidth;
    case C::ToTraditional: return T::ToTraditional;
    case C::ToSimplified: return T::ToSimplified;
    default: return std::nullopt;
    }
}

} // namespace

// The find window's reports on the main window's status line.
class EditingWiring::Status final : public StatusLine {
public:
    explicit Status(MainWindow &window) : m_window(window) {}
    void showStatus(const QString &text) override { m_window.showStatus(text); }

private:
    MainWindow &m_window;
};

EditingWiring::EditingWiring(Parts parts, QObject *parent) : QObject(parent), m_parts(std::move(parts))
{
    MainWindow &window = m_parts.window;
    m_port = std::make_unique<PlainTextEditorPort>(window.editor());
    m_status = std::make_unique<Status>(window);
    m_pages = std::make_unique<DocumentPages>(m_parts.documents);
    m_find = std::make_unique<FindReplace>();
    // The find engine gets its editor and status line before ReplaceAll is built on it. ReplaceAll
    // is then given the paged document, so a run can cover every page.
    m_find->setEditor(*m_port);
    m_find->setStatusLine(*m_status);
    m_replaceAll = std::make_unique<ReplaceAll>(*m_find);
    m_replaceAll->setDocument(*m_pages);
    // A paged run that found the document changed under it changes nothing; say so.
    connect(m_replaceAll.get(), &ReplaceAll::finished, this, [this](qsizetype, bool applied) {
        // The count argument is ignored. A run on an unpaged document that did not apply shows no
        // message here.
        if (!applied && m_pages->isPaged())
            m_parts.window.showStatus(QStringLiteral("替换全部未完成：文档已改变或已取消，文本未改动。"));
    });

    CommandRegistry &commands = m_parts.commands;
    for (const EditingCommand command : EditingCommands::all()) {
        // WordWrap is skipped here because it is a checkable option with its own option handler
        // below.
        if (command == EditingCommand::WordWrap)
            continue;
        commands.setHandler(EditingCommands::commandId(command), [this, command] { run(command); });
    }
    // The item's new check is the opposite of the mark it carried.
    commands.setOptionHandler(EditingCommands::commandId(EditingCommand::WordWrap), [this](bool wrap) {
        // The value is stored first, because applyFormat() reloads from the settings and also
        // resets the check mark to the stored value.
        EditorFormatSettings::storeWordWrap(m_parts.settings, wrap);
        applyFormat();
    });

    QMenu *editMenu = window.editMenu();
    // A separator is added only when the menu already has items, so an empty menu does not start
    // with one.
    if (!editMenu->isEmpty())
        editMenu->addSeparator();
    m_menu = std::make_unique<EditingMenu>(commands);
    m_menu->addTo(editMenu);

    m_keys = std::make_unique<EditorKeyCommands>(
        *window.editor(), commands,
        [](int key, Qt::KeyboardModifiers modifiers) {
            // Turns a key release into a command id. An empty QString means the key has no
            // command.
            const std::optional<EditingCommand> command = EditingCommands::forKeyRelease(key, modifiers);
            return command ? EditingCommands::commandId(*command) : QString();
        },
        m_parts.plainStyle);
}

EditingWiring::~EditingWiring() = default;

FindReplaceWindow &EditingWiring::findWindow()
{
    // The window is made once, with the main window as parent. If that parent deletes it, the
    // QPointer becomes null and the next call makes a new one.
    if (!m_findWindow)
        m_findWindow = new FindReplaceWindow(*m_find, *m_replaceAll, &m_parts.window);
    return *m_findWindow;
}

EditorColourWindow &EditingWiring::colourWindow()
{
    if (!m_colourWindow) {
        m_colourWindow = new EditorColourWindow(&m_parts.window);
        // Connected only when the window is created, so each accept is handled exactly once.
        connect(m_colourWindow, &EditorColourWindow::accepted, this,
                [this](const QColor &text, const QColor &highlight, const QColor &background) {
                    EditorFormatSettings::storeColours(m_parts.settings, EditorFormatView::fromQColor(text),
                                                       EditorFormatView::fromQColor(highlight),
                                                       EditorFormatView::fromQColor(background));
                    applyFormat();
                });
    }
    return *m_colourWindow;
}

void EditingWiring::run(EditingCommand command)
{
    using C = EditingCommand;
    // A new TextToolCommands is made for every call. The converter is set only when Parts supplies
    // one.
    if (const std::optional<TextToolCommands::Tool> tool = toolOf(command)) {
        TextToolCommands tools(*m_port);
        if (m_parts.converter)
            tools.setConverter(*m_parts.converter);
        tools.run(*tool);
        return;
    }
    switch (command) {
    case C::Find:
    // Find and Replace both just open the shared window.
    case C::Replace: findWindow().open(); return;
    case C::FindPrevious:
        // FindPrevious and FindNext open the window first, so it exists and is shown before the
        // search runs.
        findWindow().open();
        findWindow().findPrevious();
        return;
    case C::FindNext:
        findWindow().open();
        findWindow().findNext();
        return;
    case C::FontSettings: openFontDialog(); return;
    case C::ColourSettings: openColourWindow(); return;
    case C::RestoreDefaultFormat: restoreDefaultFormat(); return;
    // Any command not handled above goes straight to the editor port.
    default: m_port->runEditCommand(command); return;
    }
}

void EditingWiring::applyFormat()
{
    // Reloaded from the settings each time, so it includes whatever was just stored.
    const EditorFormatSettings format = EditorFormatSettings::load(m_parts.settings);
    EditorFormatView::apply(*m_parts.window.editor(), format);
    m_parts.commands.setChecked(EditingCommands::commandId(EditingCommand::WordWrap), format.wordWrap);
    // Reading is optional. Without it there is no sentence highlight to clear.
    if (m_parts.reading)
        m_parts.reading->unhighlightSentence();
}

void EditingWiring::storeFontChoice(const EditorFontDialog::Choice &choice)
{
    EditorFormatSettings::storeFont(m_parts.settings, choice.fontName, choice.fontSize, choice.bold, choice.text);
    applyFormat();
}

void EditingWiring::openFontDialog()
{
    EditorFontDialog dialog(EditorFormatSettings::load(m_parts.settings), &m_parts.window);
    // exec() is modal and blocks until the dialog closes. Only OK stores the choice.
    if (dialog.exec() == QDialog::Accepted)
        storeFontChoice(dialog.chosen());
}

void EditingWiring::openColourWindow()
{
    const EditorFormatSettings format = EditorFormatSettings::load(m_parts.settings);
    EditorColourWindow &colours = colourWindow();
    // The colours are set from the stored values every time the window opens, so edits that were
    // never accepted in an earlier showing are overwritten.
    colours.setColours(EditorFormatView::toQColor(format.text), EditorFormatView::toQColor(format.highlight),
                       EditorFormatView::toQColor(format.background));
    colours.show();
    colours.raise();
    colours.activateWindow();
}

void EditingWiring::restoreDefaultFormat()
{
    EditorFormatSettings::restoreDefaults(m_parts.settings);
    // A visible colour window is reset to the defaults, so accepting it later does not store the
    // old colours again.
    if (m_colourWindow && m_colourWindow->isVisible()) {
        const EditorFormatSettings format = EditorFormatSettings::load(m_parts.settings);
        m_colourWindow->setColours(EditorFormatView::toQColor(format.text),
                                   EditorFormatView::toQColor(format.highlight),
                                   EditorFormatView::toQColor(format.background));
    }
    applyFormat();
}

} // namespace vellora
