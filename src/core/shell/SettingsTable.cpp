#include "core/shell/SettingsTable.h"

#include <QHash>

namespace vellora {
namespace {

using K = SettingKind;

QList<SettingDefinition> buildTable()
{
    return {
        // Shell, window and layout
        {QStringLiteral("程序主界面可视"), K::Flag, QStringLiteral("真")},
        {QStringLiteral("窗口总在最前"), K::Flag, QStringLiteral("假")},
        {QStringLiteral("切换子夹为"), K::Text, QStringLiteral("菜单模式")},
        {QStringLiteral("切换现行子夹选中"), K::Integer, QStringLiteral("0")},
        {QStringLiteral("初始窗口宽"), K::Integer, QString()},
        {QStringLiteral("初始窗口高"), K::Integer, QString()},
        {QStringLiteral("初始窗口左边"), K::Integer, QString()},
        {QStringLiteral("初始窗口顶边"), K::Integer, QString()},
        {QStringLiteral("显示语音设置项"), K::Flag, QStringLiteral("真")},
        {QStringLiteral("打开朗读列表"), K::Flag, QStringLiteral("真")},
        {QStringLiteral("记录中的列表宽度"), K::Integer, QString()},
        {QStringLiteral("皮肤名称"), K::Text, QStringLiteral("abc")},
        {QStringLiteral("载入菜鸟须知"), K::Flag, QStringLiteral("假")},
        // Reading engine
        {QStringLiteral("朗读时包含尾部符号"), K::Flag, QStringLiteral("真")},
        {QStringLiteral("a允许换行符"), K::Flag, QStringLiteral("假")},
        {QStringLiteral("朗读模式"), K::Integer, QStringLiteral("0")},
        {QStringLiteral("朗读次"), K::Integer, QStringLiteral("1")},
        {QStringLiteral("单句朗读次"), K::Integer, QStringLiteral("1")},
        {QStringLiteral("从光标位置开始朗读次"), K::Integer, QStringLiteral("1")},
        {QStringLiteral("只朗读选中文本次"), K::Integer, QStringLiteral("1")},
        {QStringLiteral("允许滚屏"), K::LenientFlag, QStringLiteral("真")},
        {QStringLiteral("被朗读文本自动居中位置显示"), K::Text, QStringLiteral("自")},
        {QStringLiteral("滚动行数"), K::Integer, QStringLiteral("2")},
        {QStringLiteral("双击内容从光标处开始朗读"), K::Flag, QStringLiteral("真")},
        {QStringLiteral("音量"), K::Integer, QStringLiteral("100")},
        {QStringLiteral("语速"), K::Integer, QStringLiteral("0")},
        {QStringLiteral("音库"), K::Integer, QStringLiteral("0")},
        // Mixed-language, number and role reading
        {QStringLiteral("开启中英文混读"), K::Flag, QStringLiteral("假")},
        {QStringLiteral("后台语音设为读英文"), K::Flag, QStringLiteral("真")},
        {QStringLiteral("后台语音设为读中文"), K::Flag, QStringLiteral("假")},
        {QStringLiteral("后台语音库"), K::Integer, QStringLiteral("0")},
        {QStringLiteral("后台音量"), K::Integer, QStringLiteral("100")},
        {QStringLiteral("后台语速"), K::Integer, QStringLiteral("0")},
        {QStringLiteral("长于x的数字读成序号"), K::Flag, QString()},
        {QStringLiteral("长于x的数字"), K::Integer, QStringLiteral("4")},
        {QStringLiteral("数字读成英文"), K::Flag, QString()},
        {QStringLiteral("角色数量"), K::Integer, QStringLiteral("6")},
        {QStringLiteral("Ctrl键输入角色名称"), K::Flag, QString()},
        {QStringLiteral("角色语速"), K::Integer, QString()},
        {QStringLiteral("角色音量"), K::Integer, QString()},
        {QStringLiteral("角色音库"), K::Integer, QString()},
        {QStringLiteral("自动保存角色语音库信息"), K::Flag, QStringLiteral("真")},
        // Documents and editor
        {QStringLiteral("初始目录"), K::Text, QString()},
        {QStringLiteral("换行"), K::LenientFlag, QStringLiteral("真")},
        {QStringLiteral("编辑器字体名称"), K::Text, QStringLiteral("宋体")},
        {QStringLiteral("编辑器字体大小"), K::Integer, QStringLiteral("12")},
        {QStringLiteral("编辑器字体字形"), K::Flag, QString()},
        {QStringLiteral("编辑器文本颜色"), K::Colour, QStringLiteral("0")},
        {QStringLiteral("编辑器背景颜色"), K::Colour, QStringLiteral("16777215")},
        {QStringLiteral("编辑器高亮文本"), K::Colour, QStringLiteral("16711680")},
        {QStringLiteral("顺序朗读为"), K::Text, QStringLiteral("手动调节")},
        {QStringLiteral("a朗读列表分类列表数"), K::Integer, QStringLiteral("0")},
        {QStringLiteral("a允许单击载入文件"), K::Flag, QStringLiteral("假")},
        {QStringLiteral("打开上次未读完的文件"), K::Flag, QStringLiteral("真")},
        {QStringLiteral("a打开上次未读完文件为"), K::Integer, QStringLiteral("-1")},
        // Sound files
        {QStringLiteral("生成声音初始目录"), K::Text, QString()},
        {QStringLiteral("生成声音单段大小"), K::Integer, QStringLiteral("200")},
        {QStringLiteral("兼容方式生成声音"), K::Flag, QStringLiteral("假")},
        {QStringLiteral("a同时生成lrc文件"), K::Flag, QStringLiteral("假")},
        {QStringLiteral("播放提示音"), K::Flag, QStringLiteral("真")},
        {QStringLiteral("打开所在目录"), K::Flag, QStringLiteral("假")},
        {QStringLiteral("自动关机"), K::Flag, QStringLiteral("假")},
        {QStringLiteral("mp3大小"), K::Integer, QStringLiteral("1")},
        {QStringLiteral("编码率"), K::Text, QStringLiteral("+b#120#++resample#16")},
        {QStringLiteral("自义定编码率"), K::Text, QStringLiteral("+b#120#++resample#16")},
        // Music and recording
        {QStringLiteral("插入初始目录"), K::Text, QString()},
        {QStringLiteral("插入音量"), K::Integer, QStringLiteral("30")},
        {QStringLiteral("背景初始目录"), K::Text, QString()},
        {QStringLiteral("背景音乐记者"), K::Integer, QString()},
        {QStringLiteral("第几首背景音乐"), K::Integer, QString()},
        {QStringLiteral("音乐左声道"), K::Integer, QStringLiteral("30")},
        {QStringLiteral("音乐右声道"), K::Integer, QStringLiteral("30")},
        {QStringLiteral("左等于右声道"), K::Flag, QStringLiteral("真")},
        {QStringLiteral("播放完音乐啊"), K::Flag, QString()},
        {QStringLiteral("播放完插入背景音乐啊"), K::Flag, QString()},
        {QStringLiteral("录音声道"), K::Integer, QStringLiteral("1")},
        {QStringLiteral("录音采样率"), K::Integer, QStringLiteral("2")},
        {QStringLiteral("录音采样大小"), K::Integer, QStringLiteral("1")},
        {QStringLiteral("自动录音"), K::Flag, QStringLiteral("假")},
        {QStringLiteral("自动录音完保存"), K::Flag, QStringLiteral("假")},
        {QStringLiteral("录音声音单段大小"), K::Integer, QStringLiteral("200")},
        {QStringLiteral("录音初始目录"), K::Text, QString()},
        // Automation
        {QStringLiteral("a有倒计提示音乐"), K::Flag, QStringLiteral("真")},
        {QStringLiteral("半整点报时"), K::Flag, QStringLiteral("假")},
        {QStringLiteral("热键范围"), K::Text, QStringLiteral("无")},
        {QStringLiteral("按某键朗读选中文本"), K::Flag, QStringLiteral("真")},
        {QStringLiteral("朗读选中文本热键"), K::Text, QStringLiteral("F1")},
        {QStringLiteral("a收集选中文本选择框"), K::Flag, QStringLiteral("假")},
        {QStringLiteral("收集选中文本热键"), K::Text, QStringLiteral("F8")},
        {QStringLiteral("a保存收集到的文本选择框"), K::Flag, QStringLiteral("假")},
        {QStringLiteral("保存收集到的文本热键"), K::Text, QStringLiteral("F9")},
        {QStringLiteral("自动朗读剪贴板内容"), K::Flag, QString()},
        {QStringLiteral("不显示朗读剪贴板内容"), K::Flag, QString()},
        {QStringLiteral("将取屏内容保存成文件"), K::Flag, QString()},
        // The default depends on the data directory; LoadSettings supplies it.
        {QStringLiteral("将取屏内容保存到这个文件夹"), K::Text, QString()},
        {QStringLiteral("显示朗读浮标"), K::Flag, QStringLiteral("真")},
        {QStringLiteral("右键朗读图标跟随"), K::Flag, QStringLiteral("真")},
        {QStringLiteral("扩展功能打开"), K::Flag, QString()},
        // Text, not integer: an empty value means "default place".
        {QStringLiteral("悬浮图标左"), K::Text, QString()},
        {QStringLiteral("悬浮图标顶"), K::Text, QString()},
        // Subtitles
        {QStringLiteral("初始桌面字幕"), K::Flag, QStringLiteral("假")},
        {QStringLiteral("高亮显示已读字幕"), K::Flag, QStringLiteral("假")},
        {QStringLiteral("字幕速度"), K::Real, QStringLiteral("2.5")},
        {QStringLiteral("字幕颜色"), K::Text, QStringLiteral("绿色")},
        {QStringLiteral("字幕字体大小"), K::Integer, QStringLiteral("36")},
        {QStringLiteral("字幕字体名称"), K::Text, QStringLiteral("黑体")},
        {QStringLiteral("字幕显示整句"), K::Flag, QString()},
    };
}

} // namespace

const QList<SettingDefinition> &settingsTable()
{
    static const QList<SettingDefinition> table = buildTable();
    return table;
}

const SettingDefinition *findSetting(const QString &key)
{
    static const QHash<QString, qsizetype> index = [] {
        QHash<QString, qsizetype> map;
        const auto &table = settingsTable();
        for (qsizetype i = 0; i < table.size(); ++i)
            map.insert(table[i].key, i);
        return map;
    }();
    const auto it = index.constFind(key);
    return it == index.constEnd() ? nullptr : &settingsTable()[*it];
}

} // namespace vellora
