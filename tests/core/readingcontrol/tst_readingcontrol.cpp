/*
 * Qt Test cases that drive the reading control through ReadingRig. Each test builds a rig, sets
 * text, mode or settings, starts reading and advances the fake clock. It then checks what was
 * given to the engines, the editor's highlights, the panel, the window caption and the
 * controller's signals. Expected times are sums of the rig's 100 ms utterances and the pause times
 * in the symbol table, so each millisecond value can be traced by hand. Tests ending in _data
 * supply rows to the test of the same name through QFETCH.
 */
#include "fakes/ReadingRig.h"

#include "core/common/ProgramVersion.h"

#include <QtTest>

using namespace vellora;
using namespace vellora::test;

namespace {
// Starts from defaultPauseSymbols() and sets the pause of every entry equal to symbol, appending
// the symbol only when none matched. For example, symbolsWith("。", "1.5") keeps the other symbols
// and makes 「。」 wait 1.5 s.
QList<PauseSymbol> symbolsWith(const QString &symbol, const QString &pause)
{
    QList<PauseSymbol> symbols = defaultPauseSymbols();
    for (PauseSymbol &entry : symbols)
        if (entry.symbol == symbol)
            entry.pauseTime = pause;
    // The check runs after the loop, which only edits entries and never adds, so a symbol already
    // present is never added twice.
    if (std::none_of(symbols.begin(), symbols.end(), [&](const PauseSymbol &e) { return e.symbol == symbol; }))
        symbols.append({symbol, pause});
    return symbols;
}
// Status shown while a pause is waited; the rows below expect %1 to be the pause as written in the
// table, such as "1.5" or "0.25".
const QString PauseStatus = QStringLiteral("  正在执行，符号停顿时间：%1 秒");
} // namespace

class TestReadingControl : public QObject {
    Q_OBJECT
private slots:
    void readsSentenceBySentenceWithHighlight();
    void tailOptionLeavesOutClosingSymbol_data();
    void tailOptionLeavesOutClosingSymbol();
    void pauseIsWaitedWithStatus_data();
    void pauseIsWaitedWithStatus();
    void lineBreakAfterSentenceWaitsBothPauses();
    void nextSentenceIsHeardThePauseAfterTheEnd_data();
    void nextSentenceIsHeardThePauseAfterTheEnd();
    void repeatCount_data();
    void repeatCount();
    void repeatWithoutEndGoesOnUntilStopped();
    void pauseBetweenPassesUsesRepeatTimer();
    void fromCursorStartsAndRepeatsAtCaret();
    void selectionOnlyReadsSelectionAndRepeatsIt();
    void selectionOnlyWithoutSelectionSpeaksNotice();
    void emptyEditorSpeaksNotice_data();
    void emptyEditorSpeaksNotice();
    void startAtEndOfTextBeginsAgain();
    void stopDuringPauseHighlightsNothingLater();
    void pauseAndResume();
    void singleSentenceModeStepsOneSentencePerStart();
    void singleSentenceRepeatSpeaksSameSentence_data();
    void singleSentenceRepeatSpeaksSameSentence();
    void readFromCursorDuringReadingStopsFirstAndRestoresMode();
    void readSelectionOnlyRestoresModeAfterStop();
    void pasteAndReadReadsClipboardAsNewText();
    void readTextSetsTaskCaptionUntilStop();
    void taskCaptionStaysUntilTheTaskRunReallyStops_data();
    void taskCaptionStaysUntilTheTaskRunReallyStops();
    void captionOfOthersIsLeftAlone();
    void sentenceStartedTellsWhatIsGivenToTheEngine_data();
    void sentenceStartedTellsWhatIsGivenToTheEngine();
    void modeBoxHandlingShowsAndStoresCounts();
    void emptyRepeatBoxGetsOneBack();
    void specialVoicesChangeHowTextIsSpoken();
    void purgedEndEventDoesNotSkipASentence();
    void largeTextIsCutChunkByChunk();
    void startBetweenPassesTakesTheRepeatsPlace();
    void temporaryModeThatCannotStartKeepsModeBefore_data();
    void temporaryModeThatCannotStartKeepsModeBefore();
    void temporaryModeBetweenPassesEndsTheRunFirst();
    void emptyRepeatBoxReadsOnceInEveryMode_data();
    void emptyRepeatBoxReadsOnceInEveryMode();
    void pageTurnedGoesOnOnlyInModesThatReadOn_data();
    void pageTurnedGoesOnOnlyInModesThatReadOn();
};

// Default symbols pause 0, so the two sentences follow each other with no gap, 100 ms each.
void TestReadingControl::readsSentenceBySentenceWithHighlight()
{
    ReadingRig rig;
    rig.setText(QStringLiteral("你好。世界。"));
    rig.reading->startReading();

    // While reading, the start key, the role page and the selection are off, and the stop key and
    // the speaking picture are on.
    QVERIFY(rig.reading->isReading());
    QVERIFY(!rig.panel.startKeyEnabled());
    QVERIFY(rig.panel.stopKeyEnabled());
    QVERIFY(!rig.panel.rolePageEnabled());
    QVERIFY(rig.panel.speaking());
    QVERIFY(!rig.editor.selectionShown());
    rig.clock.advance(1); // the engine starts the utterance
    QCOMPARE(rig.sentencesSpoken(), QStringList{QStringLiteral("你好。")});
    QCOMPARE(rig.editor.highlightedText(), QStringLiteral("你好。"));
    QCOMPARE(rig.panel.progressValue(), 0);

    // The first utterance has ended, and with no pause the second was given at once. Progress 3 is
    // the length of 「你好。」, the part already read.
    rig.clock.advance(100);
    QCOMPARE(rig.sentencesSpoken(), (QStringList{QStringLiteral("你好。"), QStringLiteral("世界。")}));
    QCOMPARE(rig.editor.highlightedText(), QStringLiteral("世界。"));
    QCOMPARE(rig.panel.progressValue(), 3);

    // The extra 200 ms is well past the second utterance's end, so the run has finished and the
    // idle state is back.
    rig.clock.advance(200);
    QVERIFY(!rig.reading->isReading());
    QVERIFY(rig.panel.startKeyEnabled());
    QVERIFY(!rig.editor.hasHighlight());
    QVERIFY(rig.editor.selectionShown());
    QVERIFY(rig.panel.rolePageEnabled());
    QVERIFY(!rig.panel.speaking());
    QCOMPARE(rig.documentsEnded, 1);
    // The run reached the end, so the next one begins at the start.
    QCOMPARE(rig.panel.progressValue(), 0);
    // The history keeps every sentence highlighted in order, though none is highlighted now.
    QCOMPARE(rig.editor.highlightHistory(), (QStringList{QStringLiteral("你好。"), QStringLiteral("世界。")}));
}

void TestReadingControl::tailOptionLeavesOutClosingSymbol_data()
{
    // The option is the setting's text value, "真" or "假".
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("spoken");
    QTest::newRow("with tail") << QStringLiteral("真") << QStringList{QStringLiteral("你好。"), QStringLiteral("世界！")};
    // Without the tail both the highlight and the spoken text stop before the closing symbol.
    QTest::newRow("without tail") << QStringLiteral("假") << QStringList{QStringLiteral("你好"), QStringLiteral("世界")};
}

void TestReadingControl::tailOptionLeavesOutClosingSymbol()
{
    QFETCH(QString, option);
    QFETCH(QStringList, spoken);
    ReadingRig rig;
    rig.settings.setInMemory(QStringLiteral("朗读时包含尾部符号"), option);
    rig.setText(QStringLiteral("你好。世界！"));
    rig.reading->startReading();
    // 150 ms falls inside the second sentence, so both highlights are already recorded.
    rig.clock.advance(150);
    QCOMPARE(rig.editor.highlightHistory(), spoken);
    // Runs every pending timer and utterance to the end of the run.
    rig.clock.runUntilIdle();
    QCOMPARE(rig.sentencesSpoken(), spoken);
}

void TestReadingControl::pauseIsWaitedWithStatus_data()
{
    QTest::addColumn<QString>("pause");
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<QString>("shown");
    // Each row gives the pause text, its length in ms and the text the status should show.
    QTest::newRow("1.5 s") << QStringLiteral("1.5") << 1500 << QStringLiteral("1.5");
    QTest::newRow("2 s") << QStringLiteral("2") << 2000 << QStringLiteral("2");
    QTest::newRow("0.25 s") << QStringLiteral("0.25") << 250 << QStringLiteral("0.25");
}

void TestReadingControl::pauseIsWaitedWithStatus()
{
    QFETCH(QString, pause);
    QFETCH(int, waitMs);
    QFETCH(QString, shown);
    ReadingRig rig(symbolsWith(QStringLiteral("。"), pause));
    rig.setText(QStringLiteral("你好。世界。"));
    rig.reading->startReading();
    rig.clock.advance(100); // first sentence spoken and ended
    // The pause after 「。」 is waited on the sentence timer, not by the engine.
    QVERIFY(rig.reading->sentenceTimerArmed());
    QCOMPARE(rig.panel.status(), PauseStatus.arg(shown));
    // One ms before the pause ends the second sentence is still not given; for "1.5" that is 100 +
    // 1499 ms.
    rig.clock.advance(waitMs - 1);
    QCOMPARE(rig.sentencesSpoken().size(), 1);
    // At exactly waitMs after the end the second sentence is given and highlighted.
    rig.clock.advance(1);
    QCOMPARE(rig.sentencesSpoken().size(), 2);
    QCOMPARE(rig.editor.highlightedText(), QStringLiteral("世界。"));
}

void TestReadingControl::lineBreakAfterSentenceWaitsBothPauses()
{
    QList<PauseSymbol> symbols = symbolsWith(QStringLiteral("。"), QStringLiteral("1"));
    // The line break gets its own pause of 0.5 s, on top of 「。」 with 1 s.
    symbols.append({QStringLiteral("\n"), QStringLiteral("0.5")});
    ReadingRig rig(symbols);
    rig.setText(QStringLiteral("你好。\n世界。"));
    rig.reading->startReading();

    rig.clock.advance(100); // 「你好。」 ends: the line break's pause first
    QCOMPARE(rig.panel.status(), PauseStatus.arg(QStringLiteral("0.5")));
    // 100 + 499 ms is still inside the line break's pause.
    rig.clock.advance(499);
    QCOMPARE(rig.sentencesSpoken().size(), 1);
    // The empty sentence between the two boundaries has nothing to say: it is passed
    // over at once, and the pause of 「。」 follows.
    rig.clock.advance(1);
    QCOMPARE(rig.sentencesSpoken(), QStringList{QStringLiteral("你好。")});
    QCOMPARE(rig.panel.status(), PauseStatus.arg(QStringLiteral("1")));
    // The pause of 「。」 runs from 600 ms, so the second sentence is due at 1600 ms.
    rig.clock.advance(999);
    QCOMPARE(rig.sentencesSpoken().size(), 1);
    rig.clock.advance(1);
    // The line break is part of the next sentence but never spoken.
    QCOMPARE(rig.sentencesSpoken().last(), QStringLiteral("世界。"));
    // The highlight covers the line break too, since it starts the second sentence.
    QCOMPARE(rig.editor.highlightedText(), QStringLiteral("\n世界。"));
}

void TestReadingControl::nextSentenceIsHeardThePauseAfterTheEnd_data()
{
    QTest::addColumn<QString>("pause");
    // With lead 80 and pause 1 s the sentence is given at 1000 - 80 = 920 ms. A pause of 50 ms is
    // shorter than the lead, so it is given at once with that 50 ms gap.
    QTest::addColumn<int>("leadMs");  // how early the engine wants speech that follows
    QTest::addColumn<int>("givenMs"); // when the next sentence is given, after the end
    QTest::addColumn<int>("gapMs");   // the pause it is given with
    QTest::newRow("engine without lead") << QStringLiteral("1") << 0 << 1000 << 1000;
    QTest::newRow("given its lead early") << QStringLiteral("1") << 80 << 920 << 1000;
    QTest::newRow("pause shorter than the lead") << QStringLiteral("0.05") << 80 << 0 << 50;
    QTest::newRow("no pause") << QStringLiteral("0") << 80 << 0 << 0;
}

// The pause is timed by the engine from the end the listener heard: the reading
// gives the next sentence the engine's lead early, with the pause to keep.
void TestReadingControl::nextSentenceIsHeardThePauseAfterTheEnd()
{
    QFETCH(QString, pause);
    QFETCH(int, leadMs);
    QFETCH(int, givenMs);
    QFETCH(int, gapMs);
    ReadingRig rig(symbolsWith(QStringLiteral("。"), pause));
    rig.mainEngine.setFollowLead(std::chrono::milliseconds(leadMs));
    // -1 marks "not seen yet", and only the first finished utterance is recorded.
    qint64 endedAt = -1;
    qint64 secondHeardAt = -1;
    QObject::connect(&rig.mainEngine, &SpeechEngine::utteranceFinished, [&] {
        if (endedAt < 0)
            endedAt = rig.clock.elapsedMs();
    });
    QObject::connect(&rig.mainEngine, &SpeechEngine::utteranceStarted, [&](UtteranceId id) {
        // The check takes the utterance with id 2 as the second sentence's.
        if (id == 2)
            secondHeardAt = rig.clock.elapsedMs();
    });
    rig.setText(QStringLiteral("你好。世界。"));
    rig.reading->startReading();
    // Steps 1 ms at a time so endedAt is the exact end instant.
    while (endedAt < 0)
        rig.clock.advance(1);
    // Rows given at once skip this check, since the second sentence may already be out.
    if (givenMs > 0) {
        rig.clock.advance(givenMs - 1);
        QCOMPARE(rig.sentencesSpoken().size(), 1);
    }
    // Advancing 0 still lets the clock deliver what is due at this instant.
    rig.clock.advance(givenMs > 0 ? 1 : 0);
    QCOMPARE(rig.sentencesSpoken().size(), 2);
    const QList<FakeSpeechCall> speaks = rig.mainEngine.callsOf(FakeSpeechCall::Speak);
    QVERIFY(!speaks.first().options.afterPrevious); // the start of a run is heard at once
    // The gap travels in afterPrevious, so the engine itself times the pause from the heard end.
    QCOMPARE(speaks.last().options.afterPrevious, std::optional(std::chrono::milliseconds(gapMs)));
    // The 10 ms margin lets the second utterance start, and the measured gap must equal gapMs
    // exactly.
    rig.clock.advance(gapMs + 10);
    QCOMPARE(secondHeardAt - endedAt, qint64(gapMs));
}

void TestReadingControl::repeatCount_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("passes");
    // The count is text, and each pass reads the whole text once.
    QTest::newRow("1") << QStringLiteral("1") << 1;
    QTest::newRow("2") << QStringLiteral("2") << 2;
    QTest::newRow("3") << QStringLiteral("3") << 3;
}

void TestReadingControl::repeatCount()
{
    QFETCH(QString, count);
    QFETCH(int, passes);
    ReadingRig rig;
    // Each passEnded carries the pass number as its first argument.
    QSignalSpy passesEnded(rig.reading.get(), &ReadingController::passEnded);
    rig.setMode(ReadMode::Normal, count);
    rig.setText(QStringLiteral("你好。世界。"));
    rig.reading->startReading();
    rig.clock.runUntilIdle();

    QStringList expected;
    QList<int> counted;
    // Every pass speaks both sentences, and passes are numbered from 1.
    for (int i = 0; i < passes; ++i) {
        expected << QStringLiteral("你好。") << QStringLiteral("世界。");
        counted << i + 1;
    }
    QCOMPARE(rig.sentencesSpoken(), expected);
    QVERIFY(!rig.reading->isReading());
    QCOMPARE(rig.documentsEnded, 1); // the reading order runs once, after the last pass
    // Collects the pass number from each recorded passEnded signal.
    const auto passesCounted = [&passesEnded] {
        QList<int> values;
        for (const QList<QVariant> &signal : passesEnded)
            values << signal.at(0).toInt();
        return values;
    };
    QCOMPARE(passesCounted(), counted);
    // After the stop the status line tells the selection (no pass in progress).
    QCOMPARE(rig.panel.status(), QStringLiteral("  选中文本：3  文本位置：3 / 6 = 50%   第1行  当前文件名：  "));

    // The next run counts its passes afresh.
    passesEnded.clear();
    // Starts again with the same text and the same count.
    rig.reading->startReading();
    rig.clock.runUntilIdle();
    // The second run repeats the same sentences, so the spoken list doubles.
    QCOMPARE(rig.sentencesSpoken(), expected + expected);
    QCOMPARE(passesCounted(), counted);
    QCOMPARE(rig.documentsEnded, 2);
}

void TestReadingControl::repeatWithoutEndGoesOnUntilStopped()
{
    ReadingRig rig;
    // A count of "0" means repeating without end.
    rig.setMode(ReadMode::Normal, QStringLiteral("0"));
    rig.setText(QStringLiteral("你好。世界。"));
    rig.reading->startReading();
    rig.clock.advance(10 * 200 + 50); // ten passes of two sentences
    // Only a lower bound is checked, so the pass boundaries need not fall exactly on 200 ms steps.
    QVERIFY(rig.sentencesSpoken().size() >= 20);
    QVERIFY(rig.reading->isReading());
    QCOMPARE(rig.documentsEnded, 0);
    const QStringList spoken = rig.sentencesSpoken();
    // Passes alternate the two sentences, starting with the first.
    for (int i = 0; i < spoken.size(); ++i)
        QCOMPARE(spoken.at(i), i % 2 == 0 ? QStringLiteral("你好。") : QStringLiteral("世界。"));

    // After a stop, running the clock dry must give no further sentence.
    rig.reading->stopReading();
    const int after = rig.sentencesSpoken().size();
    rig.clock.runUntilIdle();
    QCOMPARE(rig.sentencesSpoken().size(), after);
    QVERIFY(!rig.reading->isReading());
}

void TestReadingControl::pauseBetweenPassesUsesRepeatTimer()
{
    // Only 「！」 waits (3 s); it closes the text, so its pause falls between passes.
    ReadingRig rig(symbolsWith(QStringLiteral("！"), QStringLiteral("3")));
    rig.setMode(ReadMode::Normal, QStringLiteral("2"));
    rig.setText(QStringLiteral("你好。世界！"));
    rig.reading->startReading();
    rig.clock.advance(200); // both sentences spoken; the pause of 「！」 follows
    rig.clock.advance(3000); // ... after the last sentence, as the pass's pause
    // Between passes the wait is on the repeat timer, not the sentence timer.
    QVERIFY(rig.reading->repeatTimerArmed());
    QVERIFY(!rig.reading->isReading()); // between passes the start key is enabled
    QCOMPARE(rig.panel.status(), PauseStatus.arg(QStringLiteral("3")));
    // One ms short of the repeat wait nothing new is given; at its end pass 2 begins with 「你好。」.
    rig.clock.advance(2999);
    QCOMPARE(rig.sentencesSpoken().size(), 2);
    rig.clock.advance(1);
    QCOMPARE(rig.sentencesSpoken().size(), 3);
    QCOMPARE(rig.sentencesSpoken().last(), QStringLiteral("你好。"));
    rig.clock.runUntilIdle(); // the second pass is the last
    QCOMPARE(rig.sentencesSpoken().size(), 4);
    // Two passes of two sentences make 4, and the document counts as ended once.
    QCOMPARE(rig.documentsEnded, 1);
    QVERIFY(!rig.reading->runInProgress());
}

void TestReadingControl::fromCursorStartsAndRepeatsAtCaret()
{
    ReadingRig rig;
    rig.setMode(ReadMode::FromCursor, QStringLiteral("2"));
    rig.setText(QStringLiteral("一。二。三。"));
    // Puts the caret at position 2, after 「一。」, with nothing selected.
    rig.editor.select(2, 0);
    rig.reading->startReading();
    rig.clock.runUntilIdle();
    // Both passes start at the caret, not at the text's start.
    QCOMPARE(rig.sentencesSpoken(), (QStringList{QStringLiteral("二。"), QStringLiteral("三。"), QStringLiteral("二。"),
                                                 QStringLiteral("三。")}));
    QCOMPARE(rig.documentsEnded, 1);
}

void TestReadingControl::selectionOnlyReadsSelectionAndRepeatsIt()
{
    ReadingRig rig;
    rig.setMode(ReadMode::SelectionOnly, QStringLiteral("2"));
    rig.setText(QStringLiteral("一。二。三。四。"));
    // select takes a start and a length, so 2 and 4 cover positions 2 to 6.
    rig.editor.select(2, 4); // 「二。三。」
    rig.reading->startReading();
    rig.clock.runUntilIdle();
    // The selection's end always closes one more (here empty) sentence, which has
    // nothing to say and is not given to the engine.
    QCOMPARE(rig.sentencesSpoken(), (QStringList{QStringLiteral("二。"), QStringLiteral("三。"),
                                                 QStringLiteral("二。"), QStringLiteral("三。")}));
    QVERIFY(!rig.reading->isReading());
    QCOMPARE(rig.documentsEnded, 1);
}

void TestReadingControl::selectionOnlyWithoutSelectionSpeaksNotice()
{
    ReadingRig rig;
    // setText left nothing selected, so selection-only has nothing to read.
    rig.setMode(ReadMode::SelectionOnly);
    rig.setText(QStringLiteral("你好。世界。"));
    rig.reading->startReading();
    rig.clock.runUntilIdle();
    const QString notice = QString::fromUtf8(NoSelectionNotice);
    // The notice becomes the caption and is spoken on the main engine as a Notice, not as a
    // sentence.
    QCOMPARE(rig.windowState.caption(), notice);
    QCOMPARE(rig.spokenOn(rig.mainEngine, SpeechPurpose::Notice), QStringList{notice});
    QVERIFY(rig.sentencesSpoken().isEmpty());
    QVERIFY(!rig.reading->isReading());
    QVERIFY(!rig.panel.speaking()); // the notice's end shows the idle picture
}

void TestReadingControl::emptyEditorSpeaksNotice_data()
{
    // Two settings pick the wording: the read-key setting "真" gives the first text, only the
    // floating icon gives the second, and neither gives the third.
    QTest::addColumn<QString>("keyFlag");
    QTest::addColumn<QString>("iconFlag");
    QTest::addColumn<QString>("words");
    QTest::newRow("read key") << QStringLiteral("真") << QStringLiteral("真")
                              << QStringLiteral("请先选中一段你希望朗读的文字，再按下F1,键即可朗读!");
    QTest::newRow("floating icon") << QStringLiteral("假") << QStringLiteral("真")
                                   << QStringLiteral("请先选中一段你希望朗读的文字，再按下朗读键即可朗读!");
    QTest::newRow("neither") << QStringLiteral("假") << QStringLiteral("假") << QStringLiteral("没有可朗读内容！");
}

void TestReadingControl::emptyEditorSpeaksNotice()
{
    QFETCH(QString, keyFlag);
    QFETCH(QString, iconFlag);
    QFETCH(QString, words);
    ReadingRig rig;
    rig.settings.setInMemory(QStringLiteral("按某键朗读选中文本"), keyFlag);
    rig.settings.setInMemory(QStringLiteral("显示朗读浮标"), iconFlag);
    rig.setText(QString());
    rig.reading->startReading();
    // Caption and status are set at once on start, before the notice is spoken.
    QCOMPARE(rig.windowState.caption(), QStringLiteral("^-^没有可朗读内容！"));
    QCOMPARE(rig.panel.status(), QStringLiteral("  提示：你所要朗读的文件(或文本)是空白的！"));
    // The speaking picture stays on until the spoken notice ends.
    QVERIFY(rig.panel.speaking());
    rig.clock.runUntilIdle();
    QCOMPARE(rig.spokenOn(rig.mainEngine, SpeechPurpose::Notice), QStringList{words});
    QVERIFY(!rig.panel.speaking());
    QVERIFY(!rig.reading->isReading());
}

void TestReadingControl::startAtEndOfTextBeginsAgain()
{
    ReadingRig rig;
    rig.setText(QStringLiteral("你好。世界。"));
    // 6 is the text length, which puts the progress at the very end.
    rig.reading->setProgressValue(6);
    rig.reading->startReading();
    rig.clock.advance(1);
    // A start at the end begins again from the first sentence.
    QCOMPARE(rig.sentencesSpoken(), QStringList{QStringLiteral("你好。")});
    QCOMPARE(rig.editor.highlightedText(), QStringLiteral("你好。"));
}

void TestReadingControl::stopDuringPauseHighlightsNothingLater()
{
    // The pause of 1.5 s leaves time to stop while the sentence timer is armed.
    ReadingRig rig(symbolsWith(QStringLiteral("。"), QStringLiteral("1.5")));
    rig.setText(QStringLiteral("你好。世界。"));
    rig.reading->startReading();
    rig.clock.advance(100);
    QVERIFY(rig.reading->sentenceTimerArmed());
    // Stopping during the pause disarms the timer, so the second sentence is never given or
    // highlighted.
    rig.reading->stopReading();
    QVERIFY(!rig.reading->sentenceTimerArmed());
    rig.clock.advance(5000);
    QVERIFY(!rig.editor.hasHighlight());
    QCOMPARE(rig.editor.highlightHistory(), QStringList{QStringLiteral("你好。")});
    QCOMPARE(rig.sentencesSpoken().size(), 1);
    QVERIFY(rig.panel.startKeyEnabled());
}

void TestReadingControl::pauseAndResume()
{
    ReadingRig rig;
    rig.setText(QStringLiteral("你好。世界。"));
    rig.reading->startReading();
    // 50 ms is halfway through the first sentence.
    rig.clock.advance(50);
    // Pausing pauses the main engine and changes the key's tip; reading still counts as in
    // progress.
    rig.reading->togglePause();
    QCOMPARE(rig.panel.pauseTip(), QStringLiteral("恢复朗读"));
    QVERIFY(rig.reading->isPaused());
    QVERIFY(rig.mainEngine.isPaused());
    QVERIFY(!rig.panel.speaking());
    // Ten seconds paused give nothing new.
    rig.clock.advance(10'000);
    QCOMPARE(rig.sentencesSpoken().size(), 1);
    QVERIFY(rig.reading->isReading());

    rig.reading->togglePause();
    QCOMPARE(rig.panel.pauseTip(), QStringLiteral("暂停朗读"));
    QVERIFY(!rig.mainEngine.isPaused());
    QVERIFY(rig.panel.speaking());
    // The engine resumes where it paused, so the remaining 50 ms finish the first sentence and the
    // second is given.
    rig.clock.advance(50); // the rest of the first sentence
    QCOMPARE(rig.sentencesSpoken().size(), 2);

    // A stop while paused resumes the engines and gives the key its tip back.
    rig.reading->togglePause();
    rig.reading->stopReading();
    QVERIFY(!rig.mainEngine.isPaused());
    QCOMPARE(rig.panel.pauseTip(), QStringLiteral("暂停朗读"));
    QVERIFY(!rig.reading->isPaused());
}

void TestReadingControl::singleSentenceModeStepsOneSentencePerStart()
{
    ReadingRig rig;
    // Single-sentence mode speaks with purpose SingleSentence, so sentencesSpoken stays empty.
    rig.setMode(ReadMode::SingleSentence);
    rig.setText(QStringLiteral("一。二。三。"));
    QStringList expected;
    // Each start speaks exactly the next sentence and ends the run, counting one document end each
    // time.
    for (const QString &sentence : {QStringLiteral("一。"), QStringLiteral("二。"), QStringLiteral("三。")}) {
        rig.reading->startReading();
        QVERIFY(rig.reading->isReading());
        rig.clock.runUntilIdle();
        expected << sentence;
        QCOMPARE(rig.spokenOn(rig.mainEngine, SpeechPurpose::SingleSentence), expected);
        QVERIFY(!rig.reading->isReading());
    }
    QVERIFY(rig.sentencesSpoken().isEmpty());
    QCOMPARE(rig.documentsEnded, 3);

    // At the end of the text the next start reaches the end; the one after begins again.
    rig.reading->startReading();
    rig.clock.runUntilIdle();
    rig.reading->startReading();
    rig.clock.runUntilIdle();
    // With 「一。」 as the last one spoken, reading has wrapped to the text's start.
    QCOMPARE(rig.spokenOn(rig.mainEngine, SpeechPurpose::SingleSentence).last(), QStringLiteral("一。"));
}

void TestReadingControl::singleSentenceRepeatSpeaksSameSentence_data()
{
    QTest::addColumn<QString>("pause"); // of 「。」: at once, or after 重复朗读时钟
    QTest::newRow("no pause") << QStringLiteral("0");
    QTest::newRow("pause between passes") << QStringLiteral("2");
}

void TestReadingControl::singleSentenceRepeatSpeaksSameSentence()
{
    QFETCH(QString, pause);
    ReadingRig rig(symbolsWith(QStringLiteral("。"), pause));
    // A count of 3 repeats the one sentence three times per start.
    rig.setMode(ReadMode::SingleSentence, QStringLiteral("3"));
    rig.setText(QStringLiteral("一。二。"));
    rig.reading->startReading();
    rig.clock.runUntilIdle();
    QCOMPARE(rig.spokenOn(rig.mainEngine, SpeechPurpose::SingleSentence),
             (QStringList{QStringLiteral("一。"), QStringLiteral("一。"), QStringLiteral("一。")}));
    // The next start moves on to the second sentence and repeats it three times.
    rig.reading->startReading();
    rig.clock.runUntilIdle();
    QCOMPARE(rig.spokenOn(rig.mainEngine, SpeechPurpose::SingleSentence).mid(3),
             (QStringList{QStringLiteral("二。"), QStringLiteral("二。"), QStringLiteral("二。")}));
}

void TestReadingControl::readFromCursorDuringReadingStopsFirstAndRestoresMode()
{
    ReadingRig rig;
    rig.setText(QStringLiteral("一。二。三。"));
    rig.reading->startReading();
    // The run is 50 ms into 「一。」 when the command comes.
    rig.clock.advance(50);
    // The caret is at 4, just before 「三。」.
    rig.editor.select(4, 0);
    // The command stops the engine first and shows FromCursor for this run only.
    rig.commands->readFromCursor();
    QCOMPARE(rig.mainEngine.callsOf(FakeSpeechCall::Stop).isEmpty(), false);
    QCOMPARE(rig.panel.modeIndex(), int(ReadMode::FromCursor));
    QCOMPARE(rig.panel.repeatText(), QStringLiteral("1")); // the count shown is not changed
    rig.clock.runUntilIdle();
    // 「一。」 had already been given, then the run reads from the caret.
    QCOMPARE(rig.sentencesSpoken(), (QStringList{QStringLiteral("一。"), QStringLiteral("三。")}));
    // After the temporary run the mode shown is Normal again.
    QCOMPARE(rig.panel.modeIndex(), int(ReadMode::Normal));
    // Nothing is left to bring back: a later run's stop keeps the mode chosen.
    rig.reading->chooseMode(int(ReadMode::SingleSentence));
    rig.reading->startReading();
    rig.reading->stopReading();
    QCOMPARE(rig.reading->mode(), ReadMode::SingleSentence);
}

void TestReadingControl::readSelectionOnlyRestoresModeAfterStop()
{
    ReadingRig rig;
    // This setting holds the repeat count used for the selection-only command.
    rig.settings.setInMemory(QStringLiteral("只朗读选中文本次"), QStringLiteral("2"));
    rig.setText(QStringLiteral("一。二。三。"));
    rig.reading->startReading();
    // Selects 「二。」 while 「一。」 is being read.
    rig.editor.select(2, 2);
    rig.commands->readSelectionOnly();
    QCOMPARE(rig.panel.modeIndex(), int(ReadMode::SelectionOnly));
    QCOMPARE(rig.panel.repeatText(), QStringLiteral("2"));
    rig.clock.runUntilIdle();
    // 「一。」 was given before the command, then the selection is read twice.
    QCOMPARE(rig.sentencesSpoken(),
             (QStringList{QStringLiteral("一。"), QStringLiteral("二。"), QStringLiteral("二。")}));
    QCOMPARE(rig.panel.modeIndex(), int(ReadMode::Normal));
    // The stored mode stays "0", as the temporary mode is never saved.
    QCOMPARE(rig.settings.text(QStringLiteral("朗读模式")), QStringLiteral("0"));
}

void TestReadingControl::pasteAndReadReadsClipboardAsNewText()
{
    ReadingRig rig;
    rig.setMode(ReadMode::SingleSentence);
    rig.setText(QStringLiteral("旧的。文本。"));
    // Progress 3 is mid-text, to show that the pasted text is read from its start.
    rig.reading->setProgressValue(3);
    // The fake clipboard starts empty.
    rig.commands->pasteAndRead(); // empty clipboard: nothing
    QCOMPARE(rig.editor.text(), QStringLiteral("旧的。文本。"));

    rig.panel.setClipboard(QStringLiteral("新的。"));
    rig.commands->pasteAndRead();
    QCOMPARE(rig.editor.text(), QStringLiteral("新的。"));
    // Paste-and-read switches from SingleSentence to Normal.
    QCOMPARE(rig.panel.modeIndex(), int(ReadMode::Normal));
    rig.clock.runUntilIdle();
    QCOMPARE(rig.sentencesSpoken(), QStringList{QStringLiteral("新的。")});
}

void TestReadingControl::readTextSetsTaskCaptionUntilStop()
{
    ReadingRig rig;
    rig.commands->readText(QStringLiteral("任务。"));
    // The task caption is the program title plus more, so it starts with programTitle().
    QCOMPARE(rig.windowState.caption(), ReadingController::taskCaption());
    QVERIFY(rig.windowState.caption().startsWith(programTitle()));
    rig.clock.runUntilIdle();
    QCOMPARE(rig.sentencesSpoken(), QStringList{QStringLiteral("任务。")});
    // When the run ends the caption goes back to the bare program title.
    QCOMPARE(rig.windowState.caption(), programTitle());
}

void TestReadingControl::taskCaptionStaysUntilTheTaskRunReallyStops_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("count");
    // A stop after 0 ms hits the empty-text case right after its notice starts.
    QTest::addColumn<int>("stopAfterMs"); // the stop key; -1: the run ends by itself
    QTest::newRow("stop key") << QStringLiteral("一。二。") << QStringLiteral("1") << 150;
    QTest::newRow("between passes") << QStringLiteral("一。二。") << QStringLiteral("2") << -1;
    // Nothing to read: a notice, but the caption tells the task until the next real stop.
    QTest::newRow("empty text") << QString() << QStringLiteral("1") << 0;
}

void TestReadingControl::taskCaptionStaysUntilTheTaskRunReallyStops()
{
    QFETCH(QString, text);
    QFETCH(QString, count);
    QFETCH(int, stopAfterMs);
    // 「。」 waits 1 s, so each sentence takes 100 + 1000 ms.
    ReadingRig rig(symbolsWith(QStringLiteral("。"), QStringLiteral("1")));
    // Reloading the modes is needed because the rig loaded them before this count was set.
    rig.settings.setInMemory(QStringLiteral("朗读次"), count);
    rig.reading->modes().loadFromSettings();
    rig.commands->readText(text);
    QCOMPARE(rig.windowState.caption(), ReadingController::taskCaption());

    if (stopAfterMs >= 0) {
        rig.clock.advance(stopAfterMs);
        QCOMPARE(rig.windowState.caption(), ReadingController::taskCaption());
        // Only this real stop, not the pause or the notice, puts the title back.
        rig.reading->stopReading();
    } else {
        rig.clock.advance(2 * 1100); // the first pass and its pause
        QVERIFY(rig.reading->repeatTimerArmed());
        QCOMPARE(rig.windowState.caption(), ReadingController::taskCaption());
        rig.clock.runUntilIdle();
        // The run ended by itself after its last pass, and the caption is restored then.
        QCOMPARE(rig.documentsEnded, 1);
    }
    QCOMPARE(rig.windowState.caption(), programTitle());
}

void TestReadingControl::captionOfOthersIsLeftAlone()
{
    ReadingRig rig;
    // A caption that is not the task's, which the reading must not change.
    const QString fileCaption = programTitle() + QStringLiteral("  [ 书.txt ]");

    // An ordinary run does not touch the caption, whatever it says.
    rig.windowState.setCaption(fileCaption);
    rig.setText(QStringLiteral("一。"));
    rig.reading->startReading();
    rig.clock.runUntilIdle();
    QCOMPARE(rig.windowState.caption(), fileCaption);

    // A task with nothing to read, then a new document with its own caption: the
    // task's caption is gone with its text, and a later stop leaves the new one.
    rig.commands->readText(QString());
    QCOMPARE(rig.windowState.caption(), ReadingController::taskCaption());
    rig.reading->resetForNewDocument();
    rig.windowState.setCaption(fileCaption);
    rig.reading->stopReading();
    QCOMPARE(rig.windowState.caption(), fileCaption);

    // A notice in between also tells something else than the task.
    rig.commands->readText(QStringLiteral("任务。"));
    // A jump stop ends the task run without a user stop.
    rig.reading->stop(StopKind::Jump);
    rig.reading->chooseMode(int(ReadMode::SelectionOnly));
    rig.editor.select(0, 0); // nothing selected
    // With nothing selected this start speaks the no-selection notice, which replaces the caption.
    rig.reading->startReading();
    QCOMPARE(rig.windowState.caption(), QString::fromUtf8(NoSelectionNotice));
    rig.reading->stopReading();
    // The stop leaves the notice caption, since it is not the task's.
    QCOMPARE(rig.windowState.caption(), QString::fromUtf8(NoSelectionNotice));
}

void TestReadingControl::sentenceStartedTellsWhatIsGivenToTheEngine_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("tail");
    // Rows record start position, length and text given for each sentenceStarted.
    QTest::addColumn<QStringList>("started"); // "start length text" per signal
    QTest::newRow("朗读") << int(ReadMode::Normal) << QStringLiteral("真")
                          << QStringList{QStringLiteral("0 3 你好。"), QStringLiteral("3 3 世界！")};
    // Without the tail the length is 2, but the second sentence still starts at 3 in the text.
    QTest::newRow("朗读, without tail") << int(ReadMode::Normal) << QStringLiteral("假")
                                        << QStringList{QStringLiteral("0 2 你好"), QStringLiteral("3 2 世界")};
    // Single-sentence mode reads one sentence per start, so it sends one signal.
    QTest::newRow("单句朗读") << int(ReadMode::SingleSentence) << QStringLiteral("真")
                              << QStringList{QStringLiteral("0 3 你好。")};
}

void TestReadingControl::sentenceStartedTellsWhatIsGivenToTheEngine()
{
    QFETCH(int, mode);
    QFETCH(QString, tail);
    QFETCH(QStringList, started);
    ReadingRig rig;
    rig.settings.setInMemory(QStringLiteral("朗读时包含尾部符号"), tail);
    rig.setMode(ReadMode(mode));
    rig.setText(QStringLiteral("你好。世界！"));
    QSignalSpy spy(rig.reading.get(), &ReadingController::sentenceStarted);

    // Positioned without reading: nothing is given to the engine.
    rig.reading->positionNextSentence();
    QVERIFY(spy.isEmpty());
    // Reset and set the text again so the run starts from the beginning.
    rig.reading->resetForNewDocument();
    rig.setText(QStringLiteral("你好。世界！"));

    rig.reading->startReading();
    rig.clock.runUntilIdle();
    QStringList told;
    // Builds "start length text" strings from the three signal arguments.
    for (const QList<QVariant> &signal : spy)
        told << QStringLiteral("%1 %2 %3").arg(signal.at(0).toInt()).arg(signal.at(1).toInt()).arg(signal.at(2).toString());
    QCOMPARE(told, started);
}

void TestReadingControl::modeBoxHandlingShowsAndStoresCounts()
{
    ReadingRig rig;
    // The stored single-sentence count should show up when that mode is chosen.
    rig.settings.setInMemory(QStringLiteral("单句朗读次"), QStringLiteral("5"));
    rig.setText(QStringLiteral("你好。世界。"));
    rig.reading->startReading();
    // Choosing a mode while reading stops the reading.
    rig.reading->chooseMode(int(ReadMode::SingleSentence));
    QVERIFY(!rig.reading->isReading()); // a choice stops reading
    QCOMPARE(rig.panel.repeatText(), QStringLiteral("5"));
    QCOMPARE(rig.settings.text(QStringLiteral("朗读模式")), QStringLiteral("1"));
    // Editing the box stores into the count of the current mode only, and Normal's 朗读次 keeps "1".
    rig.reading->modes().editRepeatText(QStringLiteral("7"));
    QCOMPARE(rig.settings.text(QStringLiteral("单句朗读次")), QStringLiteral("7"));
    QCOMPARE(rig.settings.text(QStringLiteral("朗读次")), QStringLiteral("1"));
}

void TestReadingControl::emptyRepeatBoxGetsOneBack()
{
    ReadingRig rig;
    // While editing, an empty box is stored as empty.
    rig.reading->modes().editRepeatText(QString());
    QCOMPARE(rig.settings.text(QStringLiteral("朗读次")), QString());
    // Leaving the box puts "1" back in both the panel and the setting.
    rig.reading->modes().finishRepeatEdit();
    QCOMPARE(rig.panel.repeatText(), QStringLiteral("1"));
    QCOMPARE(rig.settings.text(QStringLiteral("朗读次")), QStringLiteral("1"));
    // Not a number reads as 0: without end.
    rig.reading->modes().editRepeatText(QStringLiteral("abc"));
    QCOMPARE(rig.reading->modes().repeatCount(), 0);
}

void TestReadingControl::specialVoicesChangeHowTextIsSpoken()
{
    ReadingRig rig;
    struct SpecialVoice : VoiceApplier {
        // Reads voice at call time, so changing it later through the reference below takes effect
        // on the next start.
        QString voice = QString::fromUtf8(SentenceSpeaker::SecondEngineVoice);
        QString readingVoiceName() const override { return voice; }
        QString toTraditional(const QString &text) const override { return text + QStringLiteral("(繁)"); }
    } special;
    QString &voice = special.voice;
    rig.reading->setVoiceApplier(special);
    rig.setText(QStringLiteral("你好\n吗。"));
    rig.reading->startReading();
    rig.clock.advance(1);
    // With the second engine's voice the text goes to the second engine, without its line break
    // and with a space appended.
    QCOMPARE(rig.spokenOn(rig.secondEngine, SpeechPurpose::Sentence), QStringList{QStringLiteral("你好吗。 ")});
    QVERIFY(rig.sentencesSpoken().isEmpty());
    rig.reading->stopReading();

    // With the traditional voice the main engine speaks, and the text first goes through
    // toTraditional.
    voice = QString::fromUtf8(SentenceSpeaker::TraditionalVoice);
    rig.reading->startReading();
    rig.clock.advance(1);
    QCOMPARE(rig.sentencesSpoken(), QStringList{QStringLiteral("你好吗。(繁)")});
}

void TestReadingControl::purgedEndEventDoesNotSkipASentence()
{
    ReadingRig rig;
    rig.setText(QStringLiteral("一。二。三。"));
    rig.reading->startReading();
    rig.clock.advance(50);
    // An internal stop while speaking, and an immediate new start: the end event of
    // the purged speech arrives after the new sentence was given to the engine.
    rig.reading->stop(StopKind::Jump);
    rig.reading->startReading();
    rig.clock.advance(1);
    QCOMPARE(rig.editor.highlightedText(), QStringLiteral("一。"));
    QCOMPARE(rig.sentencesSpoken(), (QStringList{QStringLiteral("一。"), QStringLiteral("一。")}));
    rig.clock.advance(98); // the new 「一。」 sounds from 50 to 150 ms
    QCOMPARE(rig.sentencesSpoken().size(), 2);
    rig.clock.advance(1);
    QCOMPARE(rig.sentencesSpoken().last(), QStringLiteral("二。"));
}

void TestReadingControl::largeTextIsCutChunkByChunk()
{
    // An empty table reads as one chunk of at most 10,240, so 5000 positions fit in one utterance.
    ReadingRig rig(QList<PauseSymbol>{}); // no symbols: chunks of 10,240 positions
    rig.setText(QString(5000, QChar(u'字')));
    rig.reading->startReading();
    rig.clock.runUntilIdle();
    QCOMPARE(rig.sentencesSpoken().size(), 1);
    QCOMPARE(rig.sentencesSpoken().first().size(), 5000);

    ReadingRig small; // with symbols: chunks of 1,024
    // 2100 = 1024 + 1024 + 52, hence three chunks.
    small.setText(QString(2100, QChar(u'字')));
    small.reading->startReading();
    small.clock.runUntilIdle();
    const QStringList spoken = small.sentencesSpoken();
    QCOMPARE(spoken.size(), 3);
    QCOMPARE(spoken.at(0).size(), 1024);
    QCOMPARE(spoken.at(1).size(), 1024);
    QCOMPARE(spoken.at(2).size(), 52);
}

void TestReadingControl::startBetweenPassesTakesTheRepeatsPlace()
{
    ReadingRig rig(symbolsWith(QStringLiteral("。"), QStringLiteral("2")));
    // Single-sentence mode, twice, with a 2 s pause after 「。」 waited on the repeat timer.
    rig.setMode(ReadMode::SingleSentence, QStringLiteral("2"));
    rig.setText(QStringLiteral("一。二。"));
    rig.reading->startReading();
    rig.clock.advance(100); // 「一。」 spoken: the repeat waits 2 s, start key enabled
    QVERIFY(rig.reading->repeatTimerArmed());
    QVERIFY(!rig.reading->isReading());

    rig.reading->startReading(); // the user does not wait
    QVERIFY(!rig.reading->repeatTimerArmed());
    rig.clock.runUntilIdle();
    QCOMPARE(rig.spokenOn(rig.mainEngine, SpeechPurpose::SingleSentence),
             (QStringList{QStringLiteral("一。"), QStringLiteral("一。")}));
    QVERIFY(!rig.reading->isReading());
    QCOMPARE(rig.documentsEnded, 1); // the second pass was the last

    // The next start goes on with the next sentence instead of repeating the old one.
    rig.reading->startReading();
    rig.clock.advance(1);
    QCOMPARE(rig.spokenOn(rig.mainEngine, SpeechPurpose::SingleSentence).last(), QStringLiteral("二。"));
}

void TestReadingControl::emptyRepeatBoxReadsOnceInEveryMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<SpeechPurpose>("purpose");
    QTest::addColumn<QStringList>("spoken");
    QTest::newRow("朗读") << int(ReadMode::Normal) << SpeechPurpose::Sentence
                          << QStringList{QStringLiteral("一。"), QStringLiteral("二。")};
    QTest::newRow("单句朗读") << int(ReadMode::SingleSentence) << SpeechPurpose::SingleSentence
                              << QStringList{QStringLiteral("一。")};
}

void TestReadingControl::emptyRepeatBoxReadsOnceInEveryMode()
{
    QFETCH(int, mode);
    QFETCH(SpeechPurpose, purpose);
    QFETCH(QStringList, spoken);
    ReadingRig rig;
    // The box was emptied and never left, so no "1" was put back before the start.
    rig.setMode(ReadMode(mode), QString()); // emptied, and started before the box was left
    rig.setText(QStringLiteral("一。二。"));
    rig.reading->startReading();
    // The start itself shows the count as 1.
    QCOMPARE(rig.panel.repeatText(), QStringLiteral("1"));
    // 5000 ms covers one pass in either mode, so a second pass would show up here.
    rig.clock.advance(5000);
    QCOMPARE(rig.spokenOn(rig.mainEngine, purpose), spoken);
    QVERIFY(!rig.reading->isReading());
    QVERIFY(!rig.reading->repeatTimerArmed());
}

void TestReadingControl::temporaryModeThatCannotStartKeepsModeBefore_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fromCursor"); // else only the selection
    QTest::addColumn<QString>("caption");
    const QString noSelection = QString::fromUtf8(NoSelectionNotice);
    const QString empty = QStringLiteral("^-^没有可朗读内容！");
    QTest::newRow("selection only, nothing selected") << QStringLiteral("一。二。") << false << noSelection;
    QTest::newRow("selection only, empty editor") << QString() << false << empty;
    QTest::newRow("from cursor, empty editor") << QString() << true << empty;
}

void TestReadingControl::temporaryModeThatCannotStartKeepsModeBefore()
{
    QFETCH(QString, text);
    QFETCH(bool, fromCursor);
    QFETCH(QString, caption);
    ReadingRig rig;
    // Sets up the mode before the temporary command, with count 3.
    rig.setMode(ReadMode::SingleSentence, QStringLiteral("3"));
    rig.setText(text);
    if (fromCursor)
        rig.commands->readFromCursor();
    else
        rig.commands->readSelectionOnly();
    // The notice is spoken, and the mode before stays in force.
    QCOMPARE(rig.windowState.caption(), caption);
    QVERIFY(!rig.reading->isReading());
    QCOMPARE(rig.panel.modeIndex(), int(ReadMode::SingleSentence));
    QCOMPARE(rig.reading->mode(), ReadMode::SingleSentence);
    QCOMPARE(rig.reading->modes().repeatText(), QStringLiteral("3"));
    // The stored mode stays "1", for SingleSentence.
    QCOMPARE(rig.settings.text(QStringLiteral("朗读模式")), QStringLiteral("1"));
    rig.clock.runUntilIdle();
    // The notice is spoken once the clock runs.
    QCOMPARE(rig.spokenOn(rig.mainEngine, SpeechPurpose::Notice).size(), 1);
    // Nothing is left to bring back: a later real stop keeps the mode.
    rig.reading->stopReading();
    QCOMPARE(rig.reading->mode(), ReadMode::SingleSentence);
}

void TestReadingControl::temporaryModeBetweenPassesEndsTheRunFirst()
{
    ReadingRig rig(symbolsWith(QStringLiteral("。"), QStringLiteral("2")));
    QSignalSpy passesEnded(rig.reading.get(), &ReadingController::passEnded);
    // Selection-only reads twice, and 「。」 waits 2 s.
    rig.settings.setInMemory(QStringLiteral("只朗读选中文本次"), QStringLiteral("2"));
    rig.setText(QStringLiteral("一。二。三。"));
    // Selects the whole text, positions 0 to 6.
    rig.editor.select(0, 6);
    rig.commands->readSelectionOnly(); // mode 3 for this run, twice
    rig.clock.advance(3 * (100 + 2000) + 100); // three sentences with their pauses
    QVERIFY(rig.reading->repeatTimerArmed()); // the pause of the last 「。」 before pass 2
    QCOMPARE(passesEnded.size(), 1);

    // The caret goes before 「三。」 for the next command.
    rig.editor.select(4, 0);
    // The pending repeat is dropped, which ends the first run and counts its pass, then a new run
    // starts at the caret.
    rig.commands->readFromCursor();
    QCOMPARE(rig.panel.modeIndex(), int(ReadMode::FromCursor));
    rig.clock.runUntilIdle();
    // After the three sentences of the first pass, only 「三。」 is read.
    QCOMPARE(rig.sentencesSpoken().mid(3), QStringList{QStringLiteral("三。")});
    QCOMPARE(passesEnded.size(), 2);
    QCOMPARE(passesEnded.last().at(0).toInt(), 1); // a new run, counted afresh
    QCOMPARE(rig.reading->mode(), ReadMode::Normal); // the mode before both temporary runs
    QCOMPARE(rig.settings.text(QStringLiteral("朗读模式")), QStringLiteral("0"));
}

// Expands into a main that runs every private slot without a GUI; the slots defined below are
// already declared in the class.
QTEST_GUILESS_MAIN(TestReadingControl)
void TestReadingControl::pageTurnedGoesOnOnlyInModesThatReadOn_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("readsOn");
    QTest::newRow("朗读") << int(ReadMode::Normal) << true;
    QTest::newRow("从光标位置开始朗读") << int(ReadMode::FromCursor) << true;
    QTest::newRow("单句朗读") << int(ReadMode::SingleSentence) << false;
    QTest::newRow("只朗读选中文本") << int(ReadMode::SelectionOnly) << false;
}

void TestReadingControl::pageTurnedGoesOnOnlyInModesThatReadOn()
{
    QFETCH(int, mode);
    QFETCH(bool, readsOn);
    ReadingRig rig;
    rig.setMode(ReadMode(mode));
    rig.setText(QStringLiteral("一。二。"));
    // Selects 「一。」 so selection-only mode has something to read.
    rig.editor.select(0, 2);
    rig.reading->startReading();
    rig.clock.advance(1);
    QVERIFY(rig.reading->isReading());

    // The page view put the next page into the editor.
    rig.editor.setText(QStringLiteral("新页。"));
    // Must follow the text change so the controller sees the new length before the page turn is
    // handled.
    rig.reading->checkTextLength();
    rig.editor.select(0, 0);
    // Normal and FromCursor go on reading the new page; SingleSentence and SelectionOnly end the
    // run.
    rig.reading->pageTurned();
    rig.clock.advance(1);
    QCOMPARE(rig.reading->isReading(), readsOn);
    if (readsOn)
        QCOMPARE(rig.editor.highlightedText(), QStringLiteral("新页。"));
    else
        QVERIFY(!rig.reading->runInProgress());
}

#include "tst_readingcontrol.moc"
