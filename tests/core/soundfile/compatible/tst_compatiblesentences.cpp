/*
 * Checks how text is cut into sentences at pause symbols and how each sentence becomes a planned
 * piece with a lyric and a pause length. One pause table, two voice-switch strings and a role list
 * feed both cutCompatibleSentences and planCompatibleSentences. The lyrics helper reduces a plan
 * to its lyric texts so whole plans can be compared at once. The cases cover keeping or dropping
 * the closing symbol, switching voice for each language run, speaking in each role's voice, and
 * refusing text where no listed role speaks.
 */
#include "core/soundfile/CompatibleSentences.h"

#include <QtTest>

using namespace vellora;

namespace {

// Pause seconds are given as strings. "END" is written in capitals so the case-insensitive match
// can be tested, and the first marker symbol gets a pause of 3 even though it never cuts a
// sentence.
QList<PauseSymbol> table()
{
    return {{QStringLiteral("。"), QStringLiteral("1")},
            {QStringLiteral("，"), QStringLiteral("0")},
            {QStringLiteral("."), QStringLiteral("0.5")},
            {QStringLiteral("END"), QStringLiteral("2")},
            {QStringLiteral("\n"), QStringLiteral("0.3")},
            {PauseSymbolTable::markerSymbols().first(), QStringLiteral("3")}};
}

// Switch markup placed in front of each run of Chinese or letters when mixed reading is on.
const QString Chinese = QStringLiteral("<voice required=\"NAME=zh\"/>");
const QString Letters = QStringLiteral("<voice required=\"NAME=en\"/>");

// keepSymbol sets whether the pause symbol stays in spoken text, and mixed turns mixed reading on.
// The switch strings are set even when mixed reading is off.
GenerationMarkupSettings settings(bool keepSymbol, bool mixed = false)
{
    GenerationMarkupSettings s;
    s.mixedReadingOn = mixed;
    s.mixed.pauses = table();
    s.mixed.keepPauseSymbol = keepSymbol;
    s.mixed.chineseSwitch = Chinese;
    s.mixed.lettersSwitch = Letters;
    // Each role is a name, a voice and two values that are handed on to voiceSwitchMarkup, as the
    // role test expects.
    s.roles = {{QStringLiteral("张三"), QStringLiteral("voiceA"), QStringLiteral("80"), QStringLiteral("2")},
               {QStringLiteral(""), QStringLiteral("voiceB"), QStringLiteral("100"), QStringLiteral("0")},
               {QStringLiteral("李四"), QStringLiteral("voiceC"), QStringLiteral("100"), QStringLiteral("-1")}};
    return s;
}

QStringList lyrics(const CompatiblePlan &plan)
{
    QStringList texts;
    for (const CompatibleSentence &sentence : plan.sentences)
        texts.append(sentence.lyric);
    return texts;
}

} // namespace

using Cuts = QList<CutSentence>;

class TestCompatibleSentences : public QObject {
    Q_OBJECT
private slots:
    void cut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("includeSymbol");
        QTest::addColumn<Cuts>("expected");
        // Builds a CutSentence from a UTF-8 literal and its pause in seconds.
        const auto s = [](const char *text, double pause) { return CutSentence{QString::fromUtf8(text), pause}; };
        QTest::newRow("closing symbols kept") << QStringLiteral("你好。再见。") << true
                                              << Cuts{s("你好。", 1), s("再见。", 1)};
        QTest::newRow("closing symbols dropped") << QStringLiteral("你好。再见。") << false
                                                 << Cuts{s("你好", 1), s("再见", 1)};
        // "，" has a pause of 0 in the table, and a closing sentence with no symbol also gets 0.
        QTest::newRow("last sentence without symbol has no pause")
            << QStringLiteral("你好，再见") << true << Cuts{s("你好，", 0), s("再见", 0)};
        // The "." between digits does not cut, but the "." after "米" does, with its 0.5 pause.
        QTest::newRow("decimal point is no cut") << QStringLiteral("约3.14米.好") << true
                                                 << Cuts{s("约3.14米.", 0.5), s("好", 0)};
        // "end" matches the table's "END", and the space after it starts the next sentence.
        QTest::newRow("symbol found ignoring case")
            << QStringLiteral("ab end cd") << true << Cuts{s("ab end", 2), s(" cd", 0)};
        // The empty stretches between line breaks produce no sentence, and the breaks do not show
        // up in the text of "二".
        QTest::newRow("line breaks alone are not sentences")
            << QStringLiteral("一。\n\n二") << true << Cuts{s("一。", 1), s("二", 0)};
        QTest::newRow("music markers never cut")
            << QStringLiteral("甲") + PauseSymbolTable::markerSymbols().first() + QStringLiteral("乙") << true
            << Cuts{CutSentence{QStringLiteral("甲") + PauseSymbolTable::markerSymbols().first() + QStringLiteral("乙"), 0}};
        // Empty text gives no sentences, not one empty sentence.
        QTest::newRow("empty text") << QString() << true << Cuts{};
    }
    void cut()
    {
        QFETCH(QString, text);
        QFETCH(bool, includeSymbol);
        QFETCH(Cuts, expected);
        QCOMPARE(cutCompatibleSentences(text, table(), includeSymbol), expected);
    }

    void lyricFilesKeepTheClosingSymbol()
    {
        const QString text = QStringLiteral("你好。再见。");
        // With the last argument true, the lyric keeps "。" even though the settings drop it from
        // what is spoken.
        QCOMPARE(lyrics(planCompatibleSentences(text, ReadingKind::Normal, settings(false), true)),
                 (QStringList{QStringLiteral("你好。"), QStringLiteral("再见。")}));
        const CompatiblePlan plain = planCompatibleSentences(text, ReadingKind::Normal, settings(false), false);
        QCOMPARE(lyrics(plain), (QStringList{QStringLiteral("你好"), QStringLiteral("再见")}));
        // Without mixed reading or roles, the piece is plain text with no markup.
        QCOMPARE(plain.sentences.first().piece, (SpeechFilePiece{QStringLiteral("你好"), SpeechFilePiece::PlainText}));
        // The pause still comes from the dropped "。", which is 1 in the table.
        QCOMPARE(plain.sentences.first().pauseSeconds, 1.0);
    }

    void mixedSentenceSwitchesVoiceForEachRun()
    {
        const CompatiblePlan plan = planCompatibleSentences(QStringLiteral("Hello你好。<b>&。?!"),
                                                            ReadingKind::Normal, settings(true, true), false);
        // Only two sentences come out, because the "?!" left over after the second "。" is not
        // spoken.
        QCOMPARE(plan.sentences.size(), 2);
        // A switch is placed in front of each run: Letters before "Hello" and Chinese before
        // "你好。".
        QCOMPARE(plan.sentences.at(0).piece,
                 (SpeechFilePiece{Letters + QStringLiteral("Hello") + Chinese + QStringLiteral("你好。"),
                                  SpeechFilePiece::Markup}));
        // The lyric carries the original text without any switch markup.
        QCOMPARE(plan.sentences.at(0).lyric, QStringLiteral("Hello你好。"));
        QCOMPARE(plan.sentences.at(0).pauseSeconds, 1.0);
        // Text that looks like markup is spoken as text; symbols in front of the first
        // run, and a sentence of symbols only, are not spoken.
        QCOMPARE(plan.sentences.at(1).piece.text, Letters + QStringLiteral("b&gt;&amp;") + Chinese + QStringLiteral("。"));
        QCOMPARE(plan.sentences.at(1).lyric, QStringLiteral("<b>&。"));
    }

    void roleTextIsSpokenInEachRolesVoice()
    {
        // "前言。" comes before any role marker, so it gives no sentence. Each "name：" marker sets
        // the voice for the sentences after it, until the next marker.
        const CompatiblePlan plan = planCompatibleSentences(QStringLiteral("前言。张三：你好。再见。李四：嗯"),
                                                            ReadingKind::Role, settings(true), false);
        QVERIFY(plan.refusal.isEmpty());
        QCOMPARE(lyrics(plan), (QStringList{QStringLiteral("你好。"), QStringLiteral("再见。"), QStringLiteral("嗯")}));
        // 张三's voice switch, built from his role entry: voiceA, "80" and "2".
        const QString zhang = voiceSwitchMarkup(QStringLiteral("voiceA"), QStringLiteral("80"), QStringLiteral("2"));
        QCOMPARE(plan.sentences.at(0).piece, (SpeechFilePiece{zhang + QStringLiteral("你好。"), SpeechFilePiece::Markup}));
        QCOMPARE(plan.sentences.at(1).piece.text, zhang + QStringLiteral("再见。"));
        // "嗯" has no closing symbol, but it still starts with 李四's switch.
        QVERIFY(plan.sentences.at(2).piece.text.startsWith(
            voiceSwitchMarkup(QStringLiteral("voiceC"), QStringLiteral("100"), QStringLiteral("-1"))));
    }

    void roleTextWithoutMarkerIsRefused()
    {
        // 王五 is not in the role list, so no sentence has a voice.
        const CompatiblePlan plan =
            planCompatibleSentences(QStringLiteral("前言。王五：你好。"), ReadingKind::Role, settings(true), true);
        QVERIFY(plan.sentences.isEmpty());
        // The plan has no sentences and reports the no-role refusal instead.
        QCOMPARE(plan.refusal, NoRoleToSpeakRefusal);
    }
};

QTEST_GUILESS_MAIN(TestCompatibleSentences)
#include "tst_compatiblesentences.moc"
