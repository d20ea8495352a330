#pragma once

#include <QString>
#include <QUrl>

namespace vellora {

// The web searches and translations of the floating icon's panel and the editor's menu
// "搜索翻译": the services' own public pages, the text passed as a query component.
enum class WebSearch { Baidu, Google, Taobao, GoogleTranslate, YoudaoTranslate };

class SearchLinks {
public:
    // The page that searches or translates text; the service's start page when text is
    // empty.
    static QUrl urlFor(WebSearch service, const QString &text);
    // text percent-encoded as a query component (UTF-8; only A–Z a–z 0–9 - . _ ~ stay).
    static QByteArray encodeQuery(const QString &text);
    // "打开选中网址": the selected text as a web address ("http://" added when it has
    // no scheme). Invalid for anything but an http or https address with a host, so
    // that a selection never opens a local file or starts a program.
    static QUrl addressFromSelection(const QString &text);
};

} // namespace vellora
