/*
 * Builds, on first use, the list of every user command's definition that CommandRegistry is
 * constructed from. Each entry gives the id from command_ids, the default text, and the texts of
 * menus that show it differently, keyed by menu_names. A fourth value of true marks a checkable
 * option; entries without it are plain commands. The editor's commands from EditingCommands are
 * slotted in before the closing application commands, and the finished list is returned by
 * reference.
 */
#include "core/commands/CommandTable.h"

#include "core/editing/EditingCommands.h"

namespace vellora {

const QList<CommandDefinition> &commandTable()
{
    using namespace command_ids;
    // A function-local static filled by a lambda: it is built on the first call, shared by every
    // later call, and initialised only once even if called from several threads.
    static const QList<CommandDefinition> table = [] {
    // The order here is menu order and becomes the registry's id order. The last three entries
    // must stay the application commands. The loop after this list inserts at size() - 3, which
    // after each insertion is again just before them: with N entries, the first editor command
    // lands at N-3 and the second at N-2, so they keep the order of EditingCommands::all(). Only
    // WordWrap among them is marked checkable.
    QList<CommandDefinition> made = {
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

        {ListAddFiles, QStringLiteral("添加文件"), {}},
        {ListDelete, QStringLiteral("删除"), {}},
        {ListDeleteWithFile, QStringLiteral("删除（包括文件）"), {}},
        {ListDeleteCategory, QStringLiteral("删除分类"), {}},
        {ListClear, QStringLiteral("清空列表"), {}},
        {ListRemoveMissing, QStringLiteral("删除所有无效文件"), {}},
        {ListAddFolderCategory, QStringLiteral("新增本地目录分类"), {}},
        {ListAddCategory, QStringLiteral("新增分类"), {}},
        {ListRenameCategory, QStringLiteral("修改分类名称"), {}},
        {ListOpenInEditor, QStringLiteral("用记事本单独打开文件"), {}},
        {ListShowInFolder, QStringLiteral("打开文件所在目录"), {}},
        {ListLoad, QStringLiteral("载入文件"), {}},
        {ListLoadAndRead, QStringLiteral("载入文件并朗读"), {}},
        {ListSingleClickLoads, QStringLiteral("允许单击载入选中文件"), {}, true},
        {ListRefreshFolder, QStringLiteral("刷新-重新载入目录下的所有文件"), {}},
        {ListNextArticle, QStringLiteral("朗读列表下一篇"), {}},
        {ListPreviousArticle, QStringLiteral("朗读列表上一篇"), {}},
        {OrderManual, QStringLiteral("手动调节"), {}, true},
        {OrderSequential, QStringLiteral("按顺序朗读"), {}, true},
        {OrderRepeatDocument, QStringLiteral("单篇循环朗读"), {}, true},
        {OrderRepeatList, QStringLiteral("列表循环朗读"), {}, true},
        {FileReopenUnfinished, QStringLiteral("自动打开上次未读完的文件"), {}, true},

        {SoundFileCurrent, QStringLiteral("将当前内容转成声音文件"), {}},
        {SoundFileBatch, QStringLiteral("批量生成声音文件"), {{menu_names::File, QStringLiteral("批量生成声音文件...")}}},

        {MusicInsert, QStringLiteral("插入音乐..."), {}},
        {MusicBackground, QStringLiteral("背景音乐设置"), {}},
        {RecordingWindow, QStringLiteral("同步录音设置"), {}},

        {ReadingPreviousSentence, QStringLiteral("上一句"), {}},
        {ReadingNextSentence, QStringLiteral("下一句"), {}},
        {ReadingRewind, QStringLiteral("快退"), {}},
        {ReadingForward, QStringLiteral("快进"), {}},
        {VoiceSlower, QStringLiteral("减慢语速"), {}},
        {VoiceFaster, QStringLiteral("加快语速"), {}},
        {VoiceLouder, QStringLiteral("增大音量"), {}},
        {VoiceQuieter, QStringLiteral("减小音量"), {}},
        {SubtitleDesktop, QStringLiteral("打开/关闭 显示桌面字幕"), {}, true},
        {SubtitleFullScreen, QStringLiteral("打开/关闭 全屏显示字幕"),
         {{menu_names::Editor, QStringLiteral("打开/关闭 全屏显示阅读")}}, true},
        {SelectionRead, QStringLiteral("朗读选中文本"), {}},
        {SelectionCollect, QStringLiteral("收集选中文本"), {}},
        {SelectionSaveCollected, QStringLiteral("保存收集到的文本"), {}},

        {BookmarksOpen, QStringLiteral("书签...添加/打开"), {{menu_names::Editor, QStringLiteral("添加到书签")}}},

        {AppToggleWindow, QStringLiteral("显示/隐藏主程序窗口"), {}},
        {AppRestart, QStringLiteral("退出重启"), {}},
        {AppExit, QStringLiteral("退出"), {}},
    };
    // The editor's commands, in the order of their menu.
    for (const EditingCommand command : EditingCommands::all())
        made.insert(made.size() - 3, {EditingCommands::commandId(command), EditingCommands::caption(command), {},
                                      command == EditingCommand::WordWrap});
    // Duplicate ids are not checked here; the registry keeps the first one and warns.
    return made;
    }();
    // Returned by reference to the static, which lives until the program exits.
    return table;
}

} // namespace vellora
