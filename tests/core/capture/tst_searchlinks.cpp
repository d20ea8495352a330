/*
 * Tests SearchLinks in three ways. encodeQuery percent-encodes text for use as a query value.
 * urlFor builds each WebSearch service's address from a text. addressFromSelection turns a
 * selection into a web address or refuses it. For each service, the made URL is compared byte for
 * byte and also decoded back to the original text.
 */
#include "core/capture/SearchLinks.h"

#include <QtTest>

using namespace vellora;

// This lets WebSearch be used as a data column and fetched with QFETCH.
Q_DECLARE_METATYPE(WebSearch)

class SearchLinksTest : public QObject {
    Q_OBJECT
private slots:
    void encoding_data();
    void encoding();
    void urls_data();
    void urls();
    void selectedAddress_data();
    void selectedAddress();
};

void SearchLinksTest::encoding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("encoded");
    QTest::newRow("space") << u"a b"_qs << QByteArray("a%20b");
    // Characters that would end or split a query value are encoded, so the text stays a single
    // value.
    QTest::newRow("query delimiters") << u"a&b=c"_qs << QByteArray("a%26b%3Dc");
    QTest::newRow("fragment and plus") << u"1+1#x"_qs << QByteArray("1%2B1%23x");
    // Non-ASCII text is encoded from its UTF-8 bytes, not from the GB18030 used for files.
    QTest::newRow("Chinese as UTF-8") << u"中文"_qs << QByteArray("%E4%B8%AD%E6%96%87");
    QTest::newRow("unreserved stay") << u"Az09-._~"_qs << QByteArray("Az09-._~");
    QTest::newRow("line break") << u"a\r\nb"_qs << QByteArray("a%0D%0Ab");
}

void SearchLinksTest::encoding()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, encoded);
    QCOMPARE(SearchLinks::encodeQuery(text), encoded);
}

void SearchLinksTest::urls_data()
{
    QTest::addColumn<WebSearch>("service");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<QString>("queryItem");

    QTest::newRow("Baidu") << WebSearch::Baidu << u"a b&c=d"_qs
                           << QByteArray("https://www.baidu.com/s?wd=a%20b%26c%3Dd") << u"wd"_qs;
    QTest::newRow("Google") << WebSearch::Google << u"a b"_qs << QByteArray("https://www.google.com/search?q=a%20b")
                            << u"q"_qs;
    QTest::newRow("Taobao, no affiliate") << WebSearch::Taobao << u"茶"_qs
                                          << QByteArray("https://s.taobao.com/search?q=%E8%8C%B6") << u"q"_qs;
    // The text sits between fixed parameters. Because "&op=" inside it is encoded, op=translate
    // stays the only op item.
    QTest::newRow("Google translation") << WebSearch::GoogleTranslate << u"x&op=y"_qs
                                        << QByteArray("https://translate.google.com/?sl=auto&tl=zh-CN&text=x%26op%3Dy"
                                                      "&op=translate")
                                        << u"text"_qs;
    QTest::newRow("Youdao translation") << WebSearch::YoudaoTranslate << u"hello world"_qs
                                        << QByteArray("https://fanyi.youdao.com/translate?i=hello%20world") << u"i"_qs;
    // Empty text gives the service's root page with no query at all.
    QTest::newRow("Baidu without text") << WebSearch::Baidu << QString() << QByteArray("https://www.baidu.com/")
                                        << QString();
    QTest::newRow("Youdao without text") << WebSearch::YoudaoTranslate << QString()
                                         << QByteArray("https://fanyi.youdao.com/") << QString();
}

void SearchLinksTest::urls()
{
    QFETCH(WebSearch, service);
    QFETCH(QString, text);
    QFETCH(QByteArray, url);
    QFETCH(QString, queryItem);
    const QUrl made = SearchLinks::urlFor(service, text);
    QVERIFY(made.isValid());
    QCOMPARE(made.toEncoded(), url);
    // The service reads back exactly the text, whatever it holds.
    if (!queryItem.isEmpty())
        QCOMPARE(QUrlQuery(made).queryItemValue(queryItem, QUrl::FullyDecoded), text);
}

void SearchLinksTest::selectedAddress_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("address"); // "" when refused
    QTest::newRow("full address") << u"https://example.org/a?b=c"_qs << u"https://example.org/a?b=c"_qs;
    QTest::newRow("without scheme") << u" www.example.org "_qs << u"http://www.example.org"_qs;
    // Only http and https addresses on a single line are accepted; local files, paths and other
    // schemes are refused.
    QTest::newRow("local file") << u"file:///etc/passwd"_qs << QString();
    QTest::newRow("absolute path") << u"/etc/passwd"_qs << QString();
    QTest::newRow("other scheme") << u"javascript:alert(1)"_qs << QString();
    QTest::newRow("ftp") << u"ftp://example.org/x"_qs << QString();
    QTest::newRow("several lines") << u"example.org\nexample.com"_qs << QString();
    QTest::newRow("empty") << QString() << QString();
}

void SearchLinksTest::selectedAddress()
{
    QFETCH(QString, selection);
    QFETCH(QString, address);
    const QUrl url = SearchLinks::addressFromSelection(selection);
    if (address.isEmpty())
        QVERIFY2(!url.isValid() || url.isEmpty(), qPrintable(url.toString()));
    else
        QCOMPARE(url.toString(), address);
}

QObject *createSearchLinksTest()
{
    return new SearchLinksTest;
}

#include "tst_searchlinks.moc"
