#pragma once

#include <QList>
#include <QString>

namespace vellora {

enum class SettingKind {
    Flag,        // "真" is true, anything else false
    LenientFlag, // anything but "假" is true ("允许滚屏", "换行")
    Integer,     // converted once at load time, truncated
    Real,        // kept as text with its fraction
    Colour,      // Windows colour value 0x00BBGGRR in decimal; an integer
    Text,
};

struct SettingDefinition {
    QString key;
    SettingKind kind;
    QString defaultValue; // as passed to the reader at load time
};

namespace setting_keys {
// Keys the shell itself reads or writes by name.
inline const QString MainWindowVisible = QStringLiteral("程序主界面可视");
inline const QString AlwaysOnTop = QStringLiteral("窗口总在最前");
inline const QString SelectedPage = QStringLiteral("切换现行子夹选中");
inline const QString WindowWidth = QStringLiteral("初始窗口宽");
inline const QString WindowHeight = QStringLiteral("初始窗口高");
inline const QString WindowLeft = QStringLiteral("初始窗口左边");
inline const QString WindowTop = QStringLiteral("初始窗口顶边");
inline const QString SkinName = QStringLiteral("皮肤名称");
inline const QString FirstRunNoticeShown = QStringLiteral("载入菜鸟须知");
inline const QString RoleCount = QStringLiteral("角色数量");
inline const QString SubtitleSpeed = QStringLiteral("字幕速度");
inline const QString CaptureFolder = QStringLiteral("将取屏内容保存到这个文件夹");
} // namespace setting_keys

// Every key of ini.ini with its kind and load-time default, in the order of reading.
const QList<SettingDefinition> &settingsTable();
// The definition of a key (exact name), or nullptr for a key not in the table.
const SettingDefinition *findSetting(const QString &key);

} // namespace vellora
