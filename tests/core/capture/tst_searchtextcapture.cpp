/*
 * Tests SearchTextCapture, which asks a selection source for the selected text, opens a search for
 * it and keeps the last text it used. Each step starts a Baidu search, except "clear". The fake
 * source answers only after search has started, and the fake clock lets a step pass the give-up
 * time before a late answer arrives. Opened URLs and searchTextChanged values are recorded and
 * compared at the end.
 */
#include "CaptureFakes.h"

#include "core/capture/SearchTextCapture.h"
#include "fakes/FakeClock.h"

#include <QtTest>

using namespace vellora;
using namespace vellora::test;

class SearchTextCaptureTest : public QObject {
    Q_OBJECT
private slots:
    void steps_data();
    void steps();
};

void SearchTextCaptureTest::steps_data()
{
    // Steps, each a Baidu search: "select:t" (t selected), "slow" (the owner never
    // answers), "paste:t" (the clipboard's text), "clear" (the return button's right click).
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QStringList>("opened");

    QTest::newRow("selected text is searched")
        << QStringList{u"select:a b"_qs} << u"a b"_qs << QStringList{u"https://www.baidu.com/s?wd=a%20b"_qs};
    // An empty selection reuses the kept text instead of opening the start page.
    QTest::newRow("nothing selected: the earlier text")
        << QStringList{u"select:tea"_qs, u"select:"_qs} << u"tea"_qs
        << QStringList{u"https://www.baidu.com/s?wd=tea"_qs, u"https://www.baidu.com/s?wd=tea"_qs};
    QTest::newRow("slow owner: the earlier text")
        << QStringList{u"select:tea"_qs, u"slow"_qs} << u"tea"_qs
        << QStringList{u"https://www.baidu.com/s?wd=tea"_qs, u"https://www.baidu.com/s?wd=tea"_qs};
    // With no text kept and nothing selected, the start page opens and nothing is kept.
    QTest::newRow("nothing ever selected: the start page")
        << QStringList{u"select:"_qs} << QString() << QStringList{u"https://www.baidu.com/"_qs};
    // clear forgets the kept text, so a later empty selection opens the start page.
    QTest::newRow("cleared") << QStringList{u"select:tea"_qs, u"clear"_qs, u"select:"_qs} << QString()
                             << QStringList{u"https://www.baidu.com/s?wd=tea"_qs, u"https://www.baidu.com/"_qs};
    // searchFor uses the given text directly without asking the source, and keeps it.
    QTest::newRow("pasted text") << QStringList{u"paste:x=1"_qs} << u"x=1"_qs
                                 << QStringList{u"https://www.baidu.com/s?wd=x%3D1"_qs};
}

void SearchTextCaptureTest::steps()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, kept);
    QFETCH(QStringList, opened);

    FakeClock clock;
    FakeSelectionSource source;
    SearchTextCapture capture(source, clock);
    QStringList urls;
    QList<bool> stars;
    connect(&capture, &SearchTextCapture::openUrl, this,
            [&](const QUrl &url) { urls << QString::fromLatin1(url.toEncoded()); });
    connect(&capture, &SearchTextCapture::searchTextChanged, this, [&](bool on) { stars << on; });
    for (const QString &step : std::as_const(steps)) {
        if (step.startsWith(u"select:")) {
            // The answer is sent only after search starts, so the capture is already waiting for
            // it.
            capture.search(WebSearch::Baidu);
            source.answer(step.mid(7));
        } else if (step == u"slow") {
            capture.search(WebSearch::Baidu);
            // Advancing the clock by GiveUpMs makes the capture give up. "late" is never used, and
            // the kept text is searched instead.
            clock.advance(SearchTextCapture::GiveUpMs);
            source.answer(u"late"_qs);
        } else if (step.startsWith(u"paste:")) {
            capture.searchFor(WebSearch::Baidu, step.mid(6));
        } else if (step == u"clear") {
            capture.clear();
        } else {
            QFAIL("unknown step");
        }
    }
    QCOMPARE(capture.searchText(), kept);
    QCOMPARE(urls, opened);
    // The star is red exactly while a text is kept.
    QCOMPARE(stars.isEmpty() ? false : stars.last(), !kept.isEmpty());
}

QObject *createSearchTextCaptureTest()
{
    return new SearchTextCaptureTest;
}

#include "tst_searchtextcapture.moc"
