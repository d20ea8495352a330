#pragma once

#include "gui/editing/EditorFontDialog.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace vellora {

class ChineseConverter;
class CommandRegistry;
class DocumentController;
class DocumentPages;
class EditingMenu;
class EditorColourWindow;
class EditorKeyCommands;
class FindReplace;
class FindReplaceWindow;
class MainWindow;
class PlainTextEditorPort;
class ReadingController;
class ReplaceAll;
class Settings;
enum class EditingCommand;

// The editor's tools in the program: the edit, find and format items and the sub-menu
// "文本编辑工具" in the editor's menu "编辑", their keys in the editor, the find-and-replace
// window (across all pages of a paged document), the text tools and the simplified ⇄
// traditional conversion, word wrap, the font dialog and the colour window, and
// ApplyEditorFormat.
class EditingWiring : public QObject {
    Q_OBJECT
public:
    struct Parts {
        MainWindow &window;
        Settings &settings;
        CommandRegistry &commands;
        DocumentController &documents;
        // The converter mixed reading uses; null: the conversions leave the text alone.
        const ChineseConverter *converter = nullptr;
        // The highlight of the sentence read goes when the format changes; null without reading.
        ReadingController *reading = nullptr;
        // The window has the plain resizable style: its menu bar carries the keys.
        std::function<bool()> plainStyle;
    };
    explicit EditingWiring(Parts parts, QObject *parent = nullptr);
    ~EditingWiring() override;

    // ApplyEditorFormat: word wrap and its check mark, font, colours; the highlight of the
    // sentence read goes (the next one takes the stored highlight colour).
    void applyFormat();
    // The font dialog's OK.
    void storeFontChoice(const EditorFontDialog::Choice &choice);

    FindReplace &findReplace() { return *m_find; }
    ReplaceAll &replaceAll() { return *m_replaceAll; }
    // Made when first opened.
    FindReplaceWindow &findWindow();
    EditorColourWindow &colourWindow();
    EditingMenu &menu() { return *m_menu; }

private:
    class Status;

    void run(EditingCommand command);
    void openFontDialog();
    void openColourWindow();
    void restoreDefaultFormat();

    Parts m_parts;
    std::unique_ptr<PlainTextEditorPort> m_port;
    std::unique_ptr<Status> m_status;
    std::unique_ptr<DocumentPages> m_pages;
    std::unique_ptr<FindReplace> m_find;
    std::unique_ptr<ReplaceAll> m_replaceAll;
    std::unique_ptr<EditingMenu> m_menu;
    std::unique_ptr<EditorKeyCommands> m_keys;
    QPointer<FindReplaceWindow> m_findWindow;     // owned by the main window
    QPointer<EditorColourWindow> m_colourWindow; // owned by the main window
};

} // namespace vellora
