/*
 * Holds the fixed list of the floating icon panel's buttons: five web searches and translations in
 * panel order, then the return button, which has no service and no right-click caption.
 */
#include "core/capture/FloatingIconPanel.h"

namespace vellora::floating_icon {

const QList<FloatingIconButton> &panelButtons()
{
    using Action = FloatingIconButton::Action;
    // Built once on the first call and returned by reference, so every caller shares the same
    // list.
    static const QList<FloatingIconButton> buttons{
        {Action::Search, WebSearch::Baidu, QStringLiteral("百度"), QStringLiteral("单击：百度搜索选中文本！"),
         QStringLiteral("粘贴并搜索")},
        {Action::Search, WebSearch::Google, QStringLiteral("谷歌"), QStringLiteral("单击：谷歌搜索选中文本！"),
         QStringLiteral("粘贴并搜索")},
        {Action::Search, WebSearch::Taobao, QStringLiteral("淘宝"), QStringLiteral("单击：淘宝搜索选中文本！"),
         QStringLiteral("粘贴并搜索")},
        {Action::Search, WebSearch::GoogleTranslate, QStringLiteral("谷歌翻译"),
         QStringLiteral("单击：谷歌翻译选中文本或网址！"), QStringLiteral("粘贴并翻译")},
        {Action::Search, WebSearch::YoudaoTranslate, QStringLiteral("有道翻译"),
         QStringLiteral("单击：有道翻译选中文本！"), QStringLiteral("粘贴并翻译")},
        {Action::Return, std::nullopt, QStringLiteral("返回"),
         QStringLiteral("单击：返回！右击：有[ * ]号时清空已有搜索文本"), QString()},
    };
    return buttons;
}

} // namespace vellora::floating_icon
