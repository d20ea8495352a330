#include "fakes/FakeClock.h"
#include "fakes/FakeSpeechEngine.h"

#include <QList>
#include <QPair>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace vellora;
using namespace vellora::test;

namespace {

using Event = QPair<SpeechLabel, int>;

// Collects the engine's notifications in the order they arrive.
struct EventLog {
    explicit EventLog(SpeechEngine &engine)
    {
        QObject::connect(&engine, &SpeechEngine::notified,
                         [this](SpeechLabel label, int id) { events.append({label, id}); });
    }
    QList<Event> events;
};

} // namespace

class TestFakeSpeechEngine : public QObject {
    Q_OBJECT
private slots:
    void speaksForSimulatedDurationWithBoundLabel();
    void emptyTextStillStartsAndEnds();
    void notReadyEngineDoesNothing();
    void stopPurgesQueueAndMayEndSounding();
    void pauseFreezesAndResumeContinues();
    void recordsSettingsAndIgnoresOutOfRange();
    void createPicksChineseVoice();
    void writesWaveFilesWhenAsked();
};

void TestFakeSpeechEngine::speaksForSimulatedDurationWithBoundLabel()
{
    FakeClock clock;
    FakeSpeechEngine engine(clock);
    QVERIFY(engine.create());
    EventLog log(engine);

    QVERIFY(engine.speak(QStringLiteral("abc"), SpeechLabel::Notice)); // 100 + 3*100 ms
    QVERIFY(engine.speak(QStringLiteral("de")));                       // keeps Notice
    QVERIFY(log.events.isEmpty()); // nothing is delivered inside speak()

    clock.advance(0);
    QCOMPARE(log.events, (QList<Event>{{SpeechLabel::Notice, SpeechStarted}}));
    clock.advance(399);
    QCOMPARE(log.events.size(), 1);
    clock.advance(1);
    QCOMPARE(log.events.size(), 3); // end of the first, start of the second
    QCOMPARE(log.events[1], Event(SpeechLabel::Notice, SpeechEnded));
    QCOMPARE(log.events[2], Event(SpeechLabel::Notice, SpeechStarted));
    clock.advance(300);
    QCOMPARE(log.events.last(), Event(SpeechLabel::Notice, SpeechEnded));
    QCOMPARE(engine.spokenTexts(), (QStringList{QStringLiteral("abc"), QStringLiteral("de")}));
    QCOMPARE(clock.activeTimerCount(), 0);
}

void TestFakeSpeechEngine::emptyTextStillStartsAndEnds()
{
    FakeClock clock;
    FakeSpeechEngine engine(clock);
    engine.create();
    EventLog log(engine);
    engine.speak(QString(), SpeechLabel::MixedPiece);
    clock.runUntilIdle();
    QCOMPARE(log.events, (QList<Event>{{SpeechLabel::MixedPiece, SpeechStarted}, {SpeechLabel::MixedPiece, SpeechEnded}}));
}

void TestFakeSpeechEngine::notReadyEngineDoesNothing()
{
    FakeClock clock;
    FakeSpeechEngine engine(clock);
    engine.setCreateSucceeds(false);
    QVERIFY(!engine.create());
    EventLog log(engine);
    QVERIFY(!engine.speak(QStringLiteral("x"), SpeechLabel::Sentence));
    clock.runUntilIdle();
    QVERIFY(log.events.isEmpty());
    QCOMPARE(engine.callsOf(FakeSpeechCall::Speak).size(), 1);
    QVERIFY(engine.spokenTexts().isEmpty());
}

void TestFakeSpeechEngine::stopPurgesQueueAndMayEndSounding()
{
    FakeClock clock;
    FakeSpeechEngine engine(clock);
    engine.create();
    EventLog log(engine);
    engine.speak(QStringLiteral("one"), SpeechLabel::Sentence);
    engine.speak(QStringLiteral("two"), SpeechLabel::SingleSentence);
    clock.advance(50);
    QVERIFY(engine.stop());
    clock.runUntilIdle();
    // The sounding utterance gets its end; the queued one never starts.
    QCOMPARE(log.events, (QList<Event>{{SpeechLabel::Sentence, SpeechStarted}, {SpeechLabel::Sentence, SpeechEnded}}));

    engine.setEndAfterStop(false);
    log.events.clear();
    engine.speak(QStringLiteral("three"), SpeechLabel::AutoRead);
    clock.advance(10);
    engine.stop();
    clock.runUntilIdle();
    QCOMPARE(log.events, (QList<Event>{{SpeechLabel::AutoRead, SpeechStarted}}));
}

void TestFakeSpeechEngine::pauseFreezesAndResumeContinues()
{
    FakeClock clock;
    FakeSpeechEngine engine(clock);
    engine.create();
    EventLog log(engine);
    engine.speak(QStringLiteral("ab"), SpeechLabel::Sentence); // 300 ms
    engine.speak(QStringLiteral("c"));
    clock.advance(100);
    QVERIFY(engine.pause());
    clock.advance(10'000);
    QCOMPARE(log.events.size(), 1);
    QVERIFY(engine.isPaused());
    QCOMPARE(engine.queuedCount(), 1);
    QVERIFY(engine.resume());
    clock.advance(199);
    QCOMPARE(log.events.size(), 1);
    clock.advance(1);
    QCOMPARE(log.events.size(), 3);
    clock.runUntilIdle();
    QCOMPARE(log.events.size(), 4);
}

void TestFakeSpeechEngine::recordsSettingsAndIgnoresOutOfRange()
{
    FakeClock clock;
    FakeSpeechEngine engine(clock);
    engine.create();
    QVERIFY(engine.setRate(-10));
    QVERIFY(!engine.setRate(11));
    QVERIFY(engine.setVolume(0));
    QVERIFY(!engine.setVolume(101));
    QCOMPARE(engine.rate(), -10);
    QCOMPARE(engine.volume(), 0);
    QVERIFY(!engine.selectVoice(QStringLiteral("nobody")));
    QVERIFY(engine.selectVoice(QStringLiteral("English - America")));
    QCOMPARE(engine.currentVoice(), QStringLiteral("English - America"));
    QCOMPARE(engine.callsOf(FakeSpeechCall::SetRate).size(), 2);
    QCOMPARE(engine.callsOf(FakeSpeechCall::SetRate).last().value, 11);
}

void TestFakeSpeechEngine::createPicksChineseVoice()
{
    FakeClock clock;
    FakeSpeechEngine engine(clock);
    engine.setVoices({QStringLiteral("English (America)"), QStringLiteral("粤语 中文 (Cantonese)"), QStringLiteral("Chinese Mandarin")});
    engine.create();
    QCOMPARE(engine.currentVoice(), QStringLiteral("粤语 中文 (Cantonese)"));
}

void TestFakeSpeechEngine::writesWaveFilesWhenAsked()
{
    FakeClock clock;
    FakeSpeechEngine engine(clock);
    engine.create();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.wav"));
    QVERIFY(engine.speakToWave(2, QStringLiteral("abc"), path));
    QVERIFY(!QFile::exists(path));
    engine.setWaveSamplesPerChar(100);
    QVERIFY(engine.speakToWave(0, QStringLiteral("abc"), path));
    QCOMPARE(QFileInfo(path).size(), 46 + 3 * 100 * 2);
    const FakeSpeechCall call = engine.callsOf(FakeSpeechCall::SpeakToWave).first();
    QCOMPARE(call.value, 2);
    QCOMPARE(call.path, path);
    engine.setWaveResult(false);
    QVERIFY(!engine.speakToWave(0, QStringLiteral("abc"), path));
}

QObject *createFakeSpeechEngineTest() { return new TestFakeSpeechEngine; }
#include "tst_fakespeechengine.moc"
