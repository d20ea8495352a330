/*
 * Builds the addresses of the web searches and translations from a fixed table. urlFor looks a
 * service up and puts the encoded text between that service's query prefix and suffix, or returns
 * the start page for empty text. addressFromSelection works the other way and accepts selected
 * text only as an http or https address.
 */
#include "core/capture/SearchLinks.h"

#include <array>

namespace vellora {

namespace {

struct SearchPage {
    WebSearch service;
    const char *startPage;
    // The text's encoded query component follows this.
    const char *queryPrefix;
    // Anything after the text.
    const char *querySuffix;
};

// clang-format off
constexpr std::array<SearchPage, 5> Pages{{
    {WebSearch::Baidu,           "https://www.baidu.com/",       "https://www.baidu.com/s?wd=",                   ""},
    {WebSearch::Google,          "https://www.google.com/",      "https://www.google.com/search?q=",              ""},
    {WebSearch::Taobao,          "https://www.taobao.com/",      "https://s.taobao.com/search?q=",                ""},
    {WebSearch::GoogleTranslate, "https://translate.google.com/", "https://translate.google.com/?sl=auto&tl=zh-CN&text=", "&op=translate"},
    {WebSearch::YoudaoTranslate, "https://fanyi.youdao.com/",    "https://fanyi.youdao.com/translate?i=",         ""},
}};
// clang-format on

const SearchPage &pageOf(WebSearch service)
{
    for (const SearchPage &page : Pages) {
        if (page.service == service)
            return page;
    }
    // Every enum value has an entry, so this line is reached only for a value outside the enum,
    // which then gets the Baidu page.
    return Pages.front();
}

} // namespace

QByteArray SearchLinks::encodeQuery(const QString &text)
{
    return QUrl::toPercentEncoding(text);
}

QUrl SearchLinks::urlFor(WebSearch service, const QString &text)
{
    const SearchPage &page = pageOf(service);
    if (text.isEmpty())
        return QUrl(QString::fromLatin1(page.startPage));
    const QByteArray encoded = QByteArray(page.queryPrefix) + encodeQuery(text) + QByteArray(page.querySuffix);
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

QUrl SearchLinks::addressFromSelection(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Text spread across lines is not an address, so two addresses on two lines give an invalid
    // QUrl.
    if (trimmed.isEmpty() || trimmed.contains(u'\n'))
        return {};
    QUrl url = QUrl::fromUserInput(trimmed);
    const QString scheme = url.scheme();
    // A bare word such as "example" gets "http" from fromUserInput and has a host, so it passes;
    // only a missing host or a different scheme is refused here.
    if ((scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) || url.host().isEmpty())
        return {};
    // fromUserInput takes "a/b" for a local path only when it exists; a written scheme
    // other than http(s) was refused above.
    if (trimmed.contains(QStringLiteral("://")) && !trimmed.startsWith(scheme + QStringLiteral("://"), Qt::CaseInsensitive))
        return {};
    return url;
}

} // namespace vellora
