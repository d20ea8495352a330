/*
 * Tests role reading: finding "name：" markers in text, the role table a RoleBook keeps in its own
 * file, the row header a document can carry, and reading a document role by role. RoleRig extends
 * ReadingRig with a RoleBook whose table file lives in a temporary directory and a RoleRun over
 * that table, and switches the reading control to role reading. Tests set rows through the rig,
 * start reading and run the fake clock until idle. They then inspect the fake engine's call log,
 * which spokenWith replays into each sentence with the voice, volume and rate in force. The last
 * tests call RoleHeader::rewriteFile directly on files written to a temporary directory.
 */
#include "fakes/ReadingRig.h"

#include "core/common/GbkCodec.h"
#include "core/common/ProgramVersion.h"
#include "core/documents/RoleHeader.h"
#include "core/documents/TextEncoding.h"
#include "core/documents/TextFileDecoder.h"
#include "core/reading/roles/RoleBook.h"
#include "core/reading/roles/RoleMarkers.h"
#include "core/reading/roles/RoleRun.h"
#include "core/reading/position/ReadingNavigator.h"

#include <QtTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// What the engine was set to when each sentence was given to it.
struct SpokenWith {
    QString text;
    QString voice;
    int volume;
    int rate;
    // Defaulted equality lets QCOMPARE compare whole lists of spoken sentences.
    bool operator==(const SpokenWith &) const = default;
};

// Replays the call log in order, keeping the last voice, volume and rate set before each Speak. It
// starts from an empty voice, volume 100 and rate 0. For example, SetVolume 60 followed by Speak
// "再见。" yields {"再见。", "", 60, 0} if nothing else was set.
QList<SpokenWith> spokenWith(const FakeSpeechEngine &engine)
{
    QList<SpokenWith> result;
    QString voice;
    int volume = 100;
    int rate = 0;
    for (const FakeSpeechCall &call : engine.calls()) {
        switch (call.kind) {
        case FakeSpeechCall::SelectVoice: voice = call.text; break;
        case FakeSpeechCall::SetVolume: volume = call.value; break;
        case FakeSpeechCall::SetRate: rate = call.value; break;
        case FakeSpeechCall::Speak:
            // A line break between two sentences is given as silence.
            if (call.utterance != NoUtterance && !call.text.isEmpty())
                result.append({call.text, voice, volume, rate});
            break;
        // Other call kinds leave the tracked voice, volume and rate as they were.
        default: break;
        }
    }
    return result;
}

// The reading control reading roles: the role rows in a temporary data directory.
struct RoleRig : ReadingRig {
    // Members are built in declaration order: dir must exist before book takes a path in it, and
    // book before run takes its table.
    QTemporaryDir dir;
    RoleBook book{settings, dir.filePath(QStringLiteral("xxx.ini"))};
    RoleRun run{book.table()};

    RoleRig()
    {
        // Creates the book's rows before the run and tests use them. With the stored count left
        // alone this gives six rows, the number tableFileRoundTrip expects on disk.
        book.createRows(false);
        reading->setRoleRun(run);
        reading->setKind(ReadingKind::Role);
    }
    // Sets all four texts of one row, numbered from 1. The volume and rate defaults equal an
    // untouched row's, so tests can give only a name.
    void setRole(int number, const QString &name, const QString &voice = {}, const QString &volume = QStringLiteral("100"),
                 const QString &rate = QStringLiteral("0"))
    {
        book.setName(number, name);
        book.setVoice(number, voice);
        book.setVolume(number, volume);
        book.setRate(number, rate);
    }
    QByteArray tableFile() const
    {
        QFile file(dir.filePath(QStringLiteral("xxx.ini")));
        // A file that cannot be opened reads as empty bytes, so a missing table file compares
        // equal to an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// Builds one stored row as it appears on disk: each of the four fields is followed by "//-//",
// then CRLF, all GBK-encoded. For example, ("a","v","1","2") gives "a//-//v//-//1//-//2//-//\r\n".
QByteArray tableLine(const QString &name, const QString &voice, const QString &volume, const QString &rate)
{
    return GbkCodec::encode(name + QStringLiteral("//-//") + voice + QStringLiteral("//-//") + volume +
                            QStringLiteral("//-//") + rate + QStringLiteral("//-//\r\n"));
}

} // namespace

class TestRoles : public QObject {
    Q_OBJECT
private slots:
    void markersAreFound_data();
    void markersAreFound();
    void roleCountIsClampedAtStart_data();
    void roleCountIsClampedAtStart();
    void tableFileRoundTrip();
    void tableLinesFillRows_data();
    void tableLinesFillRows();
    void headerGrowsRows_data();
    void headerGrowsRows();
    void unstorableNameIsRefused_data();
    void unstorableNameIsRefused();
    void mainControlsSetSelectedRole();
    void threeRolesReadWithTheirVoices();
    void nothingToReadShowsMessage_data();
    void nothingToReadShowsMessage();
    void lineLongerThanChunkIsReadWhole();
    void modesBoundRoleReading_data();
    void modesBoundRoleReading();
    void singleLineRepeatReadsTheSameLine();
    void stepsGoByRoleLines_data();
    void stepsGoByRoleLines();
    void stepsDoNothingOutsideSingleLineMode();
    void normalReadingAfterRolesUsesTheReadingVoice();
    void headerOnStopRewritesOnlyTheKnownText_data();
    void headerOnStopRewritesOnlyTheKnownText();
    void headerOnStopLeavesAMissingFile();
};

void TestRoles::markersAreFound_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("from");
    // Each found marker as "position:length:role", in order.
    QTest::addColumn<QStringList>("expected");

    const QStringList twoRoles{QStringLiteral("张三"), QStringLiteral("李四")};
    // Positions count characters. "旁白。" occupies 0 to 2, so "张三：" starts at 3 with length 3 (two
    // name characters plus the full-width colon) for row 1. "你好。" takes 6 to 8, putting "李四：" at
    // 9.
    QTest::newRow("dialogue after narration") << QStringLiteral("旁白。张三：你好。李四：再见。") << twoRoles << 0
                                              << QStringList{QStringLiteral("3:3:1"), QStringLiteral("9:3:2")};
    QTest::newRow("marker inside a line") << QStringLiteral("他说张三：走吧") << twoRoles << 0
                                          << QStringList{QStringLiteral("2:3:1")};
    // Starting at 1 skips the marker at 0. "张三：一。" ends at 5, where "李四：" is found for row 2.
    QTest::newRow("from after the first marker") << QStringLiteral("张三：一。李四：二。") << twoRoles << 1
                                                 << QStringList{QStringLiteral("5:3:2")};
    QTest::newRow("ascii colon is no marker") << QStringLiteral("张三:一。") << twoRoles << 0 << QStringList{};
    // An empty name in row 1 would match the bare colon at 0. It is skipped, and "张三：" at 3 is
    // reported as row 2.
    QTest::newRow("empty name never matches") << QStringLiteral("：一。张三：二。")
                                              << QStringList{QString(), QStringLiteral("张三")} << 0
                                              << QStringList{QStringLiteral("3:3:2")};
    QTest::newRow("blank name never matches") << QStringLiteral("  ：一。") << QStringList{QStringLiteral("  ")} << 0
                                              << QStringList{};
    // When two rows share a name, the marker goes to the higher row number.
    QTest::newRow("same name twice: later row") << QStringLiteral("甲：一。")
                                                << QStringList{QStringLiteral("甲"), QStringLiteral("甲")} << 0
                                                << QStringList{QStringLiteral("0:2:2")};
}

void TestRoles::markersAreFound()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QFETCH(int, from);
    QFETCH(QStringList, expected);

    // Rows are numbered from 1, so name i fills row i + 1.
    RoleTable table(int(names.size()));
    for (int i = 0; i < names.size(); ++i)
        table.setRow(i + 1, {names.at(i), {}, QStringLiteral("100"), QStringLiteral("0")});
    QStringList found;
    // Each search resumes at the previous marker's end, so markers never overlap. The loop stops
    // when nextRoleMarker returns no value.
    for (std::optional<RoleMarker> marker = nextRoleMarker(text, from, int(text.size()), table); marker;
         marker = nextRoleMarker(text, marker->end(), int(text.size()), table))
        found << QStringLiteral("%1:%2:%3").arg(marker->position).arg(marker->length).arg(marker->role);
    QCOMPARE(found, expected);
}

void TestRoles::roleCountIsClampedAtStart_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("rows");
    // Stored counts below 2 are raised to 2 and counts above 99 lowered to 99. The last row must
    // be in its initial state, and the selection starts at role 1.
    QTest::newRow("1 gives 2") << 1 << 2;
    QTest::newRow("6") << 6 << 6;
    QTest::newRow("99") << 99 << 99;
    QTest::newRow("150 gives 99") << 150 << 99;
}

void TestRoles::roleCountIsClampedAtStart()
{
    QFETCH(int, stored);
    QFETCH(int, rows);
    RoleRig rig;
    rig.settings.set(keys::RoleCount, stored);
    rig.book.createRows(true);
    QCOMPARE(rig.book.table().count(), rows);
    QCOMPARE(rig.book.table().row(rows), RoleRow::initial(rows));
    QCOMPARE(rig.book.selectedRole(), 1);
}

void TestRoles::tableFileRoundTrip()
{
    RoleRig rig;
    rig.setRole(1, QStringLiteral("张三"), QStringLiteral("Chinese Mandarin 中文普通话"), QStringLiteral("80"),
                QStringLiteral("-3"));
    rig.setRole(2, QString(), QStringLiteral("English - Great Britain"));

    // Every row is written, the untouched ones with their initial texts.
    QByteArray expected = tableLine(QStringLiteral("张三"), QStringLiteral("Chinese Mandarin 中文普通话"),
                                    QStringLiteral("80"), QStringLiteral("-3")) +
                          tableLine(QString(), QStringLiteral("English - Great Britain"), QStringLiteral("100"),
                                    QStringLiteral("0"));
    // Untouched rows 3 to 6 are written as "角色" plus the row number, an empty voice, volume 100
    // and rate 0.
    for (int row = 3; row <= 6; ++row)
        expected += tableLine(QStringLiteral("角色") + QString::number(row), QString(), QStringLiteral("100"),
                              QStringLiteral("0"));
    QCOMPARE(rig.tableFile(), expected);
    // No temporary is left beside it.
    QCOMPARE(QDir(rig.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("xxx.ini")});

    // A second book on the same file must read every row back exactly.
    RoleBook again(rig.settings, rig.dir.filePath(QStringLiteral("xxx.ini")));
    again.createRows(true);
    for (int row = 1; row <= 6; ++row)
        QCOMPARE(again.table().row(row), rig.book.table().row(row));
}

void TestRoles::tableLinesFillRows_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("names"); // of rows 1..3 after filling
    // The first line has only three fields and is skipped, yet "b" still lands in row 2. A line's
    // position, not the count of accepted lines, decides its row.
    QTest::newRow("three pieces skipped") << QByteArray("a//-//v//-//1\r\nb//-//v//-//1//-//2//-//\r\n")
                                        << QStringList{QStringLiteral("角色1"), QStringLiteral("b"), QStringLiteral("角色3")};
    // A lone LF also ends a line.
    QTest::newRow("lone newlines") << QByteArray("a//-//v//-//1//-//2//-//\nb//-//v//-//1//-//2//-//\n")
                                   << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("角色3")};
    // A last line with four fields is still taken without its trailing separator.
    QTest::newRow("four pieces without the last separator") << QByteArray("a//-//v//-//1//-//2")
                                                             << QStringList{QStringLiteral("a"), QStringLiteral("角色2"), QStringLiteral("角色3")};
    QTest::newRow("empty") << QByteArray() << QStringList{QStringLiteral("角色1"), QStringLiteral("角色2"), QStringLiteral("角色3")};
}

void TestRoles::tableLinesFillRows()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, names);
    RoleTable table(3);
    table.fill(bytes);
    for (int row = 1; row <= 3; ++row)
        QCOMPARE(table.row(row).name, names.at(row - 1));
}

void TestRoles::headerGrowsRows_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<QByteArray>("ending"); // after the last line's separator
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("storedCount");
    // A header grows the table to its line count but never shrinks it below six rows. The
    // resulting count is also stored under RoleCount.
    QTest::newRow("8 lines, 6 rows") << 8 << QByteArray("\r\n") << 8 << 8;
    QTest::newRow("8 lines without the last break") << 8 << QByteArray() << 8 << 8;
    QTest::newRow("3 lines keep 6 rows") << 3 << QByteArray("\r\n") << 6 << 6;
    // The trailing empty line counts as a seventh row, which stays in its initial state.
    QTest::newRow("6 lines and an empty one") << 6 << QByteArray("\r\n\r\n") << 7 << 7;
    QTest::newRow("120 lines") << 120 << QByteArray("\r\n") << 120 << 120;
}

void TestRoles::headerGrowsRows()
{
    QFETCH(int, lines);
    QFETCH(QByteArray, ending);
    QFETCH(int, rows);
    QFETCH(int, storedCount);
    RoleRig rig;
    QByteArray header;
    for (int i = 1; i <= lines; ++i)
        header += tableLine(QStringLiteral("人") + QString::number(i), QStringLiteral("v"), QStringLiteral("50"),
                            QStringLiteral("1"));
    // Removing the last line's CRLF lets the ending column decide exactly what follows the final
    // separator.
    header.chop(2);
    header += ending;
    QSignalSpy replaced(&rig.book, &RoleBook::rowsReplaced);
    rig.book.applyHeader(header);
    // applyHeader emits rowsReplaced once, even when the row count does not change.
    QCOMPARE(replaced.size(), 1);
    QCOMPARE(rig.book.table().count(), rows);
    QCOMPARE(rig.settings.get(keys::RoleCount), storedCount);
    for (int i = 1; i <= qMin(lines, rows); ++i)
        QCOMPARE(rig.book.table().row(i).name, QStringLiteral("人") + QString::number(i));
    // Rows past the header's lines keep their initial texts.
    for (int i = lines + 1; i <= rows; ++i)
        QCOMPARE(rig.book.table().row(i), RoleRow::initial(i));
    // The table file holds the rows as they are now.
    QCOMPARE(rig.tableFile(), rig.book.table().toBytes());
}

void TestRoles::unstorableNameIsRefused_data()
{
    QTest::addColumn<QString>("name");
    // Each of these would break the one-line, separator-delimited format on disk. The name must be
    // refused with a non-empty message, leaving both the row and the file unchanged.
    QTest::newRow("field separator") << QStringLiteral("甲//-//乙");
    QTest::newRow("line feed") << QStringLiteral("甲\n乙");
    QTest::newRow("carriage return") << QStringLiteral("甲\r");
}

void TestRoles::unstorableNameIsRefused()
{
    QFETCH(QString, name);
    RoleRig rig;
    rig.book.setName(1, QStringLiteral("张三"));
    const QByteArray before = rig.tableFile();
    QSignalSpy refused(&rig.book, &RoleBook::refused);
    QVERIFY(!rig.book.setName(1, name));
    QCOMPARE(refused.size(), 1);
    QVERIFY(!refused.first().first().toString().isEmpty());
    QCOMPARE(rig.book.table().row(1).name, QStringLiteral("张三"));
    QCOMPARE(rig.tableFile(), before);
}

void TestRoles::mainControlsSetSelectedRole()
{
    RoleRig rig;
    rig.book.selectRole(3);
    rig.book.setPageShown(true);
    rig.book.setSelectedRoleVoice(QStringLiteral("English - Great Britain"));
    rig.book.setSelectedRoleVolume(40);
    rig.book.setSelectedRoleRate(-4);
    // Only the selected row 3 changes. Its name keeps its initial text, and the integer volume and
    // rate are stored as text.
    const RoleRow expected{QStringLiteral("角色3"), QStringLiteral("English - Great Britain"), QStringLiteral("40"),
                           QStringLiteral("-4")};
    QCOMPARE(rig.book.table().row(3), expected);
    QCOMPARE(rig.book.table().row(1), RoleRow::initial(1));
}

void TestRoles::threeRolesReadWithTheirVoices()
{
    RoleRig rig;
    rig.setRole(1, QStringLiteral("张三"), QStringLiteral("Chinese Mandarin 中文普通话"), QStringLiteral("90"),
                QStringLiteral("2"));
    rig.setRole(2, QStringLiteral("李四"), QStringLiteral("English - Great Britain"), QStringLiteral("60"),
                QStringLiteral("-5"));
    rig.setRole(3, QStringLiteral("王五"), QStringLiteral("English - America"), QStringLiteral("30"),
                QStringLiteral("7"));
    // Row 4 has a voice but no name, so no marker can ever select it.
    rig.setRole(4, QString(), QStringLiteral("English - America")); // no name: never read
    // Narration before the first marker is not spoken. A role keeps speaking until the next
    // marker, across the line break and into plain narration, so "他说" is read with 王五's settings.
    rig.setText(QStringLiteral("旁白说了一段话。张三：你好。还好吗？\n李四：再见。王五：走吧。他说张三：好。"));
    rig.reading->startReading();
    QVERIFY(rig.reading->isReading());
    // While roles are being read, the reading page is disabled and the role page stays enabled.
    // The reading page comes back once reading ends.
    QVERIFY(!rig.panel.readingPageEnabled());
    QVERIFY(rig.panel.rolePageEnabled());
    QCOMPARE(rig.windowState.caption(), programTitle());
    rig.clock.runUntilIdle();
    QVERIFY(!rig.reading->isReading());
    QVERIFY(rig.panel.readingPageEnabled());

    const QString zh = QStringLiteral("Chinese Mandarin 中文普通话");
    const QString gb = QStringLiteral("English - Great Britain");
    const QString us = QStringLiteral("English - America");
    const QList<SpokenWith> expected{
        {QStringLiteral("你好。"), zh, 90, 2},    {QStringLiteral("还好吗？"), zh, 90, 2},
        {QStringLiteral("再见。"), gb, 60, -5},   {QStringLiteral("走吧。"), us, 30, 7},
        {QStringLiteral("他说"), us, 30, 7},      {QStringLiteral("好。"), zh, 90, 2},
    };
    QCOMPARE(spokenWith(rig.mainEngine), expected);
    // Finishing the role reading ends the document exactly once.
    QCOMPARE(rig.documentsEnded, 1);
}

void TestRoles::nothingToReadShowsMessage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    const QString dialogue = QStringLiteral("张三：你好。李四：再见。后记。");
    // The caret at "再" (index 9) lies after the last marker, "李四：" at 6, so no marker follows it.
    QTest::newRow("caret after the last marker") << dialogue << int(dialogue.indexOf(u'再'));
    QTest::newRow("no marker at all") << QStringLiteral("只有旁白。") << 0;
    // "张三" without the full-width colon is not a marker.
    QTest::newRow("half a marker before the end") << QStringLiteral("一。张三") << 0;
}

void TestRoles::nothingToReadShowsMessage()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    RoleRig rig;
    rig.setRole(1, QStringLiteral("张三"));
    rig.setRole(2, QStringLiteral("李四"));
    rig.setText(text);
    rig.setMode(ReadMode::FromCursor);
    rig.editor.select(caret, 0);
    rig.reading->startReading();
    // Reading never starts. The notice goes to both the caption and the status, and nothing is
    // spoken even after the clock runs.
    QVERIFY(!rig.reading->isReading());
    const QString notice = QString::fromUtf8(NoRoleMarkerNotice);
    QCOMPARE(rig.windowState.caption(), notice);
    QVERIFY(rig.panel.status().contains(notice));
    rig.clock.runUntilIdle();
    QVERIFY(rig.mainEngine.spokenTexts().isEmpty());
}

void TestRoles::lineLongerThanChunkIsReadWhole()
{
    RoleRig rig;
    rig.setRole(1, QStringLiteral("甲"), QStringLiteral("English - Great Britain"));
    rig.setRole(2, QStringLiteral("乙"), QStringLiteral("English - America"));
    const int sentences = 3500; // 10,500 positions: longer than either chunk size
    QString longLine;
    for (int i = 0; i < sentences; ++i)
        longLine += QStringLiteral("一二。");
    rig.setText(QStringLiteral("甲：") + longLine + QStringLiteral("乙：完。"));
    rig.reading->startReading();
    rig.clock.runUntilIdle();
    const QList<SpokenWith> spoken = spokenWith(rig.mainEngine);
    // Every sentence of the long line is spoken separately and keeps 甲's voice throughout. Only
    // the line after "乙：" switches to the other voice.
    QCOMPARE(spoken.size(), sentences + 1);
    for (int i = 0; i < sentences; ++i) {
        QCOMPARE(spoken.at(i).text, QStringLiteral("一二。"));
        QCOMPARE(spoken.at(i).voice, QStringLiteral("English - Great Britain"));
    }
    QCOMPARE(spoken.last(), (SpokenWith{QStringLiteral("完。"), QStringLiteral("English - America"), 100, 0}));
}

void TestRoles::modesBoundRoleReading_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QStringList>("spoken");
    // 张三：一。李四：二。张三：三。
    QTest::newRow("whole text") << int(ReadMode::Normal) << 8 << 0
                                << QStringList{QStringLiteral("一。"), QStringLiteral("二。"), QStringLiteral("三。")};
    // A caret inside the first marker skips that role's line, and reading starts at the next
    // marker, "李四：" at 5.
    QTest::newRow("from the caret") << int(ReadMode::FromCursor) << 1 << 0
                                    << QStringList{QStringLiteral("二。"), QStringLiteral("三。")};
    // Characters 0 to 9 cover the first two role lines ("李四：二。" ends at 10), so "三。" falls
    // outside.
    QTest::newRow("selection") << int(ReadMode::SelectionOnly) << 0 << 10
                               << QStringList{QStringLiteral("一。"), QStringLiteral("二。")};
    // Single-line mode reads only the first role's line.
    QTest::newRow("single line") << int(ReadMode::SingleSentence) << 0 << 0 << QStringList{QStringLiteral("一。")};
}

void TestRoles::modesBoundRoleReading()
{
    QFETCH(int, mode);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QStringList, spoken);
    RoleRig rig;
    rig.setRole(1, QStringLiteral("张三"));
    rig.setRole(2, QStringLiteral("李四"));
    rig.setText(QStringLiteral("张三：一。李四：二。张三：三。"));
    rig.setMode(ReadMode(mode));
    rig.editor.select(selectionStart, selectionLength);
    rig.reading->startReading();
    rig.clock.runUntilIdle();
    QCOMPARE(rig.mainEngine.spokenTexts(), spoken);
}

void TestRoles::singleLineRepeatReadsTheSameLine()
{
    RoleRig rig;
    rig.setRole(1, QStringLiteral("张三"));
    rig.setRole(2, QStringLiteral("李四"));
    rig.setText(QStringLiteral("张三：一。二。李四：三。"));
    // With the text "2" the role line is read twice; with "1" below, it is read once.
    rig.setMode(ReadMode::SingleSentence, QStringLiteral("2"));
    rig.reading->startReading();
    rig.clock.runUntilIdle();
    const QStringList line{QStringLiteral("一。"), QStringLiteral("二。")};
    // A role line runs up to the next marker, so it holds both "一。" and "二。".
    QCOMPARE(rig.mainEngine.spokenTexts(), line + line);
    // The next start reads the next role's line.
    rig.setMode(ReadMode::SingleSentence, QStringLiteral("1"));
    rig.reading->startReading();
    rig.clock.runUntilIdle();
    // The first four texts come from the earlier start.
    QCOMPARE(rig.mainEngine.spokenTexts().mid(4), QStringList{QStringLiteral("三。")});
}

void TestRoles::stepsGoByRoleLines_data()
{
    // Steps after the first start, and the line each one reads (none: nothing is read).
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("forward") << QStringLiteral(">>") << QStringList{QStringLiteral("二。"), QStringLiteral("三。")};
    QTest::newRow("forward and back") << QStringLiteral(">><<")
                                      << QStringList{QStringLiteral("二。"), QStringLiteral("三。"), QStringLiteral("二。"),
                                                     QStringLiteral("一。")};
    // Stepping back from the first line reads that line again.
    QTest::newRow("back from the first line") << QStringLiteral("<") << QStringList{QStringLiteral("一。")};
    // The third forward step has no line to go to, so nothing more is read.
    QTest::newRow("past the last line") << QStringLiteral(">>>") << QStringList{QStringLiteral("二。"), QStringLiteral("三。")};
}

void TestRoles::stepsGoByRoleLines()
{
    QFETCH(QString, steps);
    QFETCH(QStringList, lines);
    RoleRig rig;
    rig.setRole(1, QStringLiteral("甲"));
    rig.setRole(2, QStringLiteral("乙"));
    rig.setRole(3, QStringLiteral("丙"));
    rig.setText(QStringLiteral("旁白。甲：一。乙：二。丙：三。"));
    rig.setMode(ReadMode::SingleSentence);
    ReadingNavigator navigator(*rig.reading);
    rig.reading->startReading();
    rig.clock.runUntilIdle();
    QCOMPARE(rig.mainEngine.spokenTexts(), QStringList{QStringLiteral("一。")});
    for (const QChar step : steps) {
        if (step == u'>')
            navigator.nextSentence();
        else
            navigator.previousSentence();
        rig.clock.runUntilIdle();
    }
    QCOMPARE(rig.mainEngine.spokenTexts().mid(1), lines);
}

void TestRoles::stepsDoNothingOutsideSingleLineMode()
{
    RoleRig rig;
    rig.setRole(1, QStringLiteral("甲"));
    rig.setText(QStringLiteral("甲：一。二。"));
    ReadingNavigator navigator(*rig.reading);
    navigator.nextSentence();
    navigator.previousSentence();
    rig.clock.runUntilIdle();
    QVERIFY(rig.mainEngine.spokenTexts().isEmpty());
    // Outside single-line mode the steps neither speak nor move progress.
    QCOMPARE(rig.reading->progressValue(), 0);
}

void TestRoles::normalReadingAfterRolesUsesTheReadingVoice()
{
    RoleRig rig;
    rig.setRole(1, QStringLiteral("张三"), QStringLiteral("English - Great Britain"), QStringLiteral("20"));
    rig.setText(QStringLiteral("张三：一。"));
    rig.reading->startReading();
    rig.clock.runUntilIdle();
    rig.reading->setKind(ReadingKind::Normal);
    rig.reading->startReading();
    rig.clock.runUntilIdle();
    // Normal reading reads the markers as text, and gives back the other page.
    const QList<SpokenWith> spoken = spokenWith(rig.mainEngine);
    QCOMPARE(spoken.size(), 2);
    // Normal reading treats markers as ordinary text, so the whole line, marker included, is one
    // sentence.
    QCOMPARE(spoken.last().text, QStringLiteral("张三：一。"));
    QVERIFY(rig.panel.readingPageEnabled());
    QVERIFY(rig.panel.rolePageEnabled());
}

void TestRoles::headerOnStopRewritesOnlyTheKnownText_data()
{
    QTest::addColumn<QByteArray>("onDisk");     // the file's bytes when the stop comes
    QTest::addColumn<QByteArray>("knownText");  // GB18030, as the program last opened or saved it
    QTest::addColumn<int>("encoding");          // the encoding a save writes
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("afterwards"); // the file's bytes then; empty: as it was

    const QByteArray text = GbkCodec::encode(QStringLiteral("张三：你好。"));
    const QByteArray utf8 = QStringLiteral("张三：你好。").toUtf8();
    const QByteArray sep("<#~-~(^_^)~-~#>");
    const QByteArray header = "NEW//-//v//-//1//-//2//-//\r\n";
    const int gb = int(TextEncoding::Gb18030);
    using R = RoleHeader::Rewrite;
    // The new header and the separator go in front of the known text.
    QTest::newRow("plain file") << text << text << gb << int(R::Written) << header + sep + text;
    // An existing header is dropped up to the first separator. The second case shows that a later
    // separator and its tail are kept.
    QTest::newRow("old header replaced") << QByteArray("OLD//-//\r\n") + sep + text << text << gb << int(R::Written)
                                         << header + sep + text;
    QTest::newRow("second separator kept") << sep + text + sep + "tail" << text << gb << int(R::Written)
                                           << header + sep + text + sep + "tail";
    // Bytes that differ from the known text leave the file as it is and report FileChanged.
    QTest::newRow("changed by another program") << text + "x" << text << gb << int(R::FileChanged) << QByteArray();
    // A file that already starts with the same header is not rewritten.
    QTest::newRow("header already there") << header + sep + text << text << gb << int(R::AlreadyThere)
                                          << QByteArray();
    // The known text is GB18030, but the file is written in the given encoding, so the UTF-8 file
    // stays UTF-8.
    QTest::newRow("utf-8 stays utf-8") << utf8 << text << int(TextEncoding::Utf8) << int(R::Written)
                                       << QByteArray(header + sep + utf8);
    // A little-endian BOM followed by six characters at two bytes each, 12 bytes in all. The
    // expected output is the whole new content encoded the same way.
    QTest::newRow("utf-16 stays utf-16") << QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char *>(QStringLiteral("张三：你好。").utf16()), 12)
                                         << text << int(TextEncoding::Utf16Le) << int(R::Written)
                                         << EncodeTextFile(header + sep + text, TextEncoding::Utf16Le);
}

void TestRoles::headerOnStopRewritesOnlyTheKnownText()
{
    QFETCH(QByteArray, onDisk);
    QFETCH(QByteArray, knownText);
    QFETCH(int, encoding);
    QFETCH(int, result);
    QFETCH(QByteArray, afterwards);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("对话.txt"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(onDisk);
    }
    const QByteArray header = "NEW//-//v//-//1//-//2//-//\r\n";
    QCOMPARE(int(RoleHeader::rewriteFile(path, header, knownText, TextEncoding(encoding))), result);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // An empty afterwards means the file must be byte-for-byte unchanged.
    QCOMPARE(file.readAll(), afterwards.isEmpty() ? onDisk : afterwards);
    // Opened again, the text is what it was, and the header comes off it.
    if (result == int(RoleHeader::Rewrite::Written)) {
        QFile again(path);
        QVERIFY(again.open(QIODevice::ReadOnly));
        // Once decoded, splitOff must return exactly the header and leave only the known text.
        QByteArray opened = DecodeTextFile(again.readAll());
        QCOMPARE(RoleHeader::splitOff(opened), header);
        QCOMPARE(opened, knownText);
    }
}

void TestRoles::headerOnStopLeavesAMissingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gone.txt"));
    // A missing path is Unreadable and is not created. A directory path is Unreadable too.
    QCOMPARE(RoleHeader::rewriteFile(path, "h", {}, TextEncoding::Gb18030), RoleHeader::Rewrite::Unreadable);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(RoleHeader::rewriteFile(dir.path(), "h", {}, TextEncoding::Gb18030), RoleHeader::Rewrite::Unreadable);
}

QTEST_GUILESS_MAIN(TestRoles)
#include "tst_roles.moc"
