/*
 * Tests parseSpeechMarkup and looksLikeSpeechMarkup, which read SAPI-style speech markup. The
 * parser gives a flat list of SpeechMarkupItems: text, voice, volume, rate and silence, with a
 * reset flag. Table rows cover the tags the program writes, entities, and text that only looks
 * like markup. Other rows cover clamped values, scoped elements that restore earlier values,
 * limits on total silence, and hostile input that must still parse in linear time.
 */
#include "core/reading/speech/SpeechMarkup.h"

#include <QElapsedTimer>
#include <QTest>

using namespace vellora;
using Item = SpeechMarkupItem;
using Items = QList<SpeechMarkupItem>;

Q_DECLARE_METATYPE(Items)
Q_DECLARE_METATYPE(QList<int>)

namespace {
// Helpers build items with reset false; value holds the volume, the rate or the silence length in
// milliseconds.
Item text(const QString &t) { return {Item::Text, t, 0, false}; }
Item voice(const QString &name) { return {Item::Voice, name, 0, false}; }
Item volume(int v) { return {Item::Volume, {}, v, false}; }
Item rate(int r) { return {Item::Rate, {}, r, false}; }
Item silence(int ms) { return {Item::Silence, {}, ms, false}; }
} // namespace

class TestSpeechMarkup : public QObject {
    Q_OBJECT
private slots:
    void parses_data();
    void parses();
    void detectsMarkupLikeSapi_data();
    void detectsMarkupLikeSapi();
    void silenceIsBounded_data();
    void silenceIsBounded();
    void hostileMarkupTakesLinearTime_data();
    void hostileMarkupTakesLinearTime();
};

void TestSpeechMarkup::parses_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<Items>("expected");

    QTest::newRow("plain") << QStringLiteral("你好 world") << Items{text(QStringLiteral("你好 world"))};
    QTest::newRow("empty") << QString() << Items{};
    QTest::newRow("voice switch as the program writes it")
        << QStringLiteral("<voice required=\"NAME=Chinese Mandarin 中文普通话\"/><volume level=\"80\"/><rate absspeed=\"-3\"/>你好"
                          "<voice required=\"NAME=English - America\"/><volume level=\"100\"/><rate absspeed=\"2\"/>Hello")
        << Items{voice(QStringLiteral("Chinese Mandarin 中文普通话")), volume(80), rate(-3), text(QStringLiteral("你好")),
                 voice(QStringLiteral("English - America")), volume(100), rate(2), text(QStringLiteral("Hello"))};
    QTest::newRow("silence") << QStringLiteral("好。<silence msec=\"500\"/>再见")
                             << Items{text(QStringLiteral("好。")), silence(500), text(QStringLiteral("再见"))};
    // Silences that are not positive are dropped, and the text on both sides merges into one item.
    QTest::newRow("negative silence skipped") << QStringLiteral("a<silence msec=\"-5\"/>b") << Items{text(QStringLiteral("ab"))};
    QTest::newRow("zero silence skipped") << QStringLiteral("a<silence msec=\"0\"/>b") << Items{text(QStringLiteral("ab"))};
    // A less-than sign that does not open a well-formed tag stays part of the spoken text.
    QTest::newRow("stray less-than") << QStringLiteral("a < b <c") << Items{text(QStringLiteral("a < b <c"))};
    QTest::newRow("less-than before a tag") << QStringLiteral("1<2<silence msec=\"10\"/>")
                                            << Items{text(QStringLiteral("1<2")), silence(10)};
    // The two references differ only in one leading zero: the shorter one is decoded to A, and the
    // longer one, whose semicolon lies one character further on, stays literal.
    QTest::newRow("semicolon too far for an entity") << QStringLiteral("&#000000065;&#00000065;")
                                                     << Items{text(QStringLiteral("&#000000065;A"))};
    QTest::newRow("stray ampersand") << QStringLiteral("R&D & co") << Items{text(QStringLiteral("R&D & co"))};
    QTest::newRow("entities") << QStringLiteral("&lt;a&gt; &amp; &quot;b&quot; &#20320;&#x597D;")
                              << Items{text(QStringLiteral("<a> & \"b\" 你好"))};
    // Unknown elements, including angle brackets used around a title, are spoken as written.
    QTest::newRow("unknown element is text") << QStringLiteral("《<三国演义>》<b>x</b>")
                                             << Items{text(QStringLiteral("《<三国演义>》<b>x</b>"))};
    // The declaration, the pitch tags and the comment are removed, but the words inside pitch are
    // kept.
    QTest::newRow("other sapi elements skipped") << QStringLiteral("<?xml version=\"1.0\"?><pitch middle=\"5\">hi</pitch><!-- c -->")
                                                 << Items{text(QStringLiteral("hi"))};
    QTest::newRow("attribute case and quotes") << QStringLiteral("<VOLUME LEVEL='30'/>x") << Items{volume(30), text(QStringLiteral("x"))};
    // Volume above 100 becomes 100, and rate below -10 becomes -10.
    QTest::newRow("values clamped") << QStringLiteral("<volume level=\"150\"/><rate absspeed=\"-20\"/>")
                                    << Items{volume(100), rate(-10)};
    // A value that is not a number drops the whole tag.
    QTest::newRow("bad number ignored") << QStringLiteral("<rate absspeed=\"fast\"/>x") << Items{text(QStringLiteral("x"))};
    // Only the Name= part of the required list gives the voice; the other parts are ignored.
    QTest::newRow("voice with more attributes") << QStringLiteral("<voice required=\"Gender=Female;Name=Xiao\"/>")
                                                << Items{voice(QStringLiteral("Xiao"))};
    // Closing a scoped volume re-emits the enclosing 20. Closing a rate with no earlier rate emits
    // a Rate item marked reset.
    QTest::newRow("scoped elements restore")
        << QStringLiteral("<volume level=\"20\"/>a<volume level=\"50\">b</volume>c<rate absspeed=\"3\">d</rate>")
        << Items{volume(20), text(QStringLiteral("a")), volume(50), text(QStringLiteral("b")), volume(20),
                 text(QStringLiteral("c")), rate(3), text(QStringLiteral("d")), Item{Item::Rate, {}, 0, true}};
    // Closing a scoped voice gives a voice item with an empty name, which means the engine's own
    // voice.
    QTest::newRow("scoped voice back to engine voice")
        << QStringLiteral("<voice required=\"NAME=X\">a</voice>b") << Items{voice(QStringLiteral("X")), text(QStringLiteral("a")),
                                                                             voice(QString()), text(QStringLiteral("b"))};
    // A tag with no closing > is spoken as text.
    QTest::newRow("unclosed tag is text") << QStringLiteral("<silence msec=\"5\"") << Items{text(QStringLiteral("<silence msec=\"5\""))};
}

void TestSpeechMarkup::parses()
{
    QFETCH(QString, markup);
    QFETCH(Items, expected);
    const Items items = parseSpeechMarkup(markup);
    // Printing the actual items on a mismatch shows the whole list, not just the first difference.
    if (items != expected) {
        for (const Item &item : items)
            qWarning() << item.kind << item.text << item.value << item.reset;
    }
    QCOMPARE(items, expected);
}

void TestSpeechMarkup::detectsMarkupLikeSapi_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("markup");
    // Markup is recognised only when a tag comes first after leading whitespace.
    QTest::newRow("tag first") << QStringLiteral("  <silence msec=\"1\"/>") << true;
    QTest::newRow("text first") << QStringLiteral("a <b>") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestSpeechMarkup::detectsMarkupLikeSapi()
{
    QFETCH(QString, text);
    QFETCH(bool, markup);
    QCOMPARE(looksLikeSpeechMarkup(text), markup);
}

void TestSpeechMarkup::silenceIsBounded_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QList<int>>("silences");
    QTest::addColumn<QString>("spoken");

    // Builds count copies of a silence tag with the given msec text, each followed by one spoken
    // "x".
    const auto silences = [](const QString &msec, int count) {
        return QStringLiteral("<silence msec=\"%1\"/>x").arg(msec).repeated(count);
    };
    QTest::newRow("one minute is kept") << silences(QStringLiteral("60000"), 1) << QList<int>{60000} << QStringLiteral("x");
    // The largest int is cut to 60000 ms.
    QTest::newRow("longest int is cut to a minute") << silences(QStringLiteral("2147483647"), 1) << QList<int>{60000}
                                                    << QStringLiteral("x");
    // Surrounding spaces are accepted, and a number beyond int range is also cut to a minute
    // rather than refused.
    QTest::newRow("number beyond int is cut to a minute") << silences(QStringLiteral(" 99999999999999999999 "), 1)
                                                          << QList<int>{60000} << QStringLiteral("x");
    // Twelve maximal silences give only ten of 60000 ms, 600000 in all; the last two are dropped
    // but their x remains.
    QTest::newRow("ten minutes in all") << silences(QStringLiteral("2147483647"), 12) << QList<int>(10, 60000)
                                        << QStringLiteral("x").repeated(12);
    QList<int> lastCutShort(10, 59999);
    lastCutShort.append(10);
    // Ten silences of 59999 ms make 599990 ms, so the eleventh is cut to the 10 ms left and the
    // twelfth is dropped.
    QTest::newRow("the one that reaches the total is cut short") << silences(QStringLiteral("59999"), 12) << lastCutShort
                                                                 << QStringLiteral("x").repeated(12);
}

// Markup from a document must never hold the one synthesis thread for long: any one
// silence is at most a minute, and all of them together at most ten.
void TestSpeechMarkup::silenceIsBounded()
{
    QFETCH(QString, markup);
    QFETCH(QList<int>, silences);
    QFETCH(QString, spoken);
    QList<int> foundSilences;
    QString foundText;
    for (const Item &item : parseSpeechMarkup(markup)) {
        if (item.kind == Item::Silence)
            foundSilences.append(item.value);
        else if (item.kind == Item::Text)
            foundText += item.text;
    }
    QCOMPARE(foundSilences, silences);
    QCOMPARE(foundText, spoken); // the words around the silences are all kept
}

void TestSpeechMarkup::hostileMarkupTakesLinearTime_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::newRow("unclosed declarations") << QStringLiteral("<?");
    QTest::newRow("unclosed comments") << QStringLiteral("<!--");
    QTest::newRow("stray less-than") << QStringLiteral("<");
    QTest::newRow("unclosed tags") << QStringLiteral("<silence msec=\"1\" ");
    QTest::newRow("stray ampersands") << QStringLiteral("&");
    QTest::newRow("unfinished references") << QStringLiteral("&#12");
    QTest::newRow("all of them") << QStringLiteral("<!--<?<a &#1 & ");
}

// Every pattern here once made parsing take time by the square of the length (a
// megabyte took minutes); linear parsing takes a few milliseconds. The bound is
// generous so that a busy machine never fails it.
void TestSpeechMarkup::hostileMarkupTakesLinearTime()
{
    QFETCH(QString, pattern);
    // The pattern is repeated 1024*1024 / size times, about a megabyte of characters.
    const QString markup = pattern.repeated(1024 * 1024 / pattern.size());
    QElapsedTimer timer;
    timer.start();
    const Items items = parseSpeechMarkup(markup);
    const qint64 ms = timer.elapsed();
    // The failure message reports the measured time.
    QVERIFY2(ms < 2000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
    QCOMPARE(items, Items{text(markup)}); // none of it is markup: all of it is spoken
}

QObject *createSpeechMarkupTest() { return new TestSpeechMarkup; }
#include "tst_speechmarkup.moc"
