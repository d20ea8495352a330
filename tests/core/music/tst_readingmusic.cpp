/*
 * Tests for how `ReadingMusicCompanion` holds back the end of a reading while music from a marker
 * or from the background playlist is still playing. `ReadingRig` builds on `MusicRig`: it sets the
 * two await settings, adds one track to the playlist, turns on repeat-list background music if
 * asked, calls `build`, spies on `finishHeldEnd` and `statusMessage`, starts a reading, and can
 * feed one marker segment. Each test then calls `holdsEndOfText` as the reading's end-of-text
 * check, and drives the fake players' `finishRange`, the await setters, stop or pause. It then
 * checks the hold, the players' states and how often reading was told to finish.
 */
#include "MusicRig.h"

#include <QTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// Reading with the await options set, a marker of `letter` playing when `marker` is
// given, and the playlist playing when `playlist` is on.
struct ReadingRig : MusicRig {
    // The spies are held by pointer because the companion they watch exists only once `build` has
    // run.
    std::unique_ptr<QSignalSpy> finished;
    std::unique_ptr<QSignalSpy> status;

    ReadingRig(bool awaitInserted, bool awaitPlaylist, const QString &letter, bool playlistPlaying)
    {
        data.settings.set(keys::AfterInsertedMusicPlayed, awaitInserted);
        data.settings.set(keys::AfterMusicPlayed, awaitPlaylist);
        playlist.add({musicFile(QStringLiteral("背景.mp3"))});
        // The playlist plays only when the background record is set to repeat the list; otherwise
        // it stays idle.
        if (playlistPlaying)
            data.settings.set(keys::BackgroundMusicRecord, int(BackgroundMusic::RepeatList));
        build();
        finished = std::make_unique<QSignalSpy>(companion.get(), &ReadingMusicCompanion::finishHeldEnd);
        status = std::make_unique<QSignalSpy>(companion.get(), &ReadingMusicCompanion::statusMessage);
        companion->setReadingInProgress(true);
        companion->readingStarted();
        if (!letter.isEmpty())
            companion->handleMusicSegment(marker(letter, QStringLiteral("插.mp3"), QStringLiteral("0:0-0:5")), false);
    }
    bool markerPlaying() const { return markerPlayer.state() == MusicPlayer::State::Playing; }
    bool playlistPlaying() const { return playlistPlayer.state() == MusicPlayer::State::Playing; }
};

} // namespace

class ReadingMusicTest : public QObject {
    Q_OBJECT

private slots:
    void endOfText_data();
    void endOfText();
    void heldEndIsOverWhenTheMusicIs_data();
    void heldEndIsOverWhenTheMusicIs();
    void uncheckingWhileWaitingEndsTheReading_data();
    void uncheckingWhileWaitingEndsTheReading();
    void stopForgetsTheHeldEnd();
    void pauseAndResumeBothPlayers();
};

void ReadingMusicTest::endOfText_data()
{
    QTest::addColumn<bool>("awaitInserted");
    QTest::addColumn<bool>("awaitPlaylist");
    QTest::addColumn<bool>("marker");
    QTest::addColumn<bool>("playlist");
    QTest::addColumn<bool>("holds");
    QTest::addColumn<bool>("message");
    QTest::addColumn<bool>("markerAfter");
    QTest::addColumn<bool>("playlistAfter");
    // Four rows, one for each marker/playlist combination, with neither option set: nothing is
    // held, no message is shown, and each player carries on as it was.
    for (bool marker : {false, true}) {
        for (bool playlist : {false, true}) {
            const QByteArray state = QByteArray(marker ? "M" : "-") + (playlist ? "P" : "-");
            // Neither option: the text's end is never held.
            QTest::newRow(("no option " + state).constData())
                << false << false << marker << playlist << false << false << marker << playlist;
        }
    }
    // Inserted background music only: the playlist is not waited for.
    QTest::newRow("inserted --") << true << false << false << false << false << false << false << false;
    // Columns: the two options, what plays, then whether the end is held, whether the message is
    // shown, and what plays afterwards. In every row of the table, the message appears only when
    // the end is held and neither player was stopped.
    QTest::newRow("inserted -P") << true << false << false << true << false << false << false << true;
    QTest::newRow("inserted MP") << true << false << true << true << true << false << true << false;
    QTest::newRow("inserted M-") << true << false << true << false << true << true << true << false;
    // The playlist only: the marker's music closes.
    QTest::newRow("playlist --") << false << true << false << false << false << false << false << false;
    QTest::newRow("playlist M-") << false << true << true << false << false << false << false << false;
    QTest::newRow("playlist -P") << false << true << false << true << true << true << false << true;
    QTest::newRow("playlist MP") << false << true << true << true << true << false << false << true;
    // Both: whatever still plays is waited for.
    QTest::newRow("both --") << true << true << false << false << false << false << false << false;
    QTest::newRow("both M-") << true << true << true << false << true << true << true << false;
    QTest::newRow("both -P") << true << true << false << true << true << true << false << true;
    QTest::newRow("both MP") << true << true << true << true << true << true << true << true;
}

void ReadingMusicTest::endOfText()
{
    QFETCH(bool, awaitInserted);
    QFETCH(bool, awaitPlaylist);
    QFETCH(bool, marker);
    QFETCH(bool, playlist);
    QFETCH(bool, holds);
    QFETCH(bool, message);
    ReadingRig rig(awaitInserted, awaitPlaylist, marker ? QStringLiteral("-") : QString(), playlist);
    QCOMPARE(rig.markers->active(), marker);
    QCOMPARE(rig.background->active(), playlist);

    // `holdsEndOfText` is the end-of-text check itself and returns the answer; the companion's
    // waiting state must agree with it.
    QCOMPARE(rig.companion->holdsEndOfText(), holds);
    QCOMPARE(rig.companion->waitingForMusic(), holds);
    QCOMPARE(rig.status->count(), message ? 1 : 0);
    if (message)
        QCOMPARE(rig.status->first().first().toString(),
                 QStringLiteral("  已朗读完，还没播放完背景音乐，正在等播放完背景音乐！"));
    QTEST(rig.markerPlaying(), "markerAfter");
    QTEST(rig.playlistPlaying(), "playlistAfter");
    // The background's active flag follows whether the playlist still plays after the check.
    QTEST(rig.background->active(), "playlistAfter");
    // The answer is the return value: reading is never called back from inside.
    QCOMPARE(rig.finished->count(), 0);
}

void ReadingMusicTest::heldEndIsOverWhenTheMusicIs_data()
{
    QTest::addColumn<bool>("awaitInserted");
    QTest::addColumn<bool>("awaitPlaylist");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<bool>("playlist");
    // The ends that come, in order ("m" the marker's range, "p" the playlist's track),
    // and how many times reading was told to finish after each.
    QTest::addColumn<QString>("ends");
    // One digit per end: the total number of `finishHeldEnd` signals seen after that end.
    QTest::addColumn<QString>("finishes");
    QTest::newRow("inserted, once") << true << false << "-" << false << "m" << "1";
    QTest::newRow("inserted, loop ends at its range end") << true << false << "+" << false << "m" << "1";
    QTest::newRow("inserted, playlist stopped at the end") << true << false << "-" << true << "m" << "1";
    QTest::newRow("playlist") << false << true << "" << true << "p" << "1";
    QTest::newRow("playlist, marker closed at the end") << false << true << "+" << true << "p" << "1";
    // With both options set, the first end to arrive leaves the count at 0 because the other music
    // still plays; the reading finishes only after the second end.
    QTest::newRow("both, marker first") << true << true << "-" << true << "mp" << "01";
    QTest::newRow("both, playlist first") << true << true << "+" << true << "pm" << "01";
    QTest::newRow("both, marker only") << true << true << "+" << false << "m" << "1";
}

void ReadingMusicTest::heldEndIsOverWhenTheMusicIs()
{
    QFETCH(bool, awaitInserted);
    QFETCH(bool, awaitPlaylist);
    QFETCH(QString, letter);
    QFETCH(bool, playlist);
    QFETCH(QString, ends);
    QFETCH(QString, finishes);
    ReadingRig rig(awaitInserted, awaitPlaylist, letter, playlist);
    QSignalSpy readOn(rig.companion.get(), &ReadingMusicCompanion::readOnAfterMusic);
    QSignalSpy endPass(rig.companion.get(), &ReadingMusicCompanion::endPassAfterMusic);
    // A loop goes round while the text is still being read.
    if (letter == u"+") {
        // A loop's range end restarts the marker's music instead of ending it, which keeps the
        // marker playing until the end of the text.
        rig.markerPlayer.finishRange();
        QVERIFY(rig.markerPlaying());
    }
    // This call is the end of the text, and it starts the hold.
    QVERIFY(rig.companion->holdsEndOfText());

    for (int i = 0; i < ends.size(); ++i) {
        // "m" picks the marker's player, any other letter picks the playlist's.
        FakeMusicPlayer &player = ends[i] == u'm' ? rig.markerPlayer : rig.playlistPlayer;
        QVERIFY2(player.state() == MusicPlayer::State::Playing, "the music waited for still plays");
        player.finishRange();
        // The count is cumulative, so "01" expects 0 after the first end and 1 after the second.
        QCOMPARE(int(rig.finished->count()), finishes.mid(i, 1).toInt());
    }
    QVERIFY(!rig.companion->waitingForMusic());
    QVERIFY(!rig.markers->active());
    // Neither the marker's loop nor the playlist's mode went on after the last end.
    QVERIFY(!rig.markerPlaying());
    QVERIFY(!rig.playlistPlaying());
    // While the end is held, neither the read-on nor the end-pass signal is emitted.
    QCOMPARE(readOn.count() + endPass.count(), 0);
}

void ReadingMusicTest::uncheckingWhileWaitingEndsTheReading_data()
{
    QTest::addColumn<bool>("inserted");
    QTest::addColumn<bool>("waiting");
    QTest::addColumn<int>("finishes");
    // The rig holds for all four rows; only the waiting rows reach the end of the text, so only
    // there does unchecking an option finish the reading, once.
    QTest::newRow("inserted box while waiting") << true << true << 1;
    QTest::newRow("playlist box while waiting") << false << true << 1;
    QTest::newRow("inserted box while reading") << true << false << 0;
    QTest::newRow("playlist box while reading") << false << false << 0;
}

void ReadingMusicTest::uncheckingWhileWaitingEndsTheReading()
{
    QFETCH(bool, inserted);
    QFETCH(bool, waiting);
    ReadingRig rig(true, true, QStringLiteral("-"), true);
    // `holdsEndOfText` is the end-of-text call, so the rows that skip it uncheck the box while the
    // text is still being read.
    if (waiting)
        QVERIFY(rig.companion->holdsEndOfText());
    if (inserted)
        rig.companion->setAwaitInsertedMusic(false);
    else
        rig.companion->setAwaitPlaylistMusic(false);
    QTEST(int(rig.finished->count()), "finishes");
    QVERIFY(!rig.companion->waitingForMusic());
    // Unchecking also writes the setting, both as the boolean false and as its stored text form.
    QVERIFY(!rig.data.settings.get(inserted ? keys::AfterInsertedMusicPlayed : keys::AfterMusicPlayed));
    QCOMPARE(rig.data.settings.text(inserted ? keys::AfterInsertedMusicPlayed : keys::AfterMusicPlayed),
             QStringLiteral("假"));

    // Ends that come afterwards ask nothing more of reading.
    rig.markerPlayer.finishRange();
    rig.playlistPlayer.finishRange();
    // The count is unchanged: ends arriving after the wait was dropped finish nothing.
    QTEST(int(rig.finished->count()), "finishes");
}

void ReadingMusicTest::stopForgetsTheHeldEnd()
{
    ReadingRig rig(true, false, QStringLiteral("-"), true);
    QVERIFY(rig.companion->holdsEndOfText());
    // Stopping the reading empties both players, turns off the background and drops the held end
    // without finishing the reading.
    rig.companion->readingStopped();
    QVERIFY(!rig.companion->waitingForMusic());
    QCOMPARE(rig.markerPlayer.state(), MusicPlayer::State::Empty);
    QCOMPARE(rig.playlistPlayer.state(), MusicPlayer::State::Empty);
    QVERIFY(!rig.background->active());

    // The next reading's inserted music ends without ending that reading.
    rig.companion->readingStarted();
    const QString segment = rig.marker(QStringLiteral("-"), QStringLiteral("插.mp3"), QStringLiteral("0:0-0:5"));
    rig.companion->handleMusicSegment(segment, false);
    rig.markerPlayer.finishRange();
    // The new reading's end was never held, so its music ending does not finish it.
    QCOMPARE(rig.finished->count(), 0);
}

void ReadingMusicTest::pauseAndResumeBothPlayers()
{
    ReadingRig rig(false, false, QStringLiteral("+"), true);
    // The positions before pausing; `playFroms` records where each later play starts, so resuming
    // must start from them.
    rig.markerPlayer.setPosition(2'500);
    rig.playlistPlayer.setPosition(61'000);
    rig.companion->readingPaused(true);
    QCOMPARE(rig.markerPlayer.state(), MusicPlayer::State::Paused);
    QCOMPARE(rig.playlistPlayer.state(), MusicPlayer::State::Paused);
    // The background's button tip switches to its play text while paused, and back to its pause
    // text on resume.
    QCOMPARE(rig.background->playButtonTip(), QStringLiteral("播放"));

    rig.companion->readingPaused(false);
    QCOMPARE(rig.markerPlayer.playFroms.last(), 2'500);
    QCOMPARE(rig.playlistPlayer.playFroms.last(), 61'000);
    QVERIFY(rig.markerPlaying());
    QVERIFY(rig.playlistPlaying());
    QCOMPARE(rig.background->playButtonTip(), QStringLiteral("暂停"));
}

QObject *createReadingMusicTest()
{
    // The caller owns the returned object.
    return new ReadingMusicTest;
}

#include "tst_readingmusic.moc"
