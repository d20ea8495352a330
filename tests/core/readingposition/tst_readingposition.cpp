/*
 * Checks how reading moves, keeps its place and shows that place. The areas covered are sentence
 * steps and progress-bar drags through ReadingNavigator, the restarts those steps leave pending,
 * following the spoken sentence in the editor view, keeping the bar's length and value in line
 * with edits and page turns, and the status-line text. Each test builds a ReadingRig with its fake
 * clock, editor, panel and speech engine, wraps its controller in a navigator, and drives it with
 * startReading, navigator calls and clock advances. Results are read back from the highlight, the
 * progress bar and the list of spoken sentences. The timings here treat each short sentence as
 * taking 100 ms on the rig's clock, so advance(101) lands inside the second sentence.
 */
#include "core/reading/position/ReadingNavigator.h"
#include "core/reading/position/SelectionStatus.h"
#include "fakes/ReadingRig.h"

#include <QtTest>

using namespace vellora;
using namespace vellora::test;

namespace {
// Three sentences of 601 positions: with chunks of 1,024 each begins a chunk of its own.
QString threeLongSentences()
{
    // The sentences start at positions 0, 601 and 1202, and the whole text is 1,803 long; those
    // starts are the highlight ranges checked in previousReachesIntoPrecedingChunk.
    return QString(600, QChar(u'甲')) + QStringLiteral("。") + QString(600, QChar(u'乙')) + QStringLiteral("。") +
           QString(600, QChar(u'丙')) + QStringLiteral("。");
}
// Builds count lines of the form 第i行。, each a sentence of its own on its own line; the follow
// tests find line i by searching for its 第i行 prefix.
QString lines(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += (i ? QStringLiteral("\n") : QString()) + QStringLiteral("第%1行。").arg(i);
    return text;
}
} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows for the test of the same
// name.
class TestReadingPosition : public QObject {
    Q_OBJECT
private slots:
    void nextOnLastSentenceDoesNothing();
    void nextWhileReadingStopsAndRestartsOnMouseMove();
    void nextWhileIdleHighlightsWithoutSpeaking();
    void previousReachesIntoPrecedingChunk();
    void previousWhileIdleStepsBackSentenceBySentence();
    void dragWhileReading_data();
    void dragWhileReading();
    void dragWhileIdleMovesCaret();
    void bothPendingFlagsStartOneRun();
    void newDocumentClearsPendingRestarts();
    void pageTurnClearsPendingRestarts();
    void stepBetweenSingleSentencePassesReadsTheNextSentence();
    void followStyles_data();
    void followStyles();
    void followAtBottomJumpsToSentenceOutOfView();
    void scrollingOffLeavesEditorAlone();
    void largerLineHeightGivesFewerRows();
    void resetAndCheckTextLength();
    void editWhileIdleMovesThePosition_data();
    void editWhileIdleMovesThePosition();
    void editWhileReadingReadsTheTextAsItIsNow_data();
    void editWhileReadingReadsTheTextAsItIsNow();
    void editKeepsTheRunsOwnPlaces();
    void stepsCrossPages();
    void statusLineText_data();
    void statusLineText();
    void actionBetweenPassesEndsTheWaitingRepeat_data();
    void actionBetweenPassesEndsTheWaitingRepeat();
    void dragInSingleSentenceModeStartsAtTheNewPlace_data();
    void dragInSingleSentenceModeStartsAtTheNewPlace();
    void nextWhilePausedDropsPausedSpeech();
    void sentenceTallerThanViewShowsFromItsFirstLine_data();
    void sentenceTallerThanViewShowsFromItsFirstLine();
    void stepsInSelectionOnlyMode();
};

// Stepping past the last sentence while it is spoken must leave the run untouched: no stop, no
// pending restart, the same highlight.
void TestReadingPosition::nextOnLastSentenceDoesNothing()
{
    ReadingRig rig;
    ReadingNavigator navigator(*rig.reading);
    rig.setText(QStringLiteral("一。二。"));
    rig.reading->startReading();
    rig.clock.advance(101); // 「二。」 is being read
    QCOMPARE(rig.editor.highlightedText(), QStringLiteral("二。"));
    // Counts the stop calls made so far, so the check after the step can show it added none.
    const int stops = rig.mainEngine.callsOf(FakeSpeechCall::Stop).size();
    navigator.nextSentence();
    QVERIFY(rig.reading->isReading());
    QVERIFY(!navigator.restartPending());
    QCOMPARE(rig.mainEngine.callsOf(FakeSpeechCall::Stop).size(), stops);
    QCOMPARE(rig.editor.highlightedText(), QStringLiteral("二。"));
}

// A step while reading stops speech at once and only marks a restart; reading resumes from the
// stepped-to sentence when restartIfPending is called.
void TestReadingPosition::nextWhileReadingStopsAndRestartsOnMouseMove()
{
    ReadingRig rig;
    ReadingNavigator navigator(*rig.reading);
    rig.setText(QStringLiteral("一。二。三。四。"));
    rig.reading->startReading();
    rig.clock.advance(50);
    navigator.nextSentence();
    QVERIFY(!rig.reading->isReading());
    QVERIFY(!rig.mainEngine.isSounding()); // speech stopped at once
    QCOMPARE(rig.editor.highlightedText(), QStringLiteral("二。"));
    QVERIFY(navigator.restartPending());
    // Five seconds pass with no new sentence, which shows the pending restart never fires by
    // itself.
    rig.clock.advance(5000);
    QCOMPARE(rig.sentencesSpoken(), QStringList{QStringLiteral("一。")});

    navigator.restartIfPending(); // the mouse moves over the panel
    QVERIFY(!navigator.restartPending());
    QVERIFY(rig.reading->isReading());
    rig.clock.runUntilIdle();
    QCOMPARE(rig.sentencesSpoken(), (QStringList{QStringLiteral("一。"), QStringLiteral("二。"), QStringLiteral("三。"),
                                                 QStringLiteral("四。")}));
    navigator.restartIfPending(); // nothing pending: nothing starts
    QVERIFY(!rig.reading->isReading());
}

// With nothing highlighted yet, the first step lands on the first sentence rather than the second,
// and idle steps never speak.
void TestReadingPosition::nextWhileIdleHighlightsWithoutSpeaking()
{
    ReadingRig rig;
    ReadingNavigator navigator(*rig.reading);
    rig.setText(QStringLiteral("一。二。三。"));
    navigator.nextSentence();
    QCOMPARE(rig.editor.highlightedText(), QStringLiteral("一。"));
    navigator.nextSentence();
    QCOMPARE(rig.editor.highlightedText(), QStringLiteral("二。"));
    navigator.nextSentence();
    QCOMPARE(rig.editor.highlightedText(), QStringLiteral("三。"));
    // The sentence starts are 0, 2 and 4, so after the third step the bar stands at 4, the start
    // of 「三。」.
    QCOMPARE(rig.panel.progressValue(), 4);
    rig.clock.runUntilIdle();
    QVERIFY(rig.mainEngine.spokenTexts().isEmpty());
    QVERIFY(!navigator.restartPending());
}

// The third sentence starts its own chunk, so stepping back from it must reach the second
// sentence, which lies in the chunk before.
void TestReadingPosition::previousReachesIntoPrecedingChunk()
{
    ReadingRig rig;
    ReadingNavigator navigator(*rig.reading);
    rig.setText(threeLongSentences());
    rig.reading->startReading();
    rig.clock.advance(201); // the third sentence, the first of its chunk, is being read
    QCOMPARE(rig.editor.highlightRange(), qMakePair(1202, 601));
    // A step back while reading also stops speech and leaves a restart pending, like a step
    // forward.
    navigator.previousSentence();
    QVERIFY(!rig.reading->isReading());
    QVERIFY(navigator.restartPending());
    QCOMPARE(rig.editor.highlightRange(), qMakePair(601, 601));
    QCOMPARE(rig.panel.progressValue(), 601);
    navigator.previousSentence();
    QCOMPARE(rig.editor.highlightRange(), qMakePair(0, 601));
    navigator.previousSentence(); // at 0: nothing before
    QCOMPARE(rig.editor.highlightRange(), qMakePair(0, 601));

    navigator.restartIfPending();
    // The restart reads from the place the last step left, 0, so the first sentence is the newest
    // one spoken.
    rig.clock.advance(1);
    QCOMPARE(rig.sentencesSpoken().last(), threeLongSentences().left(601));
}

// Idle steps back walk sentence by sentence without speaking, and in single-sentence mode each
// step speaks its sentence.
void TestReadingPosition::previousWhileIdleStepsBackSentenceBySentence()
{
    ReadingRig rig;
    ReadingNavigator navigator(*rig.reading);
    rig.setText(QStringLiteral("一。二。三。四。"));
    for (int i = 0; i < 4; ++i)
        navigator.nextSentence();
    QCOMPARE(rig.editor.highlightedText(), QStringLiteral("四。"));
    for (const QString &expected : {QStringLiteral("三。"), QStringLiteral("二。"), QStringLiteral("一。")}) {
        navigator.previousSentence();
        QCOMPARE(rig.editor.highlightedText(), expected);
    }
    QVERIFY(rig.mainEngine.spokenTexts().isEmpty());

    // In single-sentence mode the previous sentence is spoken.
    rig.setMode(ReadMode::SingleSentence);
    // From 「一。」, the step forward speaks 「二。」, and the step back then speaks 「一。」.
    navigator.nextSentence();
    rig.clock.runUntilIdle();
    navigator.previousSentence();
    rig.clock.runUntilIdle();
    QCOMPARE(rig.spokenOn(rig.mainEngine, SpeechPurpose::SingleSentence),
             (QStringList{QStringLiteral("二。"), QStringLiteral("一。")}));
}

// The mode is stored as an int column and cast back in the test; only normal reading turns a drag
// into a pending restart.
void TestReadingPosition::dragWhileReading_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("restarts");
    QTest::newRow("朗读") << int(ReadMode::Normal) << true;
    QTest::newRow("单句朗读") << int(ReadMode::SingleSentence) << false;
}

// A drag while reading stops speech and selects one position at the drop point. A restart follows
// only where restarts is true.
void TestReadingPosition::dragWhileReading()
{
    QFETCH(int, mode);
    QFETCH(bool, restarts);
    ReadingRig rig;
    ReadingNavigator navigator(*rig.reading);
    rig.setMode(ReadMode(mode));
    rig.setText(QStringLiteral("一。二。三。四。"));
    rig.reading->startReading();
    rig.clock.advance(50);
    // Position 0 is where reading already stands, so this drag changes nothing and reading goes
    // on.
    navigator.progressMoved(0); // the same place: nothing
    QVERIFY(rig.reading->isReading());

    navigator.progressMoved(4);
    QVERIFY(!rig.reading->isReading());
    QVERIFY(!rig.mainEngine.isSounding());
    QCOMPARE(rig.editor.selectionStart(), 4);
    QCOMPARE(rig.editor.selectionLength(), 1);
    QCOMPARE(navigator.dragRestartPending(), restarts);
    navigator.restartIfPending();
    QCOMPARE(rig.reading->isReading(), restarts);
    if (restarts) {
        rig.clock.advance(1);
        // Position 4 is the start of 「三。」, so the restarted run begins there.
        QCOMPARE(rig.sentencesSpoken().last(), QStringLiteral("三。"));
    }
}

// An idle drag only moves the bar and the caret; nothing is left pending and nothing is spoken.
void TestReadingPosition::dragWhileIdleMovesCaret()
{
    ReadingRig rig;
    ReadingNavigator navigator(*rig.reading);
    rig.setText(QStringLiteral("一。二。三。"));
    navigator.progressMoved(2);
    QCOMPARE(rig.panel.progressValue(), 2);
    QCOMPARE(rig.editor.selectionStart(), 2);
    QVERIFY(!navigator.dragRestartPending());
    QVERIFY(!rig.reading->isReading());
}

// The step marks restartPending and the drag marks dragRestartPending. One restartIfPending must
// then start a single run, shown by exactly one new sentence, from the drag's place 6, the start
// of 「四。」.
void TestReadingPosition::bothPendingFlagsStartOneRun()
{
    ReadingRig rig;
    ReadingNavigator navigator(*rig.reading);
    rig.setText(QStringLiteral("一。二。三。四。"));
    rig.reading->startReading();
    rig.clock.advance(50);
    navigator.nextSentence();      // restartPending
    rig.reading->startReading();
    navigator.progressMoved(6);    // dragRestartPending
    QVERIFY(navigator.restartPending() && navigator.dragRestartPending());
    const int before = rig.sentencesSpoken().size();
    navigator.restartIfPending();
    rig.clock.advance(1);
    QCOMPARE(rig.sentencesSpoken().size(), before + 1);
    QCOMPARE(rig.sentencesSpoken().last(), QStringLiteral("四。"));
}

void TestReadingPosition::newDocumentClearsPendingRestarts()
{
    ReadingRig rig;
    ReadingNavigator navigator(*rig.reading);
    rig.setText(QStringLiteral("一。二。三。"));
    rig.reading->startReading();
    navigator.nextSentence();
    QVERIFY(navigator.restartPending());
    // Resetting for a new document clears the pending restart and the highlight. It also sets the
    // bar to maximum 1 and value 0 even though the editor still holds the old text.
    rig.reading->resetForNewDocument();
    QVERIFY(!navigator.restartPending());
    QCOMPARE(rig.panel.progressMaximum(), 1);
    QCOMPARE(rig.panel.progressValue(), 0);
    QVERIFY(!rig.editor.hasHighlight());
}

// Both kinds of pending restart are set, then a page turn must clear them so that a later
// restartIfPending starts nothing.
void TestReadingPosition::pageTurnClearsPendingRestarts()
{
    ReadingRig rig;
    ReadingNavigator navigator(*rig.reading);
    rig.setText(QStringLiteral("一。二。三。"));
    rig.reading->startReading();
    rig.clock.advance(50);
    navigator.nextSentence();
    rig.reading->startReading();
    rig.clock.advance(10);
    navigator.progressMoved(4);
    QVERIFY(navigator.restartPending() && navigator.dragRestartPending());
    // The page view put the next page into the editor.
    rig.editor.setText(QStringLiteral("新页。"));
    // The length is rechecked against the new page's text before pageTurned is announced, in the
    // order the page view would use.
    rig.reading->checkTextLength();
    rig.reading->pageTurned();
    QVERIFY(!navigator.restartPending());
    QVERIFY(!navigator.dragRestartPending());
    navigator.restartIfPending();
    QVERIFY(!rig.reading->isReading());
}

// The pause after 「。」 is set to 2 s so that, in single-sentence mode with a repeat count of 2, a
// repeat timer is still waiting after the first pass.
void TestReadingPosition::stepBetweenSingleSentencePassesReadsTheNextSentence()
{
    QList<PauseSymbol> symbols = defaultPauseSymbols();
    symbols[0].pauseTime = QStringLiteral("2"); // 「。」
    ReadingRig rig(symbols);
    ReadingNavigator navigator(*rig.reading);
    rig.setMode(ReadMode::SingleSentence, QStringLiteral("2"));
    rig.setText(QStringLiteral("一。二。三。"));
    rig.reading->startReading();
    rig.clock.advance(100); // 「一。」 spoken: its repeat waits 2 s
    QVERIFY(rig.reading->repeatTimerArmed());

    // The step replaces the repeat: the next sentence, not the same one again.
    navigator.nextSentence();
    // The step disarms the waiting repeat and starts reading the next sentence at once.
    QVERIFY(!rig.reading->repeatTimerArmed());
    QVERIFY(rig.reading->isReading());
    rig.clock.runUntilIdle();
    QCOMPARE(rig.spokenOn(rig.mainEngine, SpeechPurpose::SingleSentence),
             (QStringList{QStringLiteral("一。"), QStringLiteral("二。")}));
    // It was the run's second pass.
    QCOMPARE(rig.documentsEnded, 1);
    // The stepped pass counts as the second of two, so the run ends with one document end.
    QVERIFY(!rig.reading->runInProgress());
}

void TestReadingPosition::followStyles_data()
{
    // Twenty lines; ten rows visible (100 px / 10 px).
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("scrollRow");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("expectedTop");
    QTest::newRow("centre") << QStringLiteral("真") << 2 << 0 << 12 << 12 - 5;
    QTest::newRow("row 2") << QStringLiteral("假") << 2 << 0 << 12 << 10;
    QTest::newRow("row 0") << QStringLiteral("假") << 0 << 5 << 7 << 7;
    QTest::newRow("at bottom, in view") << QStringLiteral("自") << 2 << 0 << 5 << 0;
    QTest::newRow("at bottom, last visible row") << QStringLiteral("自") << 2 << 0 << 9 << 0;
    // The sentence reaches the first row below the view: it moves up to the top area.
    QTest::newRow("at bottom, reaches the edge") << QStringLiteral("自") << 2 << 0 << 10 << 10;
}

void TestReadingPosition::followStyles()
{
    QFETCH(QString, style);
    QFETCH(int, scrollRow);
    QFETCH(int, top);
    QFETCH(int, line);
    QFETCH(int, expectedTop);
    ReadingRig rig;
    rig.settings.setInMemory(QStringLiteral("被朗读文本自动居中位置显示"), style);
    rig.settings.setInMemory(QStringLiteral("滚动行数"), QString::number(scrollRow));
    // Reloads the scroller's settings from the two in-memory values just set.
    rig.reading->scroller().loadFromSettings();
    const QString text = lines(20);
    rig.setText(text);
    rig.editor.setViewport(100, 10);
    rig.editor.setFirstVisibleLine(top);
    // A sentence that lies wholly on one line.
    const int start = int(text.indexOf(QStringLiteral("第%1行").arg(line)));
    rig.reading->setProgressValue(start);
    rig.editor.select(start, 3);
    rig.reading->followReading();
    QCOMPARE(rig.editor.firstVisibleLine(), expectedTop);
}

void TestReadingPosition::followAtBottomJumpsToSentenceOutOfView()
{
    ReadingRig rig; // style "自" by default
    const QString text = lines(40);
    rig.setText(text);
    rig.editor.setViewport(100, 10);
    rig.editor.setFirstVisibleLine(20);
    const int start = int(text.indexOf(QStringLiteral("第3行")));
    rig.reading->setProgressValue(start);
    rig.editor.select(start, 3);
    rig.reading->followReading(); // above the view: jump so that it shows at the top
    QCOMPARE(rig.editor.firstVisibleLine(), 3);
    QCOMPARE(rig.reading->scroller().scrollRow(), 0);
}

void TestReadingPosition::scrollingOffLeavesEditorAlone()
{
    ReadingRig rig;
    rig.settings.setInMemory(QStringLiteral("允许滚屏"), QStringLiteral("假"));
    const QString text = lines(40);
    rig.setText(text);
    rig.editor.setViewport(100, 10);
    const int start = int(text.indexOf(QStringLiteral("第30行")));
    rig.reading->setProgressValue(start);
    rig.editor.select(start, 3);
    rig.reading->followReading();
    QCOMPARE(rig.editor.firstVisibleLine(), 0);
    rig.reading->jumpToReadingPosition(); // the menu jumps anyway
    QCOMPARE(rig.editor.firstVisibleLine(), 30);
}

void TestReadingPosition::largerLineHeightGivesFewerRows()
{
    ReadingRig rig;
    rig.settings.setInMemory(QStringLiteral("被朗读文本自动居中位置显示"), QStringLiteral("真"));
    const QString text = lines(60);
    rig.setText(text);
    const int start = int(text.indexOf(QStringLiteral("第30行")));
    rig.reading->setProgressValue(start);
    rig.editor.select(start, 3);

    rig.editor.setViewport(200, 10);
    QCOMPARE(rig.reading->scroller().rows(), 20);
    rig.reading->followReading();
    QCOMPARE(rig.editor.firstVisibleLine(), 30 - 10);

    rig.editor.setViewport(200, 25); // a larger font
    QCOMPARE(rig.reading->scroller().rows(), 8);
    rig.reading->followReading();
    QCOMPARE(rig.editor.firstVisibleLine(), 30 - 4);
}

// The bar's maximum is the text length (4, then 6). checkTextLength keeps the value, and
// resetProgress on an empty text gives maximum 1 and value 0.
void TestReadingPosition::resetAndCheckTextLength()
{
    ReadingRig rig;
    rig.setText(QStringLiteral("一。二。"));
    QCOMPARE(rig.panel.progressMaximum(), 4);
    rig.reading->setProgressValue(2);
    rig.editor.setText(QStringLiteral("一。二。三。"));
    rig.reading->checkTextLength();
    QCOMPARE(rig.panel.progressMaximum(), 6);
    QCOMPARE(rig.panel.progressValue(), 2); // the value is kept
    rig.editor.setText(QString());
    rig.reading->resetProgress();
    QCOMPARE(rig.panel.progressMaximum(), 1); // an empty text
    QCOMPARE(rig.panel.progressValue(), 0);
}

namespace {
// Changes the editor text as a user would and tells reading, as the editor does.
void editText(ReadingRig &rig, int position, int removed, const QString &added)
{
    // The edit is applied to the editor's text first, so the controller sees the new text when it
    // is told of the change.
    QString text = rig.editor.text();
    text.replace(position, removed, added);
    rig.editor.setText(text);
    // The controller gets the edit's position, the count removed and the count added, not the text
    // itself.
    rig.reading->editorTextChanged(position, removed, int(added.size()));
}
} // namespace

// Positions in 第一句。第二句。第三句。: 第0 一1 句2 。3 第4 二5 句6 。7 第8 三9 句10 。11. Deleting the 。 at 7 merges the
// second and third sentences, so the place falls back to 4. Removing 6..9 and typing X gives
// 第一句。第二X句。 with the place still at 4. Typing at 10, after a place of 4, leaves it alone.
void TestReadingPosition::editWhileIdleMovesThePosition_data()
{
    // 第一句。第二句。第三句。: the sentences begin at 0, 4 and 8.
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("added");
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("readFirst");
    QTest::newRow("whole text replaced") << 8 << 0 << 12 << QStringLiteral("新的一句。又一句。") << 0
                                         << QStringLiteral("新的一句。");
    QTest::newRow("whole text replaced by a shorter one") << 8 << 0 << 12 << QStringLiteral("短。") << 0
                                                          << QStringLiteral("短。");
    QTest::newRow("sentence typed before") << 8 << 0 << 0 << QStringLiteral("零。") << 10
                                           << QStringLiteral("第三句。");
    QTest::newRow("sentence deleted before") << 8 << 0 << 4 << QString() << 4 << QStringLiteral("第三句。");
    QTest::newRow("symbol before it deleted") << 8 << 7 << 1 << QString() << 4
                                              << QStringLiteral("第二句第三句。");
    QTest::newRow("replaced under it") << 8 << 6 << 4 << QStringLiteral("X") << 4 << QStringLiteral("第二X句。");
    QTest::newRow("typed after it") << 4 << 10 << 0 << QStringLiteral("Y") << 4 << QStringLiteral("第二句。");
    // From the end of the text the first sentence read is the one now at the start, 零。.
    QTest::newRow("at the end, typed before it") << 12 << 0 << 0 << QStringLiteral("零。") << 14
                                                 << QStringLiteral("零。");
    QTest::newRow("at the end, without a closing symbol") << 12 << 11 << 1 << QString() << 11
                                                          << QStringLiteral("第一句。");
    // Removing positions 6 to 11 leaves 第一句。第二, six long; the place stays at 4 and reads the
    // unclosed 第二.
    QTest::newRow("tail deleted with it") << 8 << 6 << 6 << QString() << 4 << QStringLiteral("第二");
}

void TestReadingPosition::editWhileIdleMovesThePosition()
{
    QFETCH(int, before);
    QFETCH(int, position);
    QFETCH(int, removed);
    QFETCH(QString, added);
    QFETCH(int, after);
    QFETCH(QString, readFirst);
    ReadingRig rig;
    rig.setText(QStringLiteral("第一句。第二句。第三句。"));
    rig.reading->setProgressValue(before);

    editText(rig, position, removed, added);
    // The new place is checked before any reading starts, since startReading below reads from it.
    QCOMPARE(rig.panel.progressValue(), after);
    // The bar's maximum, and with it the status line, follow the text at once.
    const int length = rig.editor.textLength();
    QCOMPARE(rig.panel.progressMaximum(), length);
    // The status line must carry the new length right after the edit, before any reading.
    QVERIFY2(rig.panel.status().contains(QStringLiteral(" / %1 = ").arg(length)), qPrintable(rig.panel.status()));

    rig.reading->startReading();
    rig.clock.advance(1);
    QCOMPARE(rig.sentencesSpoken().value(0), readFirst);
}

// Rows with during 0 edit while 「第一句。」 is spoken; rows with during 1 edit while 「第二句。」 is spoken.
// Typing into the spoken sentence widens its highlight but does not change what was recorded as
// spoken. Replacing 。第二句。 at 3..7 with ，再来。 stretches the current sentence, so reading goes on
// with 「第三句。」. When the whole text is replaced, the highlight is empty and reading goes on with
// the new text from its start.
void TestReadingPosition::editWhileReadingReadsTheTextAsItIsNow_data()
{
    // 第一句。第二句。第三句。 is read; the edit comes while the sentence `during` is spoken.
    QTest::addColumn<int>("during");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("highlight");
    QTest::addColumn<QStringList>("spoken");
    const QString one = QStringLiteral("第一句。");
    const QString two = QStringLiteral("第二句。");
    const QString three = QStringLiteral("第三句。");
    QTest::newRow("sentence typed after it") << 0 << 8 << 0 << QStringLiteral("新句。") << one
                                             << QStringList{one, two, QStringLiteral("新句。"), three};
    QTest::newRow("next sentence deleted") << 0 << 4 << 4 << QString() << one << QStringList{one, three};
    QTest::newRow("typed into it") << 0 << 2 << 0 << QStringLiteral("X") << QStringLiteral("第一X句。")
                                   << QStringList{one, two, three};
    QTest::newRow("sentence before it deleted") << 1 << 0 << 4 << QString() << two << QStringList{one, two, three};
    QTest::newRow("its end and the next sentence replaced")
        << 0 << 3 << 5 << QStringLiteral("，再来。") << QStringLiteral("第一句，再来。") << QStringList{one, three};
    QTest::newRow("whole text replaced") << 1 << 0 << 12 << QStringLiteral("新文本。另一句。") << QString()
                                         << QStringList{one, two, QStringLiteral("新文本。"), QStringLiteral("另一句。")};
}

void TestReadingPosition::editWhileReadingReadsTheTextAsItIsNow()
{
    QFETCH(int, during);
    QFETCH(int, position);
    QFETCH(int, removed);
    QFETCH(QString, added);
    QFETCH(QString, highlight);
    QFETCH(QStringList, spoken);
    ReadingRig rig;
    rig.setText(QStringLiteral("第一句。第二句。第三句。"));
    rig.reading->startReading();
    // 1 + 100 × during puts the clock just inside the sentence with index during.
    rig.clock.advance(1 + 100 * during);
    QCOMPARE(rig.sentencesSpoken().size(), during + 1);

    editText(rig, position, removed, added);
    QVERIFY(rig.reading->isReading());
    // The sentence being spoken stays highlighted where the edit left it.
    QCOMPARE(rig.editor.highlightedText(), highlight);
    QCOMPARE(rig.panel.progressMaximum(), rig.editor.textLength());
    rig.clock.runUntilIdle();
    QCOMPARE(rig.sentencesSpoken(), spoken);
    // However the text changed, the run ends on its own with one document end.
    QVERIFY(!rig.reading->isReading());
    QCOMPARE(rig.documentsEnded, 1);
}

// Selection-only and from-caret runs keep their places through edits, so text before them shifts
// them and text typed inside them is read.
void TestReadingPosition::editKeepsTheRunsOwnPlaces()
{
    // "只朗读选中文本" reads what the selection holds after an edit before it, and what
    // is typed into it.
    ReadingRig rig;
    rig.setMode(ReadMode::SelectionOnly);
    rig.setText(QStringLiteral("一。二。三。四。"));
    rig.editor.select(2, 4); // 二。三。
    rig.reading->startReading();
    rig.clock.advance(1);
    // Deleting the two positions before the selection moves it from 2..5 to 0..3, still covering
    // 二。三。.
    editText(rig, 0, 2, QString());      // 二。三。四。
    // Typing at 2 falls inside the selection, which grows to take in 新。.
    editText(rig, 2, 0, QStringLiteral("新。")); // 二。新。三。四。
    rig.clock.runUntilIdle();
    // The selection's end closes one more (empty) sentence, as always; it has nothing to say.
    QCOMPARE(rig.sentencesSpoken(), (QStringList{QStringLiteral("二。"), QStringLiteral("新。"), QStringLiteral("三。")}));

    // "从光标位置开始朗读" repeats from the caret, which moves with the text.
    ReadingRig caret;
    caret.setMode(ReadMode::FromCursor, QStringLiteral("2"));
    caret.setText(QStringLiteral("一。二。"));
    // The caret is set at 2, the start of 「二。」, with no selection.
    caret.editor.select(2, 0);
    caret.reading->startReading();
    caret.clock.advance(1);
    // Two positions typed before the caret move it to 4, still the start of 「二。」, so the repeated
    // pass reads the same sentence.
    editText(caret, 0, 0, QStringLiteral("零。"));
    caret.clock.runUntilIdle();
    QCOMPARE(caret.sentencesSpoken(), (QStringList{QStringLiteral("二。"), QStringLiteral("二。")}));
}

void TestReadingPosition::stepsCrossPages()
{
    ReadingRig rig;
    ReadingNavigator navigator(*rig.reading);
    QStringList calls;
    // The fake starts on page 2. It has an earlier page while page ≥ 2 and a later one while page
    // < 3. Only a turn back changes the editor text.
    struct ThreePages : PageTurner {
        ReadingRig &rig;
        QStringList &calls;
        int page = 2;
        ThreePages(ReadingRig &r, QStringList &c) : rig(r), calls(c) {}
        bool hasLaterPage() const override { return page < 3; }
        bool hasEarlierPage() const override { return page >= 2; }
        void turnToNextPage() override
        {
            calls << QStringLiteral("next");
            ++page;
        }
        void turnToPreviousPage() override
        {
            calls << QStringLiteral("previous");
            --page;
            // This text is seven long, so landing at its end gives a maximum and value of 7.
            rig.editor.setText(QStringLiteral("上一页的文本。"));
        }
    } pages(rig, calls);
    int &page = pages.page;
    rig.reading->setPageTurner(pages);
    // Each progressSettled is logged as "save", so the check can show it comes after the page
    // turn.
    QObject::connect(rig.reading.get(), &ReadingController::progressSettled, [&] { calls << QStringLiteral("save"); });
    rig.setText(QStringLiteral("一。二。"));

    // At the first position of page 2: back to the end of page 1.
    navigator.previousSentence();
    QCOMPARE(calls, (QStringList{QStringLiteral("previous"), QStringLiteral("save")}));
    QCOMPARE(page, 1);
    QCOMPARE(rig.panel.progressMaximum(), 7);
    QCOMPARE(rig.panel.progressValue(), 7);

    // On the page's last sentence: on to the next page instead of a step.
    calls.clear();
    // The two-sentence text is put back; the fake now stands on page 1, so a later page exists.
    rig.setText(QStringLiteral("一。二。"));
    navigator.nextSentence();
    navigator.nextSentence();
    QCOMPARE(rig.editor.highlightedText(), QStringLiteral("二。"));
    QVERIFY(calls.isEmpty());
    // This third step is on the last sentence, so it turns the page instead of moving.
    navigator.nextSentence();
    QCOMPARE(calls, QStringList{QStringLiteral("next")});
    QCOMPARE(page, 2);
}

// The line is shown one higher than facts.line, so 2 gives 第3行, and 150 of 600 gives 25%. A pass
// count appears only while reading with a repeat count above 1, as passes + 1, so 0 gives 1 and 2
// gives 3. A repeat count of 0 or 1 shows no pass. A category is appended at the end.
void TestReadingPosition::statusLineText_data()
{
    QTest::addColumn<bool>("reading");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("passes");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("expected");
    const QString base = QStringLiteral("选中文本：3  文本位置：150 / 600 = 25%   第3行  当前文件名：书.txt  ");
    QTest::newRow("idle") << false << 2 << 0 << QString() << QStringLiteral("  ") + base;
    QTest::newRow("category") << false << 1 << 0 << QStringLiteral("小说")
                              << QStringLiteral("  ") + base + QStringLiteral("所属分类：小说");
    QTest::newRow("reading once") << true << 1 << 0 << QString() << QStringLiteral("  ") + base;
    QTest::newRow("repeat, first pass") << true << 3 << 0 << QString()
                                        << QStringLiteral("  正在朗读第：1 遍  ") + base;
    QTest::newRow("repeat, last pass") << true << 3 << 2 << QString()
                                       << QStringLiteral("  正在朗读第：3 遍  ") + base;
    QTest::newRow("without end") << true << 0 << 5 << QString() << QStringLiteral("  ") + base;
}

void TestReadingPosition::statusLineText()
{
    QFETCH(bool, reading);
    QFETCH(int, count);
    QFETCH(int, passes);
    QFETCH(QString, category);
    QFETCH(QString, expected);
    SelectionFacts facts;
    facts.selected = 3;
    facts.start = 150;
    facts.maximum = 600;
    facts.line = 2;
    facts.fileName = QStringLiteral("书.txt");
    facts.category = category;
    facts.reading = reading;
    facts.repeatCount = count;
    facts.passCount = passes;
    QCOMPARE(selectionStatusText(facts), expected);
}

void TestReadingPosition::actionBetweenPassesEndsTheWaitingRepeat_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("restartPending");
    // The pass the next start ends: a run that ended counts afresh, a jump keeps its passes.
    QTest::addColumn<int>("nextPass");
    QTest::newRow("mode choice") << QStringLiteral("mode") << false << 1;
    QTest::newRow("new document") << QStringLiteral("document") << false << 1;
    QTest::newRow("next sentence") << QStringLiteral("next") << true << 2;
    QTest::newRow("previous sentence") << QStringLiteral("previous") << true << 2;
    QTest::newRow("drag") << QStringLiteral("drag") << true << 2;
}

// Checks that each action taken while a repeat waits cancels that wait. Only a jump leaves a
// pending restart, and a jump keeps the run's passes while a mode choice or new document starts
// them afresh.
void TestReadingPosition::actionBetweenPassesEndsTheWaitingRepeat()
{
    QFETCH(QString, action);
    QFETCH(bool, restartPending);
    QFETCH(int, nextPass);
    QList<PauseSymbol> symbols = defaultPauseSymbols();
    // The pause after 「！」 is set to 3 s so that, after the last sentence of the pass, a repeat is
    // still waiting when the action comes.
    symbols[4].pauseTime = QStringLiteral("3"); // 「！」
    ReadingRig rig(symbols);
    ReadingNavigator navigator(*rig.reading);
    rig.setMode(ReadMode::Normal, QStringLiteral("2"));
    rig.setText(QStringLiteral("一。二。三！"));
    rig.reading->startReading();
    // 300 ms covers the three sentences, and 3000 ms the pause after the last.
    rig.clock.advance(300 + 3000); // the pass and the pause after its last sentence
    QVERIFY(rig.reading->repeatTimerArmed()); // the repeat waits 3 s more
    QVERIFY(!rig.reading->isReading());

    if (action == QLatin1String("mode"))
        rig.reading->chooseMode(int(ReadMode::FromCursor));
    else if (action == QLatin1String("document"))
        rig.reading->resetForNewDocument();
    else if (action == QLatin1String("next"))
        navigator.nextSentence();
    else if (action == QLatin1String("previous"))
        navigator.previousSentence();
    else
        navigator.progressMoved(2);

    QVERIFY(!rig.reading->repeatTimerArmed());
    QCOMPARE(navigator.restartPending() || navigator.dragRestartPending(), restartPending);
    // Ten seconds with no new sentence shows the cancelled repeat never fires later.
    rig.clock.advance(10'000);
    QCOMPARE(rig.sentencesSpoken().size(), 3); // nothing starts by itself
    QVERIFY(!rig.reading->isReading());

    // The spy is made only now, so its first entry is the pass ended by this start.
    QSignalSpy passesEnded(rig.reading.get(), &ReadingController::passEnded);
    if (restartPending)
        navigator.restartIfPending();
    else
        rig.reading->startReading();
    rig.clock.runUntilIdle();
    QVERIFY(!passesEnded.isEmpty());
    QCOMPARE(passesEnded.first().at(0).toInt(), nextPass);
}

// A drag in single-sentence mode must move the next start to the new place, whether it comes
// between passes or while a sentence is spoken.
void TestReadingPosition::dragInSingleSentenceModeStartsAtTheNewPlace_data()
{
    QTest::addColumn<bool>("whileReading");
    QTest::newRow("idle") << false;
    QTest::newRow("while reading") << true;
}

void TestReadingPosition::dragInSingleSentenceModeStartsAtTheNewPlace()
{
    QFETCH(bool, whileReading);
    ReadingRig rig;
    ReadingNavigator navigator(*rig.reading);
    rig.setMode(ReadMode::SingleSentence);
    rig.setText(QStringLiteral("一。二。三。四。"));
    rig.reading->startReading(); // 「一。」
    rig.clock.runUntilIdle();
    // The second start reads the sentence after the first, 「二。」.
    rig.reading->startReading(); // 「二。」
    if (!whileReading)
        rig.clock.runUntilIdle();
    else
        rig.clock.advance(50);

    navigator.progressMoved(6); // the start of 「四。」
    QVERIFY(!rig.reading->isReading());
    // In single-sentence mode a drag stops reading but never leaves a restart pending; the next
    // start does the reading.
    QVERIFY(!navigator.dragRestartPending());
    rig.reading->startReading();
    rig.clock.advance(1);
    QCOMPARE(rig.spokenOn(rig.mainEngine, SpeechPurpose::SingleSentence).last(), QStringLiteral("四。"));
    QCOMPARE(rig.editor.highlightedText(), QStringLiteral("四。"));
}

// A step while paused must drop the paused speech and the pause state, and reset the panel's pause
// tip, as well as stop.
void TestReadingPosition::nextWhilePausedDropsPausedSpeech()
{
    ReadingRig rig;
    ReadingNavigator navigator(*rig.reading);
    rig.setText(QStringLiteral("一。二。三。"));
    rig.reading->startReading();
    rig.clock.advance(50);
    rig.reading->togglePause();
    navigator.nextSentence();
    QVERIFY(!rig.reading->isReading());
    QVERIFY(!rig.reading->isPaused());
    QCOMPARE(rig.panel.pauseTip(), QStringLiteral("暂停朗读"));
    QVERIFY(!rig.mainEngine.isPaused());
    QVERIFY(!rig.mainEngine.isSounding());
    QCOMPARE(rig.editor.highlightedText(), QStringLiteral("二。"));
    rig.clock.advance(5000);
    QCOMPARE(rig.sentencesSpoken(), QStringList{QStringLiteral("一。")});

    // The restart goes on from the stepped-to 「二。」 to the end of the text.
    navigator.restartIfPending();
    rig.clock.runUntilIdle();
    QCOMPARE(rig.sentencesSpoken(),
             (QStringList{QStringLiteral("一。"), QStringLiteral("二。"), QStringLiteral("三。")}));
}

void TestReadingPosition::sentenceTallerThanViewShowsFromItsFirstLine_data()
{
    // Forty lines, ten rows visible; the sentence covers lines a … a + 15.
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("jump"); // the menu "跳到当前朗读位置" instead of following
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("line");
    QTest::newRow("at bottom, starts below the view") << QStringLiteral("自") << false << 0 << 12;
    QTest::newRow("at bottom, starts in the view") << QStringLiteral("自") << false << 0 << 5;
    QTest::newRow("centre") << QStringLiteral("真") << false << 0 << 12;
    QTest::newRow("jump") << QStringLiteral("自") << true << 30 << 12;
}

void TestReadingPosition::sentenceTallerThanViewShowsFromItsFirstLine()
{
    QFETCH(QString, style);
    QFETCH(bool, jump);
    QFETCH(int, top);
    QFETCH(int, line);
    ReadingRig rig;
    rig.settings.setInMemory(QStringLiteral("被朗读文本自动居中位置显示"), style);
    const QString text = lines(40);
    rig.setText(text);
    rig.editor.setViewport(100, 10);
    rig.editor.setFirstVisibleLine(top);
    const int start = int(text.indexOf(QStringLiteral("第%1行").arg(line)));
    // The selection ends where line line + 15 begins, so it spans more lines than the ten visible
    // rows.
    const int end = int(text.indexOf(QStringLiteral("第%1行").arg(line + 15)));
    rig.reading->setProgressValue(start);
    rig.editor.select(start, end - start);
    if (jump)
        rig.reading->jumpToReadingPosition();
    else
        rig.reading->followReading();
    QCOMPARE(rig.editor.firstVisibleLine(), line);
}

// In selection-only mode, steps are bounded by the selection only while a selection run is in
// progress; before and after it they walk the whole text.
void TestReadingPosition::stepsInSelectionOnlyMode()
{
    ReadingRig rig;
    ReadingNavigator navigator(*rig.reading);
    rig.setMode(ReadMode::SelectionOnly);
    rig.setText(QStringLiteral("一。二。三。四。"));

    // No selection run yet: the steps walk the whole text, as in the other modes.
    for (const QString &expected : {QStringLiteral("一。"), QStringLiteral("二。"), QStringLiteral("三。")}) {
        navigator.nextSentence();
        QCOMPARE(rig.editor.highlightedText(), expected);
    }
    QCOMPARE(rig.documentsEnded, 0);

    // While the selection 「二。三。」 is read, the last selected sentence is the last step.
    rig.editor.select(2, 4);
    rig.reading->startReading();
    rig.clock.advance(101);
    QCOMPARE(rig.editor.highlightedText(), QStringLiteral("三。"));
    // 「三。」 is the selection's last sentence, so this step does nothing, just as on the text's last
    // sentence.
    navigator.nextSentence();
    QVERIFY(rig.reading->isReading()); // nothing happens, reading goes on
    QVERIFY(!navigator.restartPending());
    QCOMPARE(rig.editor.highlightedText(), QStringLiteral("三。"));
    rig.clock.runUntilIdle();
    QCOMPARE(rig.sentencesSpoken(), (QStringList{QStringLiteral("二。"), QStringLiteral("三。")}));
    QCOMPARE(rig.documentsEnded, 1);

    // After the run the steps go on from the selection's end over the whole text.
    QCOMPARE(rig.panel.progressValue(), 6);
    navigator.nextSentence();
    QCOMPARE(rig.editor.highlightedText(), QStringLiteral("四。"));
    // Stepping onto 「四。」 after the run does not end the document again.
    QCOMPARE(rig.documentsEnded, 1);
}

QTEST_GUILESS_MAIN(TestReadingPosition)
#include "tst_readingposition.moc"
