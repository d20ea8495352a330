#include "core/commands/CommandTable.h"

namespace vellora {

const QList<CommandDefinition> &commandTable()
{
    using namespace command_ids;
    static const QList<CommandDefinition> table = {
        {ReadingStart, QStringLiteral("朗读"), {{menu_names::Tray, QStringLiteral("开始朗读")}}},
        {ReadingPause, QStringLiteral("暂停/继续"), {{menu_names::Tray, QStringLiteral("暂停/继续朗读")}}},
        {ReadingStop, QStringLiteral("停止"), {{menu_names::Tray, QStringLiteral("停止朗读")}}},
        {ReadingPauseAlways, QStringLiteral("暂停/恢复 朗读"), {}},
        {ReadingStopAlways, QStringLiteral("停止朗读"), {}},
        {ReadingFromCursor, QStringLiteral("从光标处开始朗读"), {}},
        {ReadingSelectionOnly, QStringLiteral("只朗读选中文本"), {}},
        {ReadingPasteAndRead, QStringLiteral("粘贴并朗读"), {}},
        {ReadingJumpToPosition, QStringLiteral("跳到当前朗读位置"), {}},
        {ReadingDoubleClickFromCursor, QStringLiteral("允许双击内容处-从光标处开始朗读"), {}, true},

        {FileNew, QStringLiteral("新建"), {}},
        {FileOpen, QStringLiteral("打开..."), {}},
        {FileClose, QStringLiteral("关闭当前文件"), {}},
        {FileSave, QStringLiteral("保存"), {}},
        {FileSaveAs, QStringLiteral("另存为..."), {}},
        {FileImport, QStringLiteral("导入外部文本"), {}},
        {FileImportAndRead, QStringLiteral("导入外部文本并朗读"), {}},

        {AppToggleWindow, QStringLiteral("显示/隐藏主程序窗口"), {}},
        {AppRestart, QStringLiteral("退出重启"), {}},
        {AppExit, QStringLiteral("退出"), {}},
    };
    return table;
}

} // namespace vellora
