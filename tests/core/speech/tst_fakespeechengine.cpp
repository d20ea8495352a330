/*
 * Tests FakeSpeechEngine, a speech engine whose timeline runs on a FakeClock. speak only queues an
 * utterance, and its start and finish events arrive only when the clock advances. pause, resume
 * and stop reshape that timeline. Rate, volume and voice settings are range-checked and every call
 * is recorded for callsOf. File jobs write WAV pieces on the clock's timers. EventLog turns the
 * engine's two signals into one ordered list that each test compares whole.
 */
#include "fakes/FakeClock.h"
#include "fakes/FakeSpeechEngine.h"

#include "core/reading/speech/SpeechWaveWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vellora;
using namespace vellora::test;

namespace {

enum EventKind { Started, Finished };
using Event = QPair<EventKind, UtteranceId>;

// Collects the engine's events in the order they arrive.
struct EventLog {
    // The lambdas capture this and have no context object, so the connections last as long as the
    // engine; the log must not be copied or moved while the engine can still emit.
    explicit EventLog(SpeechEngine &engine)
    {
        QObject::connect(&engine, &SpeechEngine::utteranceStarted, [this](UtteranceId id) { events.append({Started, id}); });
        QObject::connect(&engine, &SpeechEngine::utteranceFinished, [this](UtteranceId id) { events.append({Finished, id}); });
    }
    QList<Event> events;
};

} // namespace

class TestFakeSpeechEngine : public QObject {
    Q_OBJECT
private slots:
    void speaksForSimulatedDurationWithDistinctIds();
    void emptyTextStillStartsAndEnds();
    void notReadyEngineDoesNothing();
    void nothingOfStoppedSpeechArrives_data();
    void nothingOfStoppedSpeechArrives();
    void pauseFreezesAndResumeContinues();
    void recordsSettingsAndIgnoresOutOfRange();
    void createPicksChineseVoice();
    void fileJobWritesPiecesWithOffsets();
    void fileJobCancelAndFailureLeaveNoFile_data();
    void fileJobCancelAndFailureLeaveNoFile();
};

void TestFakeSpeechEngine::speaksForSimulatedDurationWithDistinctIds()
{
    FakeClock clock;
    FakeSpeechEngine engine(clock);
    QVERIFY(engine.create());
    EventLog log(engine);

    const UtteranceId abc = engine.speak(QStringLiteral("abc")); // 100 + 3*100 ms
    const UtteranceId de = engine.speak(QStringLiteral("de"));
    QVERIFY(abc != NoUtterance && de != NoUtterance && abc != de);
    QVERIFY(log.events.isEmpty()); // nothing is delivered inside speak()

    // Advancing by zero fires only what is already due, which is the first start at time zero.
    clock.advance(0);
    QCOMPARE(log.events, (QList<Event>{{Started, abc}}));
    // abc lasts 400 ms, so at 399 ms only its start has arrived.
    clock.advance(399);
    QCOMPARE(log.events.size(), 1);
    // At exactly 400 ms abc finishes and de starts in the same step.
    clock.advance(1);
    QCOMPARE(log.events, (QList<Event>{{Started, abc}, {Finished, abc}, {Started, de}}));
    // de lasts 100 + 2*100 = 300 ms, so it ends at 700 ms.
    clock.advance(300);
    QCOMPARE(log.events.last(), Event(Finished, de));
    QCOMPARE(engine.spokenTexts(), (QStringList{QStringLiteral("abc"), QStringLiteral("de")}));
    QCOMPARE(engine.callsOf(FakeSpeechCall::Speak).last().utterance, de);
    // Once the queue drains, no timer is left armed on the clock.
    QCOMPARE(clock.activeTimerCount(), 0);
}

void TestFakeSpeechEngine::emptyTextStillStartsAndEnds()
{
    FakeClock clock;
    FakeSpeechEngine engine(clock);
    engine.create();
    EventLog log(engine);
    // Even empty text gets an id and a full start and finish pair, lasting only the fixed part of
    // the duration.
    const UtteranceId id = engine.speak(QString());
    QVERIFY(id != NoUtterance);
    clock.runUntilIdle();
    QCOMPARE(log.events, (QList<Event>{{Started, id}, {Finished, id}}));
}

void TestFakeSpeechEngine::notReadyEngineDoesNothing()
{
    FakeClock clock;
    FakeSpeechEngine engine(clock);
    engine.setCreateSucceeds(false);
    QVERIFY(!engine.create());
    EventLog log(engine);
    // A failed create leaves the engine not ready: speak returns NoUtterance but is still recorded
    // as a call, while spokenTexts holds only accepted speech.
    QCOMPARE(engine.speak(QStringLiteral("x")), NoUtterance);
    clock.runUntilIdle();
    QVERIFY(log.events.isEmpty());
    QCOMPARE(engine.callsOf(FakeSpeechCall::Speak).size(), 1);
    QVERIFY(engine.spokenTexts().isEmpty());
}

void TestFakeSpeechEngine::nothingOfStoppedSpeechArrives_data()
{
    QTest::addColumn<int>("stopAfterMs");
    // -1 means the clock is never advanced, so stop comes before even the first start is
    // delivered.
    QTest::newRow("before anything started") << -1;
    // 50 ms falls inside "one", which lasts 100 + 3*100 = 400 ms, so only its start has arrived.
    QTest::newRow("between start and finish") << 50;
}

void TestFakeSpeechEngine::nothingOfStoppedSpeechArrives()
{
    QFETCH(int, stopAfterMs);
    FakeClock clock;
    FakeSpeechEngine engine(clock);
    engine.create();
    EventLog log(engine);
    const UtteranceId one = engine.speak(QStringLiteral("one"));
    engine.speak(QStringLiteral("two"));
    if (stopAfterMs >= 0)
        clock.advance(stopAfterMs);
    const QList<Event> before = log.events;
    // stop drops both the finish of the utterance already sounding and the queued "two"; running
    // the clock afterwards must add nothing.
    QVERIFY(engine.stop());
    clock.runUntilIdle();
    QCOMPARE(log.events, before);
    QCOMPARE(before.isEmpty(), stopAfterMs < 0);
    if (!before.isEmpty())
        QCOMPARE(before, (QList<Event>{{Started, one}}));

    // After stop the engine still accepts speech, and the new events simply follow the old ones.
    const UtteranceId three = engine.speak(QStringLiteral("three"));
    clock.runUntilIdle();
    QCOMPARE(log.events.mid(before.size()), (QList<Event>{{Started, three}, {Finished, three}}));
}

void TestFakeSpeechEngine::pauseFreezesAndResumeContinues()
{
    FakeClock clock;
    FakeSpeechEngine engine(clock);
    engine.create();
    EventLog log(engine);
    engine.speak(QStringLiteral("ab")); // 300 ms
    engine.speak(QStringLiteral("c"));
    // After 100 ms "ab" has started and 200 ms of it remain.
    clock.advance(100);
    QVERIFY(engine.pause());
    // Ten seconds of paused time pass without any event.
    clock.advance(10'000);
    QCOMPARE(log.events.size(), 1);
    QVERIFY(engine.isPaused());
    // "c" is still waiting in the queue.
    QCOMPARE(engine.queuedCount(), 1);
    QVERIFY(engine.resume());
    // Resume picks up with the 200 ms that were left, so 199 ms is not enough.
    clock.advance(199);
    QCOMPARE(log.events.size(), 1);
    // The last millisecond finishes "ab" and starts "c" in the same step.
    clock.advance(1);
    QCOMPARE(log.events.size(), 3);
    clock.runUntilIdle();
    // "c" finishing is the fourth event.
    QCOMPARE(log.events.size(), 4);
}

void TestFakeSpeechEngine::recordsSettingsAndIgnoresOutOfRange()
{
    FakeClock clock;
    FakeSpeechEngine engine(clock);
    engine.create();
    // These cases show rate accepting -10 and volume accepting 0, while 11 and 101 are refused and
    // leave the earlier values in place.
    QVERIFY(engine.setRate(-10));
    QVERIFY(!engine.setRate(11));
    QVERIFY(engine.setVolume(0));
    QVERIFY(!engine.setVolume(101));
    QCOMPARE(engine.rate(), -10);
    QCOMPARE(engine.volume(), 0);
    // A voice name the engine does not list is refused.
    QVERIFY(!engine.selectVoice(QStringLiteral("nobody")));
    QVERIFY(engine.selectVoice(QStringLiteral("English - America")));
    QCOMPARE(engine.currentVoice(), QStringLiteral("English - America"));
    // Refused calls are recorded too: both SetRate calls are counted and the last one holds 11.
    QCOMPARE(engine.callsOf(FakeSpeechCall::SetRate).size(), 2);
    QCOMPARE(engine.callsOf(FakeSpeechCall::SetRate).last().value, 11);
}

void TestFakeSpeechEngine::createPicksChineseVoice()
{
    FakeClock clock;
    FakeSpeechEngine engine(clock);
    // The Cantonese entry is listed before "Chinese Mandarin", and create chooses it over the
    // English first entry.
    engine.setVoices({QStringLiteral("English (America)"), QStringLiteral("粤语 中文 (Cantonese)"), QStringLiteral("Chinese Mandarin")});
    engine.create();
    QCOMPARE(engine.currentVoice(), QStringLiteral("粤语 中文 (Cantonese)"));
}

void TestFakeSpeechEngine::fileJobWritesPiecesWithOffsets()
{
    FakeClock clock;
    FakeSpeechEngine engine(clock);
    engine.create();
    // Each character of a piece becomes 100 samples in the fake's output.
    engine.setWaveSamplesPerChar(100);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.wav"));
    // The three pieces are "abc" (300 samples), an empty piece (0 samples) and a 19-character
    // markup piece (1900 samples).
    const QList<SpeechFilePiece> pieces{{QStringLiteral("abc"), SpeechFilePiece::PlainText},
                                        {QString(), SpeechFilePiece::PlainText},
                                        {QStringLiteral("<silence msec=\"1\"/>"), SpeechFilePiece::Markup}};
    const std::unique_ptr<SpeechFileJob> job = engine.startFileJob(pieces, path);
    QSignalSpy written(job.get(), &SpeechFileJob::pieceWritten);
    QSignalSpy finished(job.get(), &SpeechFileJob::finished);
    // The job does not finish inside startFileJob, so spies connected afterwards still catch every
    // signal.
    QVERIFY(finished.isEmpty());
    clock.runUntilIdle();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().at(0).toBool(), true);
    QVERIFY(job->succeeded());
    // Offsets are the sample positions where each piece starts: 0, then 300 after "abc", and 300
    // again because the empty piece adds nothing.
    QCOMPARE(job->pieceOffsets(), (QList<qint64>{0, 300, 300}));
    QCOMPARE(written.size(), 3);
    // pieceWritten carries the piece index and its offset; the third piece starts at 300.
    QCOMPARE(written.at(2).at(1).toLongLong(), 300);
    // Each sample takes two bytes after the header: (300 + 1900) * 2 = 4400 bytes.
    QCOMPARE(QFileInfo(path).size(), SpeechWaveWriter::HeaderSize + (300 + 1900) * 2);
    const FakeSpeechCall call = engine.callsOf(FakeSpeechCall::StartFileJob).first();
    QCOMPARE(call.pieces, pieces);
    QCOMPARE(call.path, path);
}

void TestFakeSpeechEngine::fileJobCancelAndFailureLeaveNoFile_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("ready");
    QTest::newRow("cancelled") << true << true;
    QTest::newRow("failing") << false << true;
    // The not-ready row also sets jobs to fail, but the job is refused before any piece is
    // written.
    QTest::newRow("engine not ready") << false << false;
}

void TestFakeSpeechEngine::fileJobCancelAndFailureLeaveNoFile()
{
    QFETCH(bool, cancel);
    QFETCH(bool, ready);
    FakeClock clock;
    FakeSpeechEngine engine(clock);
    engine.create();
    engine.setReady(ready);
    // At 10 ms per piece, advancing 25 ms leaves exactly two pieces written when the cancel row
    // cancels.
    engine.setFileMsPerPiece(10);
    // Failure is switched on only for the non-cancel rows, so the cancelled job would otherwise
    // have succeeded.
    engine.setFileJobsFail(!cancel);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.wav"));
    const std::unique_ptr<SpeechFileJob> job = engine.startFileJob(QList<SpeechFilePiece>(5, {QStringLiteral("abc")}), path);
    QSignalSpy finished(job.get(), &SpeechFileJob::finished);
    clock.advance(25);
    // Hidden files are counted too, since the file in progress need not be visible under a plain
    // listing.
    const auto filesInDir = [&] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(); };
    if (cancel) {
        QCOMPARE(job->pieceOffsets().size(), 2);
        // Being written beside the path; the path itself comes only with the end.
        QCOMPARE(filesInDir(), 1);
        QVERIFY(!QFile::exists(path));
        job->cancel();
    }
    clock.runUntilIdle();
    QTRY_COMPARE(finished.size(), 1); // a refused job tells it from the event loop
    QCOMPARE(finished.first().at(0).toBool(), false);
    QVERIFY(!finished.first().at(1).toString().isEmpty());
    // Only the cancelled row reports cancelledError; the failing and refused rows give some other
    // non-empty message.
    QCOMPARE(job->errorString() == SpeechFileJob::cancelledError(), cancel);
    // In every row no file is left, neither at the path nor beside it.
    QCOMPARE(filesInDir(), 0);
}

QObject *createFakeSpeechEngineTest() { return new TestFakeSpeechEngine; }
#include "tst_fakespeechengine.moc"
