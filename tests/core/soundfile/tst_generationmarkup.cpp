/*
 * Tests how document text becomes speech markup, checked as exact strings. buildPauseMarkup puts a
 * silence tag after each pause symbol, and buildRoleMarkup swaps each "name：" marker for that
 * role's voice switch. MarkupGenerationText takes a GenerationMarkupSettings snapshot and picks
 * one of several paths: plain text, pauses only, mixed-language voice switches, or role reading.
 * GenerationMarkupSettings::from builds that snapshot from stored Settings. Pause values are
 * written in seconds and come out as milliseconds in the silence tag.
 */
#include "core/reading/mixed/GenerationRuns.h"
#include "core/soundfile/GenerationMarkup.h"
#include "core/soundfile/MarkupGenerationText.h"

#include "fakes/FreshDataDefaults.h"
#include "fakes/TestDataDir.h"

#include <QTest>

using namespace vellora;

namespace {

// Builds the silence tag the markup is expected to contain. Table pauses are given in seconds, so
// a pause of "0.5" should show up here as silence(500).
QString silence(int ms)
{
    return QStringLiteral("<silence msec=\"%1\"/>").arg(ms);
}

// This is the switch expected for the first row of twoRoles. The row's voice, volume and rate
// fields ("Chinese (Mandarin)", "90", "-2") appear in the voice, volume and rate tags, in that
// order.
const QString ZhangSan = QStringLiteral("<voice required=\"NAME=Chinese (Mandarin)\"/><volume level=\"90\"/>"
                                        "<rate absspeed=\"-2\"/>");
const QString LiSi = QStringLiteral("<voice required=\"NAME=English - America\"/><volume level=\"100\"/>"
                                    "<rate absspeed=\"3\"/>");

// The third row has an empty name, so it should never match a marker. Its voice "ignored" must
// never appear in any output.
QList<RoleRow> twoRoles()
{
    return {{QStringLiteral("张三"), QStringLiteral("Chinese (Mandarin)"), QStringLiteral("90"), QStringLiteral("-2")},
            {QStringLiteral("李四"), QStringLiteral("English - America"), QStringLiteral("100"), QStringLiteral("3")},
            {QString(), QStringLiteral("ignored"), QStringLiteral("1"), QStringLiteral("1")}};
}

// Pauses in seconds. "。" gives 500 ms, "." gives 1000 ms and "OVER" gives 2000 ms. "；" with 0 and
// "，" with the non-number "abc" are expected to add no silence. Each marker symbol is added with a
// 1 s pause to show that markers still get no silence.
QList<PauseSymbol> pauseTable()
{
    QList<PauseSymbol> pauses{{QStringLiteral("。"), QStringLiteral("0.5")},
                              {QStringLiteral("."), QStringLiteral("1")},
                              {QStringLiteral("OVER"), QStringLiteral("2")},
                              {QStringLiteral("；"), QStringLiteral("0")},
                              {QStringLiteral("，"), QStringLiteral("abc")}};
    for (const QString &marker : PauseSymbolTable::markerSymbols())
        pauses.append({marker, QStringLiteral("1")});
    return pauses;
}

} // namespace

class TestGenerationMarkup : public QObject {
    Q_OBJECT
private slots:
    void pauseMarkup_data();
    void pauseMarkup();
    void roleMarkup_data();
    void roleMarkup();
    void roleMarkupRefusesATextWithoutMarkers();
    void lineBreakPausesLeaveVoiceSwitchesWhole();
    void preparerPicksTheBuilder_data();
    void preparerPicksTheBuilder();
    void settingsSnapshotChoosesTheVoices();
};

void TestGenerationMarkup::pauseMarkup_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QString>("markup");

    QTest::newRow("kept") << QStringLiteral("好。") << true << QStringLiteral("好。") + silence(500);
    QTest::newRow("left out") << QStringLiteral("好。") << false << QStringLiteral("好") + silence(500);
    // A "." with a digit on both sides is treated as a decimal point and gets no pause. The next
    // two rows show that a digit on only one side, or the text's edge, is not enough to suppress
    // it.
    QTest::newRow("decimal stays") << QStringLiteral("3.14") << true << QStringLiteral("3.14");
    QTest::newRow("sentence end marked") << QStringLiteral("end.") << true << QStringLiteral("end.") + silence(1000);
    QTest::newRow("digit before, letter after") << QStringLiteral("3.a") << true
                                                << QStringLiteral("3.") + silence(1000) + QStringLiteral("a");
    QTest::newRow("text edge") << QStringLiteral(".5") << true << QStringLiteral(".") + silence(1000) + QStringLiteral("5");
    // Several characters, found ignoring case; the text keeps its own spelling.
    QTest::newRow("long symbol") << QStringLiteral("game over，gameOver") << false
                                 << QStringLiteral("game ") + silence(2000) + QStringLiteral("，game") + silence(2000);
    // None of these symbols yields a silence, and each stays in the text. The "long symbol" row
    // shows that "，" with its unreadable pause is also kept when symbols are left out.
    QTest::newRow("zero, unreadable and marker pauses")
        << QStringLiteral("甲；乙，[*mp3]丙") << true << QStringLiteral("甲；乙，[*mp3]丙");
    // Trace of "3.5.": the first "." sits between 3 and 5, so it stays bare. The final "." has no
    // digit after it, so it gets silence(1000).
    QTest::newRow("every occurrence, in order")
        << QStringLiteral("一。二。3.5.") << true
        << QStringLiteral("一。") + silence(500) + QStringLiteral("二。") + silence(500) + QStringLiteral("3.5.")
               + silence(1000);
    // Document text is passed on as it is: the speech markup parser keeps a stray
    // "<" or "&" as text.
    QTest::newRow("no escaping") << QStringLiteral("a<b&c。") << true << QStringLiteral("a<b&c。") + silence(500);
}

void TestGenerationMarkup::pauseMarkup()
{
    QFETCH(QString, text);
    QFETCH(bool, keep);
    QFETCH(QString, markup);
    // A fresh pause table is built for every row, so rows cannot affect one another through shared
    // state.
    QCOMPARE(buildPauseMarkup(text, pauseTable(), keep), markup);
}

void TestGenerationMarkup::roleMarkup_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("markup");

    // Each "name：" marker is dropped completely and replaced by that role's voice switch. Pauses
    // from the table still follow the spoken text, here 500 ms after each "。".
    QTest::newRow("dialogue") << QStringLiteral("张三：你好。李四：再见。")
                              << ZhangSan + QStringLiteral("你好。") + silence(500) + LiSi + QStringLiteral("再见。")
                                     + silence(500);
    // Text before the first marker gets no switch and is left in whatever voice is current. "Hi."
    // ends with ".", which is followed by nothing, so it gets 1000 ms.
    QTest::newRow("text before the first marker stays")
        << QStringLiteral("旁白。李四：Hi.") << QStringLiteral("旁白。") + silence(500) + LiSi + QStringLiteral("Hi.")
                                                  + silence(1000);
    // A switch is written every time a marker occurs, even when the same role speaks again. None
    // of "一", "二" or "三" is a pause symbol, so no silence appears.
    QTest::newRow("a role speaks again") << QStringLiteral("张三：一李四：二张三：三")
                                         << ZhangSan + QStringLiteral("一") + LiSi + QStringLiteral("二") + ZhangSan
                                                + QStringLiteral("三");
    // "张三说：" has "说" between the name and the colon, so only "李四：" counts as a marker.
    QTest::newRow("name without colon is text") << QStringLiteral("张三说：李四：好")
                                                << QStringLiteral("张三说：") + LiSi + QStringLiteral("好");
    // Only the full-width "：" makes a marker. "张三:" with an ASCII colon stays as ordinary text.
    QTest::newRow("half-width colon is no marker") << QStringLiteral("张三:好李四：好")
                                                   << QStringLiteral("张三:好") + LiSi + QStringLiteral("好");
}

void TestGenerationMarkup::roleMarkup()
{
    QFETCH(QString, text);
    QFETCH(QString, markup);
    // keep is true, so pause symbols stay in the text next to their silence tags.
    const std::optional<QString> marked = buildRoleMarkup(text, twoRoles(), pauseTable(), true);
    QVERIFY(marked);
    QCOMPARE(*marked, markup);
}

void TestGenerationMarkup::roleMarkupRefusesATextWithoutMarkers()
{
    // With no marker anywhere, buildRoleMarkup returns an empty optional instead of unchanged
    // text. "张三说话" has no colon, so it is not a marker.
    QVERIFY(!buildRoleMarkup(QStringLiteral("没有角色。张三说话"), twoRoles(), pauseTable(), true));
    // A row without a name takes no part, even when its empty marker "：" occurs.
    QVERIFY(!buildRoleMarkup(QStringLiteral("：你好"), {{QString(), QStringLiteral("v"), {}, {}}}, {}, true));
    // A name made only of a space is handled like an empty name, so " ：" does not make a marker.
    QVERIFY(!buildRoleMarkup(QStringLiteral(" ：你好"), {{QStringLiteral(" "), QStringLiteral("v"), {}, {}}}, {}, true));
}

// A line break as a pause symbol must not split the voice switch or leave a role's
// name behind.
void TestGenerationMarkup::lineBreakPausesLeaveVoiceSwitchesWhole()
{
    // "\r" maps to silence(200) and "\n" maps to silence(300).
    const QList<PauseSymbol> pauses{{QStringLiteral("\n"), QStringLiteral("0.3")},
                                    {QStringLiteral("\r"), QStringLiteral("0.2")}};
    const std::optional<QString> marked =
        buildRoleMarkup(QStringLiteral("张三：你好\r\n李四：再见"), twoRoles(), pauses, true);
    QVERIFY(marked);
    // Trace: "李四：" is removed, and both line-break characters stay, each followed by its own
    // silence. LiSi's switch comes only after the last pause, so no break or silence lands inside
    // it.
    QCOMPARE(*marked, ZhangSan + QStringLiteral("你好\r") + silence(200) + QStringLiteral("\n") + silence(300) + LiSi
                          + QStringLiteral("再见"));
}

void TestGenerationMarkup::preparerPicksTheBuilder_data()
{
    QTest::addColumn<bool>("mixedOn");
    QTest::addColumn<bool>("withPauses");
    QTest::addColumn<bool>("roleReading");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("prepared");
    QTest::addColumn<bool>("isMarkup");
    QTest::addColumn<QString>("refusal");

    const QString chinese = QStringLiteral("{C}");
    // Without mixed reading, pauses or roles, the text comes back untouched and isMarkup is false.
    QTest::newRow("plain") << false << false << false << QStringLiteral("你好Hello。") << QStringLiteral("你好Hello。")
                           << false << QString();
    QTest::newRow("pauses") << false << true << false << QStringLiteral("你好Hello。")
                            << QStringLiteral("你好Hello。") + silence(500) << true << QString();
    // Each run of Chinese and each run of Latin letters gets its own switch, written as {C} and
    // {L} and replaced further down.
    QTest::newRow("mixed without pauses") << true << false << false << QStringLiteral("你好Hello")
                                          << QStringLiteral("{C}你好{L}Hello") << true << QString();
    // "。" counts as part of a Chinese run, so after "Hello" the Chinese switch is written again
    // before "。" and its 500 ms.
    QTest::newRow("mixed with pauses") << true << true << false << QStringLiteral("你好Hello。")
                                       << QStringLiteral("{C}你好{L}Hello{C}。") + silence(500) << true << QString();
    // Role reading takes priority over mixed reading: with mixedOn true the output still contains
    // only role switches, with no {C} or {L}.
    QTest::newRow("roles") << true << true << true << QStringLiteral("张三：好。")
                           << ZhangSan + QStringLiteral("好。") + silence(500) << true << QString();
    // Role markup is produced even when mixed reading is off and there are no pauses. isMarkup is
    // true in that case too.
    QTest::newRow("roles without pauses") << false << false << true << QStringLiteral("张三：好。")
                                          << ZhangSan + QStringLiteral("好。") << true << QString();
    // A role text with no marker gives empty text, isMarkup false and the refusal string to show
    // to the user.
    QTest::newRow("no role in the text") << false << true << true << QStringLiteral("好。") << QString() << false
                                         << QStringLiteral("没有可朗读的角色，无法生成声音，请设置好角色！");
}

void TestGenerationMarkup::preparerPicksTheBuilder()
{
    QFETCH(bool, mixedOn);
    QFETCH(bool, withPauses);
    QFETCH(bool, roleReading);
    QFETCH(QString, text);
    QFETCH(QString, prepared);
    QFETCH(bool, isMarkup);
    QFETCH(QString, refusal);

    GenerationMarkupSettings settings;
    settings.mixedReadingOn = mixedOn;
    settings.mixed.chineseSwitch = QStringLiteral("<voice required=\"NAME=zh\"/>");
    settings.mixed.lettersSwitch = QStringLiteral("<voice required=\"NAME=en\"/>");
    // A table whose pauses are all 0 counts as no pauses.
    settings.mixed.pauses = {{QStringLiteral("。"), withPauses ? QStringLiteral("0.5") : QStringLiteral("0")}};
    // The marker symbols carry 1 s in every row, yet the "plain" row still comes back unmarked.
    // Their pauses therefore do not count toward the table having pauses.
    for (const QString &marker : PauseSymbolTable::markerSymbols())
        settings.mixed.pauses.append({marker, QStringLiteral("1")});
    settings.roles = twoRoles();
    const MarkupGenerationText preparer(settings);
    const PreparedGenerationText result =
        preparer.prepare(text, roleReading ? ReadingKind::Role : ReadingKind::Normal);
    // The expected strings use {C} and {L} as placeholders. They are replaced with the switches
    // actually set on the settings, so the data rows stay short.
    prepared.replace(QStringLiteral("{C}"), settings.mixed.chineseSwitch);
    prepared.replace(QStringLiteral("{L}"), settings.mixed.lettersSwitch);
    QCOMPARE(result.text, prepared);
    QCOMPARE(result.isMarkup, isMarkup);
    QCOMPARE(result.refusal, refusal);
}

void TestGenerationMarkup::settingsSnapshotChoosesTheVoices()
{
    test::TestDataDir data;
    // Stored defaults are applied first. The sets below then change only what this test depends
    // on.
    test::setDefaultSettings(data.settings);
    Settings &settings = data.settings;
    settings.set(keys::MixedLanguageReading, true);
    settings.set(keys::Volume, 80);
    settings.set(keys::Rate, -3);
    settings.set(keys::SecondVolume, 60);
    settings.set(keys::SecondRate, 4);
    settings.set(keys::IncludeTailSymbol, false);
    settings.set(keys::LongNumbersAsDigits, true);
    // The reading voice takes Volume and Rate, and the background voice takes SecondVolume and
    // SecondRate. Both go through the same voiceSwitchMarkup used by the code under test.
    const QString reading = voiceSwitchMarkup(QStringLiteral("zh"), QStringLiteral("80"), QStringLiteral("-3"));
    const QString background = voiceSwitchMarkup(QStringLiteral("en"), QStringLiteral("60"), QStringLiteral("4"));
    const QList<PauseSymbol> pauses{{QStringLiteral("。"), QStringLiteral("0.5")}};

    // Background voice for English (the default): 你好 in the reading voice, Hello in the other.
    auto snapshot = [&] {
        // Each call makes a new snapshot, so a settings change shows up only in preparers built
        // after it.
        return GenerationMarkupSettings::from(settings, QStringLiteral("zh"), QStringLiteral("en"), pauses, twoRoles());
    };
    QCOMPARE(MarkupGenerationText(snapshot()).prepare(QStringLiteral("你好Hello"), ReadingKind::Normal).text,
             reading + QStringLiteral("你好") + background + QStringLiteral("Hello"));
    // With LongNumbersAsDigits on, "12345" is read digit by digit as "一二三四五". With
    // IncludeTailSymbol off, "。" is dropped but its silence(500) stays.
    QCOMPARE(MarkupGenerationText(snapshot()).prepare(QStringLiteral("第12345号。"), ReadingKind::Normal).text,
             reading + QStringLiteral("第一二三四五号") + silence(500));

    // The languages swap voices: the background voice now reads Chinese and the reading voice
    // reads letters.
    settings.set(keys::SecondVoiceReadsEnglish, false);
    settings.set(keys::SecondVoiceReadsChinese, true);
    QCOMPARE(MarkupGenerationText(snapshot()).prepare(QStringLiteral("你好Hello"), ReadingKind::Normal).text,
             background + QStringLiteral("你好") + reading + QStringLiteral("Hello"));

    // The snapshot is what the preparer knows: later changes of the settings do not reach it.
    const MarkupGenerationText taken(snapshot());
    settings.set(keys::MixedLanguageReading, false);
    // taken was built while mixed reading was on and the second voice read Chinese. It still puts
    // the background switch before "你好".
    QCOMPARE(taken.prepare(QStringLiteral("你好"), ReadingKind::Normal).text, background + QStringLiteral("你好"));
    // A snapshot taken after mixed reading was turned off gives the plain text, with no switch.
    QCOMPARE(MarkupGenerationText(snapshot()).prepare(QStringLiteral("你好"), ReadingKind::Normal).text,
             QStringLiteral("你好"));
}

QTEST_GUILESS_MAIN(TestGenerationMarkup)
#include "tst_generationmarkup.moc"
