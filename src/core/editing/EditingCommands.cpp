/*
 * Gives each editing command its menu caption and a string id, lists the commands, arranges them
 * into menu groups and maps released key combinations to commands. Every lookup depends only on
 * the enum value. Captions, ids and groups are separate tables, so a new command needs an entry in
 * caption, in commandId and in one group list. all() picks it up only inside the Undo…FontSettings
 * range.
 */
#include "core/editing/EditingCommands.h"

#include <QHash>

namespace vellora {

QString EditingCommands::caption(EditingCommand command)
{
    switch (command) {
    case EditingCommand::Undo:
        // Each caption is a fixed literal and is not passed through a translation call.
        return QStringLiteral("撤消");
    case EditingCommand::Redo:
        return QStringLiteral("重复");
    case EditingCommand::Cut:
        return QStringLiteral("剪切");
    case EditingCommand::Copy:
        return QStringLiteral("复制");
    case EditingCommand::Paste:
        return QStringLiteral("粘贴");
    case EditingCommand::Delete:
        return QStringLiteral("删除");
    case EditingCommand::SelectAll:
        return QStringLiteral("全选");
    case EditingCommand::SelectBeforeCaret:
        return QStringLiteral("选中光标之前的内容");
    case EditingCommand::SelectAfterCaret:
        return QStringLiteral("选中光标之后的内容");
    case EditingCommand::Find:
        return QStringLiteral("查找");
    case EditingCommand::FindPrevious:
        return QStringLiteral("查找上一个");
    case EditingCommand::FindNext:
        return QStringLiteral("查找下一个");
    case EditingCommand::Replace:
        return QStringLiteral("替换");
    case EditingCommand::DeleteEmptyLines:
        return QStringLiteral("删除全部空行");
    case EditingCommand::DeleteSelectedCharacters:
        return QStringLiteral("删除选中的同类字符");
    case EditingCommand::DeleteLineBreaksInSelection:
        return QStringLiteral("删除选中段落中的换行符");
    case EditingCommand::IndentFirstLines:
        return QStringLiteral("首行缩进");
    case EditingCommand::EmptyLineAfterParagraphs:
        return QStringLiteral("段后插入空行");
    case EditingCommand::SelectionToLower:
        return QStringLiteral("选中字符大写转小写");
    case EditingCommand::SelectionToUpper:
        return QStringLiteral("选中字符小写转大写");
    case EditingCommand::SelectionToHalfWidth:
        return QStringLiteral("选中字符全角转半角");
    case EditingCommand::SelectionToFullWidth:
        return QStringLiteral("选中字符半角转全角");
    case EditingCommand::ToTraditional:
        return QStringLiteral("简体转繁体");
    case EditingCommand::ToSimplified:
        return QStringLiteral("繁体转简体");
    case EditingCommand::WordWrap:
        return QStringLiteral("自动换行");
    case EditingCommand::RestoreDefaultFormat:
        return QStringLiteral("恢复默认字体和字体颜色");
    case EditingCommand::ColourSettings:
        return QStringLiteral("字体颜色设置");
    case EditingCommand::FontSettings:
        return QStringLiteral("字体大小设置");
    }
    // Reached only for a value outside the enum; callers then get an empty caption.
    return QString();
}

QString EditingCommands::commandId(EditingCommand command)
{
    using C = EditingCommand;
    // Built once, on the first call, and shared by all later calls. C++ guarantees that this
    // initialisation runs once, even with concurrent first calls.
    static const QHash<C, QString> ids = {
        {C::Undo, QStringLiteral("edit.undo")},
        {C::Redo, QStringLiteral("edit.redo")},
        {C::Cut, QStringLiteral("edit.cut")},
        {C::Copy, QStringLiteral("edit.copy")},
        {C::Paste, QStringLiteral("edit.paste")},
        {C::Delete, QStringLiteral("edit.delete")},
        {C::SelectAll, QStringLiteral("edit.selectAll")},
        {C::SelectBeforeCaret, QStringLiteral("edit.selectBeforeCaret")},
        {C::SelectAfterCaret, QStringLiteral("edit.selectAfterCaret")},
        {C::Find, QStringLiteral("edit.find")},
        {C::FindPrevious, QStringLiteral("edit.findPrevious")},
        {C::FindNext, QStringLiteral("edit.findNext")},
        {C::Replace, QStringLiteral("edit.replace")},
        {C::DeleteEmptyLines, QStringLiteral("edit.deleteEmptyLines")},
        {C::DeleteSelectedCharacters, QStringLiteral("edit.deleteSelectedCharacters")},
        {C::DeleteLineBreaksInSelection, QStringLiteral("edit.deleteLineBreaksInSelection")},
        {C::IndentFirstLines, QStringLiteral("edit.indentFirstLines")},
        {C::EmptyLineAfterParagraphs, QStringLiteral("edit.emptyLineAfterParagraphs")},
        {C::SelectionToLower, QStringLiteral("edit.selectionToLower")},
        {C::SelectionToUpper, QStringLiteral("edit.selectionToUpper")},
        {C::SelectionToHalfWidth, QStringLiteral("edit.selectionToHalfWidth")},
        {C::SelectionToFullWidth, QStringLiteral("edit.selectionToFullWidth")},
        {C::ToTraditional, QStringLiteral("edit.toTraditional")},
        {C::ToSimplified, QStringLiteral("edit.toSimplified")},
        {C::WordWrap, QStringLiteral("edit.wordWrap")},
        {C::RestoreDefaultFormat, QStringLiteral("edit.restoreDefaultFormat")},
        {C::ColourSettings, QStringLiteral("edit.colourSettings")},
        {C::FontSettings, QStringLiteral("edit.fontSettings")},
    };
    // A command missing from the table gets an empty id rather than an error, so a forgotten entry
    // shows up only as a blank id.
    return ids.value(command);
}

QList<EditingCommand> EditingCommands::all()
{
    QList<EditingCommand> commands;
    // Walks the integer values from Undo to FontSettings, so it depends on those being the first
    // and last enumerators with no gaps between them: today 0 to 27, which is 28 commands. An
    // enumerator added after FontSettings would be left out.
    for (int i = int(EditingCommand::Undo); i <= int(EditingCommand::FontSettings); ++i)
        commands << EditingCommand(i);
    return commands;
}

QList<QList<EditingCommand>> EditingCommands::editGroups()
{
    using C = EditingCommand;
    // These five groups hold 17 commands and textToolGroups holds the other 11, so together they
    // cover all 28 exactly once. The format group runs WordWrap, FontSettings, ColourSettings,
    // RestoreDefaultFormat, which is not enum order.
    return {
        {C::Undo, C::Redo},
        {C::Cut, C::Copy, C::Paste, C::Delete},
        {C::SelectAll, C::SelectBeforeCaret, C::SelectAfterCaret},
        {C::Find, C::FindPrevious, C::FindNext, C::Replace},
        {C::WordWrap, C::FontSettings, C::ColourSettings, C::RestoreDefaultFormat},
    };
}

QList<QList<EditingCommand>> EditingCommands::textToolGroups()
{
    using C = EditingCommand;
    // Three groups: line and paragraph tools, then case and width conversions, then script
    // conversion.
    return {
        {C::DeleteEmptyLines, C::DeleteSelectedCharacters, C::DeleteLineBreaksInSelection, C::IndentFirstLines,
         C::EmptyLineAfterParagraphs},
        {C::SelectionToLower, C::SelectionToUpper, C::SelectionToHalfWidth, C::SelectionToFullWidth},
        {C::ToTraditional, C::ToSimplified},
    };
}

std::optional<EditingCommand> EditingCommands::forKeyRelease(int key, Qt::KeyboardModifiers modifiers)
{
    // Only the keypad flag is masked out and every other modifier stays, so each test below
    // compares the whole remaining set. Ctrl+Shift+F leaves Ctrl|Shift, which matches no test and
    // yields nullopt. F3 pressed with the keypad flag leaves NoModifier and gives FindNext.
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    if (held == Qt::ControlModifier && key == Qt::Key_F)
        return EditingCommand::Find;
    if (held == Qt::ControlModifier && key == Qt::Key_R)
        return EditingCommand::Replace;
    if (held == Qt::NoModifier && key == Qt::Key_F3)
        return EditingCommand::FindNext;
    if (held == Qt::ShiftModifier && key == Qt::Key_F3)
        return EditingCommand::FindPrevious;
    // Any other key is not an editing command here, and that includes Ctrl+F with Alt held.
    return std::nullopt;
}

} // namespace vellora
