/*
 * Defines the fixed lists of the twenty reading hotkeys and the three single hotkeys, lookups into
 * them by id and by name, and the reading and writing of rj.ini. Each HotkeyAction ties an id to a
 * script name, a command id, a box label, a default box text, a limit and its status texts.
 * Lookups search the table first and then the singles. They return pointers into the
 * function-local static lists, which stay valid for the rest of the program. rj.ini holds one box
 * text per line, encoded with GbkCodec and written through AtomicFileWriter.
 */
#include "core/hotkeys/HotkeyTable.h"

#include "core/commands/CommandTable.h"
#include "core/common/GbkCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vellora {

namespace {
// Joined to the data folder by path().
const QString FileName = QStringLiteral("rj.ini");
// Used both to end each written line and to split on load, so lines separated by a bare line feed
// are not split apart.
const QString LineEnd = QStringLiteral("\r\n");
} // namespace

const QList<HotkeyAction> &hotkeyTable()
{
    using namespace command_ids;
    using L = HotkeyLimit;
    using S = HotkeyStatus;
    // The position in this list must equal id minus one, because the registrar registers box i
    // under id i+1 and hotkeyAction finds the action by that id. Default texts use the box format,
    // a prefix, a space and a key name: "Ctrl+ ←" parses to Ctrl with key Left.
    static const QList<HotkeyAction> table = {
        {1, QStringLiteral("start"), ReadingStart, QStringLiteral("开始朗读："), QStringLiteral("Alt+ Z"), L::Always,
         S::Fixed, QStringLiteral("热键操作：开始朗读"), {}},
        {2, QStringLiteral("pause"), ReadingPause, QStringLiteral("暂停/继续："), QStringLiteral("Alt+ X"),
         L::WhileReading, S::Fixed, QStringLiteral("热键操作：暂停/恢复朗读"), {}},
        {3, QStringLiteral("stop"), ReadingStop, QStringLiteral("停止朗读："), QStringLiteral("Alt+ C"), L::WhileReading,
         S::Fixed, QStringLiteral("热键操作：停止朗读"), {}},
        {4, QStringLiteral("previous-sentence"), ReadingPreviousSentence, QStringLiteral("上一句："),
         QStringLiteral("Alt+ A"), L::Always, S::IfStopped, QStringLiteral("热键操作：朗读上一句!"),
         QStringLiteral("热键操作：朗读上一句，且朗读已经被停止!")},
        {5, QStringLiteral("next-sentence"), ReadingNextSentence, QStringLiteral("下一句："), QStringLiteral("Alt+ S"),
         L::Always, S::IfStopped, QStringLiteral("热键操作：朗读下一句!"),
         QStringLiteral("热键操作：朗读下一句，且朗读已经被停止!")},
        {6, QStringLiteral("rewind"), ReadingRewind, QStringLiteral("快退："), QStringLiteral("Ctrl+ -"), L::Always,
         S::IfStopped, QStringLiteral("热键操作：快退!"), QStringLiteral("热键操作：快退!且朗读已经被停止!")},
        {7, QStringLiteral("forward"), ReadingForward, QStringLiteral("快进："), QStringLiteral("Ctrl+ ="), L::Always,
         S::IfStopped, QStringLiteral("热键操作：快进!"), QStringLiteral("热键操作：快进!且朗读已经被停止!")},
        {8, QStringLiteral("previous-article"), ListPreviousArticle, QStringLiteral("上一篇："),
         QStringLiteral("Shift+ -"), L::Always, S::None, {}, {}},
        {9, QStringLiteral("next-article"), ListNextArticle, QStringLiteral("下一篇："), QStringLiteral("Shift+ ="),
         L::Always, S::None, {}, {}},
        {10, QStringLiteral("slower"), VoiceSlower, QStringLiteral("减慢语速："), QStringLiteral("Ctrl+ ←"),
         L::NormalReading, S::RateLabel, QStringLiteral("热键操作：减慢语速,当前语速为："), {}},
        {11, QStringLiteral("faster"), VoiceFaster, QStringLiteral("加快语速："), QStringLiteral("Ctrl+ →"),
         L::NormalReading, S::RateLabel, QStringLiteral("热键操作：加快语速,当前语速为："), {}},
        {12, QStringLiteral("louder"), VoiceLouder, QStringLiteral("增大音量："), QStringLiteral("Ctrl+ ↑"),
         L::NormalReading, S::VolumeLabel, QStringLiteral("热键操作：增大音量,当前音量为："), {}},
        {13, QStringLiteral("quieter"), VoiceQuieter, QStringLiteral("减小音量："), QStringLiteral("Ctrl+ ↓"),
         L::NormalReading, S::VolumeLabel, QStringLiteral("热键操作：减小音量,当前音量为："), {}},
        {14, QStringLiteral("music-insert"), MusicInsert, QStringLiteral("插入音乐设置："), QStringLiteral("Alt+ Q"),
         L::FirstTabs, S::Fixed, QStringLiteral("热键操作：打开/关闭 插入音乐设置选项！"), {}},
        {15, QStringLiteral("music-background"), MusicBackground, QStringLiteral("设置背景音乐："),
         QStringLiteral("Alt+ W"), L::Always, S::Fixed, QStringLiteral("热键操作：打开/关闭 通用背景音乐设置选项！"), {}},
        {16, QStringLiteral("recording"), RecordingWindow, QStringLiteral("设置录音选项："), QStringLiteral("Alt+ E"),
         L::Always, S::Fixed, QStringLiteral("热键操作：打开/关闭 录音设置选项！"), {}},
        {17, QStringLiteral("sound-file"), SoundFileCurrent, QStringLiteral("文本转声音："), QStringLiteral("Alt+ D"),
         L::Always, S::Fixed, QStringLiteral("热键操作：将文本转声音！"), {}},
        {18, QStringLiteral("batch-sound-files"), SoundFileBatch, QStringLiteral("批量文本转声音："),
         QStringLiteral("Alt+ F"), L::NormalReading, S::Fixed, QStringLiteral("热键操作：打开批量文本转声音设置！"), {}},
        {19, QStringLiteral("desktop-subtitle"), SubtitleDesktop, QStringLiteral("桌面显示字幕："),
         QStringLiteral("Alt+ V"), L::Always, S::Fixed, QStringLiteral("热键操作：打开/关闭 桌面字幕"), {}},
        {20, QStringLiteral("fullscreen-subtitle"), SubtitleFullScreen, QStringLiteral("全屏显示字幕："),
         QStringLiteral("F11"), L::Always, S::FirstTabs, QStringLiteral("热键操作：打开/关闭 全屏显示字幕"), {}},
    };
    return table;
}

const QList<HotkeyAction> &singleHotkeys()
{
    using namespace command_ids;
    // Their ids come from hotkey_ids, not from their position. defaultHotkeyTexts reads only the
    // twenty, so these defaultText values do not reach rj.ini.
    static const QList<HotkeyAction> singles = {
        {hotkey_ids::ReadSelection, QStringLiteral("read-selection"), SelectionRead, QStringLiteral("按："),
         QStringLiteral("F1"), HotkeyLimit::Always, HotkeyStatus::None, {}, {}},
        {hotkey_ids::CollectSelection, QStringLiteral("collect-selection"), SelectionCollect,
         QStringLiteral("收集选中文本热键："), QStringLiteral("F8"), HotkeyLimit::Always, HotkeyStatus::None, {}, {}},
        {hotkey_ids::SaveCollected, QStringLiteral("save-collected"), SelectionSaveCollected,
         QStringLiteral("保存收集到的文本热键："), QStringLiteral("F9"), HotkeyLimit::Always, HotkeyStatus::None, {},
         {}},
    };
    return singles;
}

const HotkeyAction *hotkeyAction(int id)
{
    // A linear search over the 23 entries. Because both lists are const statics, the returned
    // pointer stays valid.
    for (const QList<HotkeyAction> *list : {&hotkeyTable(), &singleHotkeys()})
        for (const HotkeyAction &action : *list)
            if (action.id == id)
                return &action;
    return nullptr;
}

const HotkeyAction *hotkeyActionNamed(const QString &name)
{
    // Names are compared exactly, case included, and the first match wins, the table before the
    // singles.
    for (const QList<HotkeyAction> *list : {&hotkeyTable(), &singleHotkeys()})
        for (const HotkeyAction &action : *list)
            if (action.name == name)
                return &action;
    return nullptr;
}

QList<HotkeyActionName> hotkeyActionNames()
{
    QList<HotkeyActionName> names;
    // Same order as the lookups: the twenty in table order, then the three singles.
    for (const QList<HotkeyAction> *list : {&hotkeyTable(), &singleHotkeys()})
        for (const HotkeyAction &action : *list)
            names.append({action.name, action.commandId});
    return names;
}

QStringList defaultHotkeyTexts()
{
    QStringList texts;
    // One entry per table row, so index i is the default for box i.
    for (const HotkeyAction &action : hotkeyTable())
        texts.append(action.defaultText);
    return texts;
}

QString HotkeyTableFile::path(const QString &dataDir)
{
    return QDir(dataDir).filePath(FileName);
}

QByteArray HotkeyTableFile::bytes(const QStringList &texts)
{
    QString text;
    // Every line, the last one included, gets CR LF. For example, ["Alt+ Z", "Alt+ X"] becomes
    // "Alt+ Z\r\nAlt+ X\r\n", and splitting that on load gives ["Alt+ Z", "Alt+ X", ""].
    for (const QString &line : texts)
        text += line + LineEnd;
    return GbkCodec::encode(text);
}

QStringList HotkeyTableFile::load(const QString &dataDir)
{
    const QString file = path(dataDir);
    // A missing file is created with the defaults before it is read, so the first start leaves an
    // rj.ini behind.
    if (!QFileInfo::exists(file)) {
        // On a first start the data folder may not exist yet; if creating it fails, the save below
        // fails too.
        QDir().mkpath(dataDir);
        // Should this fail, the defaults below still hold for this session.
        (void)save(dataDir, defaultHotkeyTexts());
    }
    QFile in(file);
    // If the file cannot be opened, which includes a failed write above, the defaults are returned
    // and the file is left alone.
    if (!in.open(QIODevice::ReadOnly))
        return defaultHotkeyTexts();
    const QStringList lines = GbkCodec::decode(in.readAll()).split(LineEnd);
    QStringList texts;
    // Exactly twenty texts come back: lines beyond twenty, such as the empty piece after the final
    // CR LF, are dropped, and missing lines become empty texts that parse to no hotkey.
    for (int i = 0; i < hotkey_ids::TableCount; ++i)
        texts.append(i < lines.size() ? lines.at(i) : QString());
    return texts;
}

FileWriteResult HotkeyTableFile::save(const QString &dataDir, const QStringList &texts)
{
    // The whole file is encoded first and handed to AtomicFileWriter in one piece. The overload
    // below routes the same write through the given DiskOperations.
    return AtomicFileWriter::writeFile(path(dataDir), {bytes(texts)});
}

FileWriteResult HotkeyTableFile::save(const QString &dataDir, const QStringList &texts, DiskOperations &disk)
{
    return AtomicFileWriter::writeFile(path(dataDir), {bytes(texts)}, disk);
}

} // namespace vellora
