#pragma once

#include "core/capture/SearchLinks.h"

#include <QList>
#include <QString>

#include <optional>

namespace vellora {

// The floating icon's texts and its extended panel: what each button does, the status
// line's text while the pointer is over it, and the caption of its right-click item.
struct FloatingIconButton {
    enum class Action { Search, Return };
    Action action;
    std::optional<WebSearch> search; // for Action::Search
    QString caption;
    QString pointingText;
    QString rightClickCaption; // empty: the right click opens no menu
};

namespace floating_icon {

inline const QString WindowPointingText =
    QStringLiteral("按住可以移动，窗口悬浮图标！双击：显示/隐藏 Vellora主窗口！");
inline const QString ReadButtonPointingText = QStringLiteral(
    "单击：添加选中文本到Vellora并朗读（如果在朗读时没有选中任何文本，单击相当于 暂停/恢复 朗读！）");
inline const QString PanelButtonPointingText = QStringLiteral("单击：打开扩展功能！");
inline const QString PadReadPointingText =
    QStringLiteral("单击：添加选中的文本到Vellora并朗读! 右击：添加选中的文本到Vellora等待朗读!");
inline const QString PadCollectPointingText = QStringLiteral("单击：添加选中的文本到Vellora等待朗读!");

// The panel buttons in order: three right of the read button, the rest in the row below.
// There is no home-page button: the program has no web pages of its own to open.
const QList<FloatingIconButton> &panelButtons();

} // namespace floating_icon

} // namespace vellora
