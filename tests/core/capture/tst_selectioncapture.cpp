/*
 * Drives SelectionCapture through scripted user steps against a fake clock, a fake selection
 * source and a fake host. It checks what the host ends up showing, reading and pausing, and what
 * is handed on for saving. Rig builds the fakes and the capture and records every textToSave text.
 * Each step calls into the capture first and only then lets the source answer, so the answer
 * always meets a pending request. Further tests cover the give-up timer, a request made while
 * another is pending, and the collecting state shown on the pad.
 */
#include "CaptureFakes.h"

#include "core/capture/SelectionCapture.h"
#include "fakes/FakeClock.h"

#include <QtTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// Members are built in declaration order, so clock and source already exist when capture's
// initializer receives them; moving capture above them would hand it unbuilt objects.
struct Rig {
    FakeClock clock;
    FakeSelectionSource source;
    FakeCaptureHost host;
    SelectionCapture capture{source, clock};
    QStringList saved;

    Rig()
    {
        capture.setHost(host);
        QObject::connect(&capture, &SelectionCapture::textToSave, [this](const QString &text) { saved << text; });
    }

    // One user step, the owner answering at once unless the step says otherwise:
    // "read:t", "slow:t" (answers after the give-up), "start:t" (start collecting),
    // "collect:t", "end" (end collecting), "stop" (reading ends by itself).
    void run(const QString &step)
    {
        // section splits at the first colon only: "read:Hello" gives verb "read" and text "Hello",
        // "read:a:b" gives text "a:b", and "end" or "read:" give an empty text, which the table
        // uses for nothing selected.
        const QString verb = step.section(u':', 0, 0);
        const QString text = step.section(u':', 1);
        if (verb == u"read") {
            capture.capture(SelectionCapture::Mode::Read);
            source.answer(text);
        } else if (verb == u"slow") {
            capture.capture(SelectionCapture::Mode::Read);
            // Advancing by exactly GiveUpMs is enough for the capture to give up, as
            // givesUpAfterTheOwnersTime shows, so the answer that follows arrives late.
            clock.advance(SelectionCapture::GiveUpMs);
            source.answer(text);
        } else if (verb == u"start") {
            capture.startCollecting();
            source.answer(text);
        } else if (verb == u"collect") {
            capture.capture(SelectionCapture::Mode::Collect);
            source.answer(text);
        } else if (verb == u"end") {
            capture.endCollecting();
        } else if (verb == u"stop") {
            // Ends reading by setting the host's flags directly, as if playback had finished,
            // without any call on the capture.
            host.reading = false;
            host.paused = false;
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }
};

} // namespace

class SelectionCaptureTest : public QObject {
    Q_OBJECT
private slots:
    void steps_data();
    void steps();
    void givesUpAfterTheOwnersTime();
    void secondRequestWhileWaitingIsIgnored();
    void collectingStateForThePad();
};

void SelectionCaptureTest::steps_data()
{
    // editor is the host's final editor text, saved the textToSave texts joined with "|", and
    // pauses the host's pause counter, which a resuming click also raises.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("editor");
    // What each start of reading read, "|" between starts.
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<int>("pauses");

    QTest::newRow("text is read in a new document")
        << QStringList{u"read:Hello"_qs} << u"Hello"_qs << u"Hello"_qs << u"Hello"_qs << 0;
    QTest::newRow("new text while reading replaces the document")
        << QStringList{u"read:one"_qs, u"read:two"_qs} << u"two"_qs << u"one|two"_qs << u"one|two"_qs << 0;
    QTest::newRow("new text after reading ended is read")
        << QStringList{u"read:one"_qs, u"stop"_qs, u"read:two"_qs} << u"two"_qs << u"one|two"_qs
        << u"one|two"_qs << 0;
    QTest::newRow("nothing selected, not reading: the editor is read")
        << QStringList{u"read:"_qs} << QString() << QString() << QString() << 0;
    // Worked case: "read:Hello" starts reading Hello, then an empty selection while reading pauses
    // instead of clearing the editor, so pauses is 1 and steps() expects the host to be left
    // paused.
    QTest::newRow("nothing selected while reading pauses")
        << QStringList{u"read:Hello"_qs, u"read:"_qs} << u"Hello"_qs << u"Hello"_qs << u"Hello"_qs << 1;
    QTest::newRow("a second click resumes")
        << QStringList{u"read:Hello"_qs, u"read:"_qs, u"read:"_qs} << u"Hello"_qs << u"Hello"_qs << u"Hello"_qs
        << 2;
    QTest::newRow("the same selection again while reading pauses")
        << QStringList{u"read:Hello"_qs, u"read:Hello"_qs} << u"Hello"_qs << u"Hello"_qs << u"Hello"_qs << 1;
    QTest::newRow("the same selection after reading ended is read again")
        << QStringList{u"read:Hello"_qs, u"stop"_qs, u"read:Hello"_qs} << u"Hello"_qs << u"Hello|Hello"_qs
        << u"Hello|Hello"_qs << 0;
    QTest::newRow("slow owner while reading counts as nothing selected")
        << QStringList{u"read:Hello"_qs, u"slow:late"_qs} << u"Hello"_qs << u"Hello"_qs << u"Hello"_qs << 1;
    QTest::newRow("slow owner's late answer is dropped")
        << QStringList{u"slow:late"_qs} << QString() << QString() << QString() << 0;
    // The last step selects C again, yet the editor reads ABC once, not ABCC, while in the next
    // row a new selection Z is appended to give ABZ.
    QTest::newRow("three pieces collected, then read together")
        << QStringList{u"start:A"_qs, u"collect:B"_qs, u"collect:C"_qs, u"end"_qs, u"read:C"_qs} << u"ABC"_qs
        << u"ABC"_qs << u"ABC"_qs << 0;
    QTest::newRow("collected, then read with nothing selected")
        << QStringList{u"start:A"_qs, u"collect:B"_qs, u"collect:C"_qs, u"end"_qs, u"read:"_qs} << u"ABC"_qs
        << u"ABC"_qs << u"ABC"_qs << 0;
    QTest::newRow("a new selection joins the collection before it is read")
        << QStringList{u"start:A"_qs, u"collect:B"_qs, u"end"_qs, u"read:Z"_qs} << u"ABZ"_qs << u"ABZ"_qs
        << u"ABZ"_qs << 0;
    QTest::newRow("collecting while reading starts a new document")
        << QStringList{u"read:Old"_qs, u"start:A"_qs, u"collect:B"_qs, u"end"_qs, u"read:"_qs} << u"AB"_qs
        << u"Old|AB"_qs << u"Old|AB"_qs << 0;
    QTest::newRow("collecting nothing collects nothing")
        << QStringList{u"start:"_qs, u"collect:"_qs} << QString() << QString() << QString() << 0;
    QTest::newRow("after a collection was read, a capture starts a new document")
        << QStringList{u"start:A"_qs, u"end"_qs, u"read:"_qs, u"stop"_qs, u"read:X"_qs} << u"X"_qs << u"A|X"_qs
        << u"A|X"_qs << 0;
    QTest::newRow("collecting again after reading starts over")
        << QStringList{u"start:A"_qs, u"end"_qs, u"read:"_qs, u"start:B"_qs, u"end"_qs, u"read:"_qs} << u"B"_qs
        << u"A|B"_qs << u"A|B"_qs << 0;
}

void SelectionCaptureTest::steps()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, editor);
    QFETCH(QString, read);
    QFETCH(QString, saved);
    QFETCH(int, pauses);

    Rig rig;
    for (const QString &step : std::as_const(steps))
        rig.run(step);

    QCOMPARE(rig.host.editor, editor);
    // A read with nothing in the editor still counts as a start.
    const QString reads = rig.host.readTexts.join(u'|');
    QCOMPARE(reads, read);
    QCOMPARE(rig.saved.join(u'|'), saved);
    QCOMPARE(rig.host.pauses, pauses);
    // Each counted pause flips the paused state, so an odd count means paused: 1 pauses, while 2
    // pauses and then resumes.
    QCOMPARE(rig.host.paused, pauses % 2 == 1);
    // No request may still be pending at the end of any row, including slow rows whose late answer
    // must be dropped.
    QVERIFY(!rig.capture.captureInProgress());
}

// Until GiveUpMs has passed, the capture waits and the host has not started. At exactly GiveUpMs
// it gives up, the host reads the text already in its editor, and no timer is left running.
void SelectionCaptureTest::givesUpAfterTheOwnersTime()
{
    Rig rig;
    rig.host.editor = u"kept"_qs;
    rig.capture.capture(SelectionCapture::Mode::Read);
    rig.clock.advance(SelectionCapture::GiveUpMs - 1);
    QVERIFY(rig.capture.captureInProgress());
    QCOMPARE(rig.host.starts, 0);
    rig.clock.advance(1);
    QVERIFY(!rig.capture.captureInProgress());
    QCOMPARE(rig.host.readTexts, QStringList{u"kept"_qs});
    QCOMPARE(rig.clock.activeTimerCount(), 0);
}

void SelectionCaptureTest::secondRequestWhileWaitingIsIgnored()
{
    Rig rig;
    rig.capture.capture(SelectionCapture::Mode::Read);
    // The Collect request arrives while the Read request is pending, so the source is asked only
    // once.
    rig.capture.capture(SelectionCapture::Mode::Collect);
    QCOMPARE(rig.source.requests, 1);
    rig.source.answer(u"Hi"_qs);
    // Handled in the mode of the capture that asked.
    QCOMPARE(rig.host.readTexts, QStringList{u"Hi"_qs});
    QVERIFY(!rig.capture.holdsCollected());
}

// startCollecting should hide the pad, set the collecting offset and raise the collected mark.
// Clearing the mark is the second collectedMarkChanged emission and carries false. The first
// endCollecting returns true and leaves the collection waiting.
void SelectionCaptureTest::collectingStateForThePad()
{
    Rig rig;
    QSignalSpy marks(&rig.capture, &SelectionCapture::collectedMarkChanged);
    QSignalSpy hides(&rig.capture, &SelectionCapture::hidePadRequested);

    rig.run(u"start:A"_qs);
    QVERIFY(rig.capture.collecting());
    QCOMPARE(rig.capture.padOffset(), SelectionCapture::CollectingPadOffset);
    QCOMPARE(hides.size(), 1);
    QVERIFY(rig.capture.collectedMark());
    QVERIFY(rig.capture.holdsCollected());

    rig.capture.clearCollectedMark();
    QCOMPARE(marks.size(), 2);
    QVERIFY(!marks.last().first().toBool());

    QVERIFY(rig.capture.endCollecting());
    QVERIFY(!rig.capture.collecting());
    QCOMPARE(rig.capture.padOffset(), 0);
    QVERIFY(rig.capture.collectedWaiting());
    // Ending again with the pad narrow: nothing waits any more.
    QVERIFY(!rig.capture.endCollecting());
    QVERIFY(!rig.capture.collectedWaiting());
}

// Returns a new test object that the caller owns and must delete.
QObject *createSelectionCaptureTest()
{
    return new SelectionCaptureTest;
}

#include "tst_selectioncapture.moc"
