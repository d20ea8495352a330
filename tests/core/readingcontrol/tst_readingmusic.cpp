// Reading meets music markers: what it hands to the music part, when it waits, and
// how the music part's answers lead it on.
#include "fakes/ReadingRig.h"

#include <QtTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// The music part as reading sees it: each marker handed over is recorded and answered
// with the step the test chose.
class FakeReadingMusic final : public ReadingMusic {
public:
    MusicStep handleMusicSegment(const QString &segment, bool normalSingleSentence) override
    {
        handed.append(segment);
        singleSentence.append(normalSingleSentence);
        return steps.isEmpty() ? MusicStep::ReadOn : steps.takeFirst();
    }
    bool holdsEndOfText() override
    {
        ++endsAsked;
        return holdEnd;
    }

    QList<MusicStep> steps; // answers, in order; ReadOn once used up
    bool holdEnd = false;
    QStringList handed;
    QList<bool> singleSentence;
    int endsAsked = 0;
};

const QString Waited = QStringLiteral("[*mp3]/音乐/a.mp3=[50][0:10-0:20][*mp3]");
const QString Beside = QStringLiteral("[-mp3]/音乐/b.mp3=[30][0:0-0:5][-mp3]");

struct MusicRig : ReadingRig {
    FakeReadingMusic music;
    MusicRig() { reading->setMusic(&music); }
};

} // namespace

class TestReadingMusic : public QObject {
    Q_OBJECT
private slots:
    void markerIsPlayedInsteadOfSpoken_data();
    void markerIsPlayedInsteadOfSpoken();
    void musicRightAfterMusicThatPlaysOnIsPassedOver();
    void musicRightAfterWaitedMusicIsPlayed();
    void endOfTextHeldByMusic_data();
    void endOfTextHeldByMusic();
    void markerReadAloneEndsItsPassWhenTheMusicIsOver();
    void answersAfterAStopAreIgnored();
    void signalsForTheMusicPart();
};

void TestReadingMusic::markerIsPlayedInsteadOfSpoken_data()
{
    QTest::addColumn<MusicStep>("step");
    QTest::newRow("reading waits") << MusicStep::Wait;
    QTest::newRow("reading goes on") << MusicStep::ReadOn;
}

void TestReadingMusic::markerIsPlayedInsteadOfSpoken()
{
    QFETCH(MusicStep, step);
    MusicRig rig;
    rig.music.steps = {step};
    rig.setText(QStringLiteral("你好。") + Waited + QStringLiteral("再见。"));
    rig.reading->startReading();
    // 「你好。」 spoken and ended; the empty sentence before the opening tag has nothing
    // to say and is passed over.
    rig.clock.advance(150);

    QCOMPARE(rig.music.handed, QStringList{Waited});
    QCOMPARE(rig.music.singleSentence, QList<bool>{false});
    if (step == MusicStep::Wait) {
        rig.clock.advance(10000);
        QCOMPARE(rig.sentencesSpoken(), QStringList{QStringLiteral("你好。")});
        QVERIFY(rig.reading->isReading());
        rig.reading->readOnAfterMusic();
    }
    rig.clock.advance(1);
    QCOMPARE(rig.sentencesSpoken(), (QStringList{QStringLiteral("你好。"), QStringLiteral("再见。")}));
    rig.clock.runUntilIdle();
    QVERIFY(!rig.reading->isReading());
    QCOMPARE(rig.documentsEnded, 1);
}

void TestReadingMusic::musicRightAfterMusicThatPlaysOnIsPassedOver()
{
    MusicRig rig;
    rig.setText(QStringLiteral("你好。") + Beside + Waited + QStringLiteral("再见。"));
    rig.reading->startReading();
    rig.clock.runUntilIdle();

    // Playing the second would cut off the first, which plays on beside reading; it is
    // not spoken either.
    QCOMPARE(rig.music.handed, QStringList{Beside});
    QCOMPARE(rig.sentencesSpoken(), (QStringList{QStringLiteral("你好。"), QStringLiteral("再见。")}));
}

void TestReadingMusic::musicRightAfterWaitedMusicIsPlayed()
{
    MusicRig rig;
    rig.music.steps = {MusicStep::Wait, MusicStep::Wait};
    rig.setText(QStringLiteral("你好。") + Waited + Waited + QStringLiteral("再见。"));
    rig.reading->startReading();
    rig.clock.advance(250);
    QCOMPARE(rig.music.handed.size(), 1);

    rig.reading->readOnAfterMusic();
    QCOMPARE(rig.music.handed.size(), 2);
    QCOMPARE(rig.sentencesSpoken(), QStringList{QStringLiteral("你好。")});
    rig.reading->readOnAfterMusic();
    rig.clock.runUntilIdle();
    QCOMPARE(rig.sentencesSpoken(), (QStringList{QStringLiteral("你好。"), QStringLiteral("再见。")}));
}

void TestReadingMusic::endOfTextHeldByMusic_data()
{
    QTest::addColumn<ReadMode>("mode");
    QTest::addColumn<bool>("holdEnd");
    QTest::addColumn<int>("asked");
    QTest::newRow("held") << ReadMode::Normal << true << 1;
    QTest::newRow("not held") << ReadMode::Normal << false << 1;
    QTest::newRow("from the caret, held") << ReadMode::FromCursor << true << 1;
    QTest::newRow("single sentence never asks") << ReadMode::SingleSentence << true << 0;
}

void TestReadingMusic::endOfTextHeldByMusic()
{
    QFETCH(ReadMode, mode);
    QFETCH(bool, holdEnd);
    QFETCH(int, asked);
    MusicRig rig;
    rig.music.holdEnd = holdEnd;
    rig.setMode(mode);
    rig.setText(QStringLiteral("你好。"));
    rig.reading->startReading();
    rig.clock.runUntilIdle();

    QCOMPARE(rig.music.endsAsked, asked);
    const bool held = holdEnd && asked > 0;
    QCOMPARE(rig.reading->isReading(), held);
    QCOMPARE(rig.documentsEnded, held ? 0 : 1);
    if (!held)
        return;
    QVERIFY(!rig.panel.startKeyEnabled());
    rig.reading->finishHeldEnd();
    QVERIFY(!rig.reading->isReading());
    QCOMPARE(rig.documentsEnded, 1);
    QCOMPARE(rig.sentencesSpoken(), QStringList{QStringLiteral("你好。")});
}

void TestReadingMusic::markerReadAloneEndsItsPassWhenTheMusicIsOver()
{
    MusicRig rig;
    rig.music.steps = {MusicStep::Wait};
    rig.setMode(ReadMode::SingleSentence);
    rig.setText(Waited + QStringLiteral("再见。"));
    // The empty sentence in front of the opening tag is passed over.
    rig.reading->startReading();
    rig.clock.runUntilIdle();

    QCOMPARE(rig.music.handed, QStringList{Waited});
    QCOMPARE(rig.music.singleSentence, QList<bool>{true});
    QVERIFY(rig.reading->isReading());
    rig.reading->endPassAfterMusic();
    QVERIFY(!rig.reading->isReading());
    QVERIFY(rig.sentencesSpoken().isEmpty());
    QVERIFY(rig.spokenOn(rig.mainEngine, SpeechPurpose::SingleSentence).isEmpty());

    // The next start reads the sentence after the marker.
    rig.reading->startReading();
    rig.clock.runUntilIdle();
    QCOMPARE(rig.spokenOn(rig.mainEngine, SpeechPurpose::SingleSentence), QStringList{QStringLiteral("再见。")});
}

void TestReadingMusic::answersAfterAStopAreIgnored()
{
    MusicRig rig;
    rig.music.steps = {MusicStep::Wait};
    rig.setText(QStringLiteral("你好。") + Waited + QStringLiteral("再见。"));
    rig.reading->startReading();
    rig.clock.advance(250);
    rig.reading->stopReading();

    // Music that ends late, or a stray answer, does not start reading again.
    rig.reading->readOnAfterMusic();
    rig.reading->endPassAfterMusic();
    rig.reading->finishHeldEnd();
    rig.clock.runUntilIdle();
    QVERIFY(!rig.reading->isReading());
    QCOMPARE(rig.sentencesSpoken(), QStringList{QStringLiteral("你好。")});
    QCOMPARE(rig.documentsEnded, 0);
}

void TestReadingMusic::signalsForTheMusicPart()
{
    MusicRig rig;
    QSignalSpy started(rig.reading.get(), &ReadingController::passStarted);
    QSignalSpy stopped(rig.reading.get(), &ReadingController::runStopped);
    QSignalSpy movedOn(rig.reading.get(), &ReadingController::readingMovedOn);
    QSignalSpy toggled(rig.reading.get(), &ReadingController::pauseToggled);
    rig.setMode(ReadMode::Normal, QStringLiteral("2"));
    rig.setText(QStringLiteral("你好。世界。再见。"));
    rig.reading->startReading();
    rig.clock.advance(150);
    QCOMPARE(started.size(), 1);
    QCOMPARE(started.at(0).at(0).toBool(), false);
    QCOMPARE(movedOn.size(), 0);

    rig.reading->positionNextSentence(); // a step by hand
    QCOMPARE(movedOn.size(), 1);
    rig.reading->moveReadingPosition(0);
    QCOMPARE(movedOn.size(), 2);

    rig.clock.runUntilIdle(); // the second pass repeats the first
    QCOMPARE(started.size(), 2);
    QCOMPARE(started.at(1).at(0).toBool(), true);
    QCOMPARE(stopped.size(), 1); // only the real stop after the last pass
    // Starts and stops set the pause state too; only the pause key toggles it.
    QVERIFY(toggled.isEmpty());
    rig.reading->startReading();
    rig.reading->togglePause();
    rig.reading->togglePause();
    QCOMPARE(toggled.size(), 2);
    QCOMPARE(toggled.at(0).at(0).toBool(), true);
    QCOMPARE(toggled.at(1).at(0).toBool(), false);
}

QTEST_GUILESS_MAIN(TestReadingMusic)
#include "tst_readingmusic.moc"
