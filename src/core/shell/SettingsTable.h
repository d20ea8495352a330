#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace vellora {

enum class SettingKind {
    Flag,        // "真" is true, anything else false
    LenientFlag, // anything but "假" is true ("允许滚屏", "换行")
    Integer,     // converted once at load time, truncated
    Real,        // kept as text with its fraction
    Colour,      // Windows colour value 0x00BBGGRR in decimal; an integer
    Text,
};

// Every key of ini.ini, in the order of reading: X(name, key text, kind, load-time
// default). The one list both the table and the typed keys below are made from.
// clang-format off
#define VELLORA_SETTINGS(X) \
    /* Shell, window and layout */ \
    X(MainWindowVisible,         "程序主界面可视",             Flag,        "真") \
    X(AlwaysOnTop,               "窗口总在最前",               Flag,        "假") \
    X(PageSwitchStyle,           "切换子夹为",                 Text,        "菜单模式") \
    X(SelectedPage,              "切换现行子夹选中",           Integer,     "0") \
    X(WindowWidth,               "初始窗口宽",                 Integer,     "") \
    X(WindowHeight,              "初始窗口高",                 Integer,     "") \
    X(WindowLeft,                "初始窗口左边",               Integer,     "") \
    X(WindowTop,                 "初始窗口顶边",               Integer,     "") \
    X(ShowVoicePanel,            "显示语音设置项",             Flag,        "真") \
    X(ShowReadingList,           "打开朗读列表",               Flag,        "真") \
    X(ReadingListWidth,          "记录中的列表宽度",           Integer,     "") \
    X(SkinName,                  "皮肤名称",                   Text,        "abc") \
    X(FirstRunNoticeShown,       "载入菜鸟须知",               Flag,        "假") \
    /* Reading engine */ \
    X(IncludeTailSymbol,         "朗读时包含尾部符号",         Flag,        "真") \
    X(AllowLineBreak,            "a允许换行符",                Flag,        "假") \
    X(ReadingMode,               "朗读模式",                   Integer,     "0") \
    X(ReadRepeatCount,           "朗读次",                     Integer,     "1") \
    X(SentenceRepeatCount,       "单句朗读次",                 Integer,     "1") \
    X(FromCaretRepeatCount,      "从光标位置开始朗读次",       Integer,     "1") \
    X(SelectionRepeatCount,      "只朗读选中文本次",           Integer,     "1") \
    X(AllowScrolling,            "允许滚屏",                   LenientFlag, "真") \
    X(CentreReadText,            "被朗读文本自动居中位置显示", Text,        "自") \
    X(ScrollLines,               "滚动行数",                   Integer,     "2") \
    X(DoubleClickReadsFromCaret, "双击内容从光标处开始朗读",   Flag,        "真") \
    X(Volume,                    "音量",                       Integer,     "100") \
    X(Rate,                      "语速",                       Integer,     "0") \
    X(Voice,                     "音库",                       Integer,     "0") \
    /* Mixed-language, number and role reading */ \
    X(MixedLanguageReading,      "开启中英文混读",             Flag,        "假") \
    X(SecondVoiceReadsEnglish,   "后台语音设为读英文",         Flag,        "真") \
    X(SecondVoiceReadsChinese,   "后台语音设为读中文",         Flag,        "假") \
    X(SecondVoice,               "后台语音库",                 Integer,     "0") \
    X(SecondVolume,              "后台音量",                   Integer,     "100") \
    X(SecondRate,                "后台语速",                   Integer,     "0") \
    X(LongNumbersAsDigits,       "长于x的数字读成序号",        Flag,        "") \
    X(LongNumberLength,          "长于x的数字",                Integer,     "4") \
    X(NumbersInEnglish,          "数字读成英文",               Flag,        "") \
    X(PrepareMandarinText,       "朗读时规范数字和多音字",     Flag,        "真") \
    X(RoleCount,                 "角色数量",                   Integer,     "6") \
    X(CtrlEntersRoleName,        "Ctrl键输入角色名称",         Flag,        "") \
    X(RoleRate,                  "角色语速",                   Integer,     "") \
    X(RoleVolume,                "角色音量",                   Integer,     "") \
    X(RoleVoice,                 "角色音库",                   Integer,     "") \
    X(AutoSaveRoleVoices,        "自动保存角色语音库信息",     Flag,        "真") \
    /* Documents and editor */ \
    X(OpenFolder,                "初始目录",                   Text,        "") \
    X(WrapLines,                 "换行",                       LenientFlag, "真") \
    X(EditorFontName,            "编辑器字体名称",             Text,        "宋体") \
    X(EditorFontSize,            "编辑器字体大小",             Integer,     "12") \
    X(EditorFontStyle,           "编辑器字体字形",             Flag,        "") \
    X(EditorTextColour,          "编辑器文本颜色",             Colour,      "0") \
    X(EditorBackgroundColour,    "编辑器背景颜色",             Colour,      "16777215") \
    X(EditorHighlightColour,     "编辑器高亮文本",             Colour,      "16711680") \
    X(WordHighlight,             "逐词高亮",                   Flag,        "假") \
    X(ReadingOrder,              "顺序朗读为",                 Text,        "手动调节") \
    X(ReadingListCategoryCount,  "a朗读列表分类列表数",        Integer,     "0") \
    X(SingleClickLoadsFile,      "a允许单击载入文件",          Flag,        "假") \
    X(ReopenUnfinishedFile,      "打开上次未读完的文件",       Flag,        "真") \
    X(UnfinishedFileIndex,       "a打开上次未读完文件为",      Integer,     "-1") \
    /* Sound files */ \
    X(SoundFileFolder,           "生成声音初始目录",           Text,        "") \
    X(SoundFilePieceSize,        "生成声音单段大小",           Integer,     "200") \
    X(CompatibleSoundFiles,      "兼容方式生成声音",           Flag,        "假") \
    X(WriteLrcFile,              "a同时生成lrc文件",           Flag,        "假") \
    X(PlayDoneSound,             "播放提示音",                 Flag,        "真") \
    X(OpenOutputFolder,          "打开所在目录",               Flag,        "假") \
    X(PowerOffWhenDone,          "自动关机",                   Flag,        "假") \
    X(Mp3Size,                   "mp3大小",                    Integer,     "1") \
    X(Mp3Bitrate,                "编码率",                     Text,        "+b#120#++resample#16") \
    X(Mp3CustomBitrate,          "自义定编码率",               Text,        "+b#120#++resample#16") \
    /* Music and recording */ \
    X(InsertFolder,              "插入初始目录",               Text,        "") \
    X(InsertVolume,              "插入音量",                   Integer,     "30") \
    X(BackgroundFolder,          "背景初始目录",               Text,        "") \
    X(BackgroundMusicRecord,     "背景音乐记者",               Integer,     "") \
    X(BackgroundTrackNumber,     "第几首背景音乐",             Integer,     "") \
    X(MusicLeftChannel,          "音乐左声道",                 Integer,     "30") \
    X(MusicRightChannel,         "音乐右声道",                 Integer,     "30") \
    X(LeftEqualsRight,           "左等于右声道",               Flag,        "真") \
    X(AfterMusicPlayed,          "播放完音乐啊",               Flag,        "") \
    X(AfterInsertedMusicPlayed,  "播放完插入背景音乐啊",       Flag,        "") \
    X(RecordingChannels,         "录音声道",                   Integer,     "1") \
    X(RecordingSampleRate,       "录音采样率",                 Integer,     "2") \
    X(RecordingSampleSize,       "录音采样大小",               Integer,     "1") \
    X(AutoRecord,                "自动录音",                   Flag,        "假") \
    X(SaveAfterAutoRecord,       "自动录音完保存",             Flag,        "假") \
    X(RecordingPieceSize,        "录音声音单段大小",           Integer,     "200") \
    X(RecordingFolder,           "录音初始目录",               Text,        "") \
    /* Automation */ \
    X(CountdownMusic,            "a有倒计提示音乐",            Flag,        "真") \
    X(HalfHourChime,             "半整点报时",                 Flag,        "假") \
    X(HotkeyScope,               "热键范围",                   Text,        "无") \
    X(HotkeyReadsSelection,      "按某键朗读选中文本",         Flag,        "真") \
    X(ReadSelectionHotkey,       "朗读选中文本热键",           Text,        "F1") \
    X(CollectSelection,          "a收集选中文本选择框",        Flag,        "假") \
    X(CollectSelectionHotkey,    "收集选中文本热键",           Text,        "F8") \
    X(SaveCollectedText,         "a保存收集到的文本选择框",    Flag,        "假") \
    X(SaveCollectedTextHotkey,   "保存收集到的文本热键",       Text,        "F9") \
    X(ReadClipboard,             "自动朗读剪贴板内容",         Flag,        "") \
    X(HideClipboardText,         "不显示朗读剪贴板内容",       Flag,        "") \
    X(SaveCapturedText,          "将取屏内容保存成文件",       Flag,        "") \
    /* The default depends on the data directory; LoadSettings supplies it. */ \
    X(CaptureFolder,             "将取屏内容保存到这个文件夹", Text,        "") \
    X(ShowFloatingIcon,          "显示朗读浮标",               Flag,        "真") \
    X(FloatingIconFollowsClick,  "右键朗读图标跟随",           Flag,        "真") \
    X(ExtensionsOpen,            "扩展功能打开",               Flag,        "") \
    /* Text, not integer: an empty value means "default place". */ \
    X(FloatingIconLeft,          "悬浮图标左",                 Text,        "") \
    X(FloatingIconTop,           "悬浮图标顶",                 Text,        "") \
    /* Subtitles */ \
    X(DesktopSubtitles,          "初始桌面字幕",               Flag,        "假") \
    X(HighlightReadSubtitles,    "高亮显示已读字幕",           Flag,        "假") \
    X(SubtitleSpeed,             "字幕速度",                   Real,        "2.5") \
    X(SubtitleColour,            "字幕颜色",                   Text,        "绿色") \
    X(SubtitleFontSize,          "字幕字体大小",               Integer,     "36") \
    X(SubtitleFontName,          "字幕字体名称",               Text,        "黑体") \
    X(SubtitleWholeSentence,     "字幕显示整句",               Flag,        "")
// clang-format on

// A key of ini.ini whose kind is part of its type, so that Settings::get and
// Settings::set give and take the value type of that kind.
template <SettingKind Kind>
struct SettingKey {
    static constexpr SettingKind kind = Kind;
    QStringView text;

    // The key text as a QString over the static literal; nothing is copied.
    QString toString() const { return QString::fromRawData(text.data(), text.size()); }
};

using FlagKey = SettingKey<SettingKind::Flag>;
using LenientFlagKey = SettingKey<SettingKind::LenientFlag>;
using IntegerKey = SettingKey<SettingKind::Integer>;
using RealKey = SettingKey<SettingKind::Real>;
using ColourKey = SettingKey<SettingKind::Colour>;
using TextKey = SettingKey<SettingKind::Text>;

// One typed constant per key: keys::Volume is an IntegerKey for "音量".
namespace keys {
#define VELLORA_SETTING_KEY(name, text, kind, defaultValue) \
    inline constexpr SettingKey<SettingKind::kind> name{QStringView(u"" text)};
VELLORA_SETTINGS(VELLORA_SETTING_KEY)
#undef VELLORA_SETTING_KEY
} // namespace keys

// The earlier key names as text, for code that still uses the string accessors.
namespace setting_keys {
inline const QString MainWindowVisible = keys::MainWindowVisible.toString();
inline const QString AlwaysOnTop = keys::AlwaysOnTop.toString();
inline const QString SelectedPage = keys::SelectedPage.toString();
inline const QString WindowWidth = keys::WindowWidth.toString();
inline const QString WindowHeight = keys::WindowHeight.toString();
inline const QString WindowLeft = keys::WindowLeft.toString();
inline const QString WindowTop = keys::WindowTop.toString();
inline const QString SkinName = keys::SkinName.toString();
inline const QString FirstRunNoticeShown = keys::FirstRunNoticeShown.toString();
inline const QString RoleCount = keys::RoleCount.toString();
inline const QString SubtitleSpeed = keys::SubtitleSpeed.toString();
inline const QString CaptureFolder = keys::CaptureFolder.toString();
} // namespace setting_keys

struct SettingDefinition {
    QString key;
    SettingKind kind;
    QString defaultValue; // as passed to the reader at load time
};

// Every key of ini.ini with its kind and load-time default, in the order of reading.
const QList<SettingDefinition> &settingsTable();
// The definition of a key (exact name), or nullptr for a key not in the table.
const SettingDefinition *findSetting(const QString &key);

} // namespace vellora
