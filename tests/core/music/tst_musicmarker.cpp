/*
 * Data-driven Qt tests for the music marker text format and for the music window toggle. Each
 * `_data` slot fills a table of named rows, and its partner slot fetches one row at a time and
 * checks the result of the function under test. The cases cover `between`, `MusicMarker::parse`,
 * the kind derived from the tag text, minutes:seconds formatting, and a round trip from
 * `MusicMarker::text` back through `parse`. The last pair checks which action `musicWindowToggle`
 * picks from the window's state and the asked tab. `createMusicMarkerTest` returns a new instance
 * that the caller owns.
 */
#include "core/audio/music/MusicMarker.h"
#include "core/audio/music/MusicWindowToggle.h"

#include <QTest>

using namespace vellora;

class MusicMarkerTest : public QObject {
    Q_OBJECT

private slots:
    void betweenFindsTheFirstPair_data();
    void betweenFindsTheFirstPair();
    void parse_data();
    void parse();
    void kinds_data();
    void kinds();
    void minutesSeconds_data();
    void minutesSeconds();
    void builtTextReadsBack();
    void windowToggle_data();
    void windowToggle();
};

void MusicMarkerTest::betweenFindsTheFirstPair_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "a[b]c" << "[" << "]" << "b";
    // The stray "]" before any "[" is ignored, because the right mark is searched for only after
    // the first left mark, so the result is "b".
    QTest::newRow("first left, first right after it") << "x]a[b]c[d]" << "[" << "]" << "b";
    QTest::newRow("left missing") << "abc]" << "[" << "]" << "";
    // The left mark is at index 2 and no "]" follows it, so the result is empty even though a "]"
    // appears earlier.
    QTest::newRow("right missing after left") << "]a[bc" << "[" << "]" << "";
    QTest::newRow("nothing between") << "[]" << "[" << "]" << "";
    // Marks may be several characters long; here the path lies between "mp3]" and "=[", as in a
    // real segment.
    QTest::newRow("longer marks") << "mp3]/a/b.mp3=[30]" << "mp3]" << "=[" << "/a/b.mp3";
}

void MusicMarkerTest::betweenFindsTheFirstPair()
{
    QFETCH(QString, text);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, expected);
    QCOMPARE(between(text, left, right), expected);
}

void MusicMarkerTest::parse_data()
{
    QTest::addColumn<QString>("segment");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("volume");
    QTest::addColumn<qint64>("startMs");
    QTest::addColumn<qint64>("endMs");
    // A segment is the tag in brackets, the path, "=[volume]", "[start-end]" and the tag again;
    // "3:25" is 3*60+25 = 205 s, so 205000 ms.
    QTest::newRow("whole") << "[*mp3]D:\\music\\a.mp3=[30][0:0-3:25][*mp3]" << "*mp3" << "D:\\music\\a.mp3" << 30
                           << qint64(0) << qint64(205'000);
    // Minutes carry no padding and no cap: "1:5" is 65 s and "75:30" is 75*60+30 = 4530 s.
    QTest::newRow("1:5 is 65 s") << "[-mp3]/m/a.mp3=[50][1:5-75:30][-mp3]" << "-mp3" << "/m/a.mp3" << 50
                                 << qint64(65'000) << qint64(4'530'000);
    QTest::newRow("Chinese path") << "[+mp3]/音乐/歌.mp3=[100][0:10-0:20][+mp3]" << "+mp3" << "/音乐/歌.mp3"
                                  << 100 << qint64(10'000) << qint64(20'000);
    // Missing parts read as 0, not as an error.
    QTest::newRow("no range") << "[*mp3]/a.mp3=[30][*mp3]" << "*mp3" << "/a.mp3" << 30 << qint64(0) << qint64(0);
    QTest::newRow("no end") << "[*mp3]/a.mp3=[30][0:10-][*mp3]" << "*mp3" << "/a.mp3" << 30 << qint64(10'000)
                            << qint64(0);
    // The start "2:" with no seconds is 120 s; the end "3" has no colon and reads as 0.
    QTest::newRow("no seconds") << "[*mp3]/a.mp3=[30][2:-3][*mp3]" << "*mp3" << "/a.mp3" << 30 << qint64(120'000)
                                << qint64(0);
    QTest::newRow("seconds only") << "[*mp3]/a.mp3=[30][:7-:9][*mp3]" << "*mp3" << "/a.mp3" << 30
                                  << qint64(7'000) << qint64(9'000);
    QTest::newRow("no volume") << "[*mp3]/a.mp3=[][0:1-0:2][*mp3]" << "*mp3" << "/a.mp3" << 0 << qint64(1'000)
                               << qint64(2'000);
    // Parsing does not clamp the volume.
    QTest::newRow("volume out of range kept") << "[*mp3]/a.mp3=[150][0:1-0:2][*mp3]" << "*mp3" << "/a.mp3" << 150
                                              << qint64(1'000) << qint64(2'000);
    QTest::newRow("no path") << "[*mp3]=[30][0:1-0:2][*mp3]" << "*mp3" << "" << 30 << qint64(1'000)
                             << qint64(2'000);
    // Start and end are not reordered or checked against each other.
    QTest::newRow("end before start") << "[*mp3]/a.mp3=[30][0:20-0:10][*mp3]" << "*mp3" << "/a.mp3" << 30
                                      << qint64(20'000) << qint64(10'000);
    // Each number is read on its own: "loud" and "x:y" give 0, while "1:z" still gives its minute,
    // 60000 ms.
    QTest::newRow("garbled numbers") << "[*mp3]/a.mp3=[loud][x:y-1:z][*mp3]" << "*mp3" << "/a.mp3" << 0
                                     << qint64(0) << qint64(60'000);
    // The range splits at the first "-", leaving "-1:0" as the end, which is expected to come out
    // as 0.
    QTest::newRow("negative end is 0") << "[*mp3]/a.mp3=[30][0:10--1:0][*mp3]" << "*mp3" << "/a.mp3" << 30
                                       << qint64(10'000) << qint64(0);
    // With only the opening tag, the kind text is still read and every other field keeps its
    // default.
    QTest::newRow("only a tag") << "[*mp3]" << "*mp3" << "" << 0 << qint64(0) << qint64(0);
}

void MusicMarkerTest::parse()
{
    QFETCH(QString, segment);
    const MusicMarker marker = MusicMarker::parse(segment);
    // QTEST compares against the column of that name in the current row.
    QTEST(marker.kindText, "kind");
    QTEST(marker.path, "path");
    QTEST(marker.volume, "volume");
    QTEST(marker.startMs, "startMs");
    QTEST(marker.endMs, "endMs");
}

void MusicMarkerTest::kinds_data()
{
    QTest::addColumn<QString>("kindText");
    QTest::addColumn<int>("kind");
    // The kind needs both a known sign and "mp3": "mp3" without a sign and "*wav" both give Other.
    QTest::newRow("*") << "*mp3" << int(MusicMarker::Kind::Once);
    QTest::newRow("-") << "-mp3" << int(MusicMarker::Kind::Background);
    QTest::newRow("+") << "+mp3" << int(MusicMarker::Kind::Loop);
    QTest::newRow("none") << "mp3" << int(MusicMarker::Kind::Other);
    QTest::newRow("wav") << "*wav" << int(MusicMarker::Kind::Other);
}

void MusicMarkerTest::kinds()
{
    QFETCH(QString, kindText);
    // Only `kindText` is set; `kind()` is derived from it on each call.
    MusicMarker marker;
    marker.kindText = kindText;
    QTEST(int(marker.kind()), "kind");
}

void MusicMarkerTest::minutesSeconds_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    // Seconds split into whole minutes and the remainder, with no zero padding: 65 gives "1:5",
    // 4530 gives "75:30".
    QTest::newRow("0") << 0 << "0:0";
    QTest::newRow("59") << 59 << "0:59";
    QTest::newRow("60") << 60 << "1:0";
    QTest::newRow("65") << 65 << "1:5";
    QTest::newRow("4530") << 4530 << "75:30";
}

void MusicMarkerTest::minutesSeconds()
{
    QFETCH(int, seconds);
    QTEST(minutesSecondsText(seconds), "text");
}

void MusicMarkerTest::builtTextReadsBack()
{
    // `text` takes the sign letter, the path, the volume and both times as strings, and wraps them
    // in the tag "<letter>mp3" at both ends.
    const QString text = MusicMarker::text(u"+", QStringLiteral("/m/歌.mp3"), QStringLiteral("30"),
                                           QStringLiteral("1:5"), QStringLiteral("75:30"));
    QCOMPARE(text, QStringLiteral("[+mp3]/m/歌.mp3=[30][1:5-75:30][+mp3]"));
    const MusicMarker marker = MusicMarker::parse(text);
    QCOMPARE(marker.kind(), MusicMarker::Kind::Loop);
    QCOMPARE(marker.path, QStringLiteral("/m/歌.mp3"));
    QCOMPARE(marker.volume, 30);
    // "1:5" and "75:30" read back as 65000 and 4530000 ms, matching the parse rows.
    QCOMPARE(marker.startMs, 65'000);
    QCOMPARE(marker.endMs, 4'530'000);
    // Without a chosen kind the tags have no letter.
    QCOMPARE(MusicMarker::text(u"", QStringLiteral("/a.mp3"), QStringLiteral("1"), QStringLiteral("0:0"),
                               QStringLiteral("0:1")),
             QStringLiteral("[mp3]/a.mp3=[1][0:0-0:1][mp3]"));
}

void MusicMarkerTest::windowToggle_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("minimised");
    QTest::addColumn<int>("currentTab");
    QTest::addColumn<int>("askedTab");
    QTest::addColumn<int>("action");
    using A = MusicWindowAction;
    // The rows set the order of choice: a window not yet made or hidden is shown on the asked tab
    // whatever it held; a visible but minimised one is restored even on the other tab; a visible
    // one on another tab switches; and one already on the asked tab is hidden.
    QTest::newRow("not made yet") << false << false << false << 0 << 1 << int(A::ShowOnTab);
    QTest::newRow("hidden on the other tab") << true << false << false << 1 << 0 << int(A::ShowOnTab);
    QTest::newRow("hidden and minimised") << true << false << true << 0 << 0 << int(A::ShowOnTab);
    QTest::newRow("minimised") << true << true << true << 0 << 0 << int(A::Restore);
    QTest::newRow("minimised on the other tab") << true << true << true << 1 << 0 << int(A::Restore);
    QTest::newRow("shown on tab 1, asked 0") << true << true << false << 1 << 0 << int(A::SwitchTab);
    QTest::newRow("shown on tab 0, asked 1") << true << true << false << 0 << 1 << int(A::SwitchTab);
    QTest::newRow("shown on tab 0, asked 0") << true << true << false << 0 << 0 << int(A::Hide);
    QTest::newRow("shown on tab 1, asked 1") << true << true << false << 1 << 1 << int(A::Hide);
}

void MusicMarkerTest::windowToggle()
{
    QFETCH(bool, exists);
    QFETCH(bool, visible);
    QFETCH(bool, minimised);
    QFETCH(int, currentTab);
    QFETCH(int, askedTab);
    // The brace list builds the state in the order exists, visible, minimised, current tab.
    QTEST(int(musicWindowToggle({exists, visible, minimised, currentTab}, askedTab)), "action");
}

QObject *createMusicMarkerTest()
{
    return new MusicMarkerTest;
}

#include "tst_musicmarker.moc"
