#pragma once

#include <QList>
#include <QString>
#include <Qt>

#include <optional>

namespace vellora {

// The commands of the editor's menu "编辑" and its sub-menu "文本编辑工具".
enum class EditingCommand {
    // The edit commands of the editor.
    Undo,              // "撤消"
    Redo,              // "重复"
    Cut,               // "剪切"
    Copy,              // "复制"
    Paste,             // "粘贴"
    Delete,            // "删除"
    SelectAll,         // "全选"
    SelectBeforeCaret, // "选中光标之前的内容"
    SelectAfterCaret,  // "选中光标之后的内容"
    // Find and replace.
    Find,         // "查找", Ctrl+F
    FindPrevious, // "查找上一个", Shift+F3
    FindNext,     // "查找下一个", F3
    Replace,      // "替换", Ctrl+R
    // "文本编辑工具".
    DeleteEmptyLines,
    DeleteSelectedCharacters,
    DeleteLineBreaksInSelection,
    IndentFirstLines,
    EmptyLineAfterParagraphs,
    SelectionToLower,
    SelectionToUpper,
    SelectionToHalfWidth,
    SelectionToFullWidth,
    ToTraditional,
    ToSimplified,
    // The editor's format.
    WordWrap,             // "自动换行", a check item
    RestoreDefaultFormat, // "恢复默认字体和字体颜色"
    ColourSettings,       // "字体颜色设置"
    FontSettings,         // "字体大小设置"
};

class EditingCommands {
public:
    // The menu text.
    static QString caption(EditingCommand command);
    // The id the command registry, hotkeys and the remote control know it by.
    static QString commandId(EditingCommand command);
    // Every command, in enum order.
    static QList<EditingCommand> all();
    // The groups in menu order; the menus put a separator between two groups.
    static QList<QList<EditingCommand>> editGroups();     // menu "编辑" without the sub-menu
    static QList<QList<EditingCommand>> textToolGroups(); // sub-menu "文本编辑工具"
    // The keys released in the editor: Ctrl+F, Ctrl+R, F3, Shift+F3. Ctrl means Ctrl
    // alone (Ctrl+Shift+F is nothing); the keypad flag does not count.
    static std::optional<EditingCommand> forKeyRelease(int key, Qt::KeyboardModifiers modifiers);
};

} // namespace vellora
