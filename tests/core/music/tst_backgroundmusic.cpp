/*
 * Tests the background-music part built by MusicRig, which covers its playlist, a fake playlist
 * player and the settings it reads and writes. Each test fills the rig's playlist or settings
 * first and calls build(); rig.background is used only after that call. Results are read from the
 * fake player's records of opened paths, volumes and start positions, from its state and from the
 * saved settings. The player works in milliseconds, while progress and seek values count in units
 * of 100 ms.
 */
#include "MusicRig.h"

#include <QTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// A rig whose playlist holds `count` files that exist, "0.mp3", "1.mp3", ...
struct PlaylistRig : MusicRig {
    // Builds all paths through musicFile and adds them in one call, so playlist entry i is
    // "i.mp3". A count of 1 gives the single-entry rows.
    explicit PlaylistRig(int count = 3)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths.append(musicFile(QString::number(i) + QStringLiteral(".mp3")));
        playlist.add(paths);
    }
    // Recomputes the path expected at a playlist index without adding anything, for comparison
    // with what the fake player opened.
    QString entry(int index) { return musicFile(QString::number(index) + QStringLiteral(".mp3")); }
};

} // namespace

class BackgroundMusicTest : public QObject {
    Q_OBJECT

private slots:
    void playEntryPlaysTheSelection();
    void entriesThatCannotPlay();
    void nextAndPrevious_data();
    void nextAndPrevious();
    void playButton_data();
    void playButton();
    void seekOnlyWhilePlaying();
    void progressFollowsThePlayer();
    void channels_data();
    void channels();
    void tickingLeftEqualsRightJoinsTheChannels();
    void restoredFromTheSettings();
    void playModeChoice_data();
    void playModeChoice();
    void trackEndByPlayMode_data();
    void trackEndByPlayMode();
    void readingStarted_data();
    void readingStarted();
    void addRemembersTheFolder();
};

void BackgroundMusicTest::playEntryPlaysTheSelection()
{
    PlaylistRig rig;
    // A length of 123'456 ms gives the progress maximum of 1234 checked below: 123456 / 100 =
    // 1234.56, cut to 1234.
    rig.playlistPlayer.lengths.insert(rig.entry(0), 123'456);
    rig.build();
    // Counts playButtonChanged signals; starting playback is expected to send exactly one.
    QSignalSpy button(rig.background.get(), &BackgroundMusic::playButtonChanged);
    QCOMPARE(rig.playlist.selected(), 0); // "第几首背景音乐" is empty: entry 0
    // With the selection cleared, playEntry is expected to fall back to entry 0 rather than do
    // nothing.
    rig.playlist.select(-1);

    rig.background->playEntry();
    QCOMPARE(rig.playlist.selected(), 0);
    QCOMPARE(rig.playlistPlayer.openPath(), rig.entry(0));
    // Both channels take the default setting of 30. playFroms holding only -1 shows the track
    // started without a seek.
    QCOMPARE(rig.playlistPlayer.volumes.last(), qMakePair(30, 30));
    QCOMPARE(rig.playlistPlayer.playFroms, QList<qint64>{-1});
    QCOMPARE(rig.background->progressMaximum(), 1234);
    QVERIFY(rig.background->active());
    QVERIFY(rig.background->showsPause());
    QCOMPARE(rig.background->playButtonTip(), QStringLiteral("暂停"));
    QCOMPARE(button.count(), 1);
    QCOMPARE(rig.background->lastPlayedPath(), rig.entry(0));

    rig.playlist.select(2);
    rig.background->playEntry();
    QCOMPARE(rig.playlistPlayer.openPath(), rig.entry(2));
    // Playing an entry stores its index as the saved track number, here 2.
    QCOMPARE(rig.data.settings.get(keys::BackgroundTrackNumber), 2);

    // Stopping empties the player and resets the button tip and the progress to 0.
    rig.background->stop();
    QVERIFY(!rig.background->active());
    QCOMPARE(rig.playlistPlayer.state(), MusicPlayer::State::Empty);
    QCOMPARE(rig.background->playButtonTip(), QStringLiteral("播放"));
    QCOMPARE(rig.background->progressPosition(), 0);
}

void BackgroundMusicTest::entriesThatCannotPlay()
{
    MusicRig rig;
    const QString bad = rig.musicFile(QStringLiteral("bad.mp3"));
    const QString silent = rig.musicFile(QStringLiteral("silent.mp3"));
    // The line written here becomes the playlist's entry 0 on load(), so the three paths added
    // next are entries 1 to 3.
    QVERIFY(writeFileBytes(rig.data.dir.filePath(QStringLiteral("lang-m.ini")),
                           QByteArrayLiteral("++nothing++<//>\r\n")));
    rig.playlist.load();
    rig.playlist.add({bad, silent, QStringLiteral("/dev/zero")});
    // The fake refuses to open bad.mp3 and reports a length of 0 for silent.mp3.
    rig.playlistPlayer.unopenable.insert(bad);
    rig.playlistPlayer.lengths.insert(silent, 0);
    rig.build();

    // An entry without a path is not played at all.
    rig.playlist.select(0);
    rig.background->playEntry();
    QVERIFY(rig.playlistPlayer.opened.isEmpty());
    QVERIFY(!rig.background->active());

    // A file that cannot be decoded, or holds nothing to hear, leaves the playlist
    // stopped, not "playing"; a device is not even opened.
    for (int entry : {1, 2, 3}) {
        rig.playlist.select(entry);
        rig.background->playEntry();
        QVERIFY(!rig.background->active());
        QVERIFY(!rig.background->showsPause());
        QCOMPARE(rig.playlistPlayer.state(), MusicPlayer::State::Empty);
    }
    // Only the two regular files are handed to the player; /dev/zero is turned away before any
    // open.
    QCOMPARE(rig.playlistPlayer.opened, (QStringList{bad, silent}));

    // An empty list plays nothing.
    MusicRig empty;
    empty.build();
    empty.background->playEntry();
    // next opens nothing on an empty list either.
    empty.background->next();
    QVERIFY(empty.playlistPlayer.opened.isEmpty());
}

// Rows give the list size, the selected index, the direction and the index expected to play.
// Moving past either end wraps, and with one entry both directions replay entry 0.
void BackgroundMusicTest::nextAndPrevious_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("played");
    QTest::newRow("next") << 3 << 0 << true << 1;
    QTest::newRow("next on the last wraps to 0") << 3 << 2 << true << 0;
    QTest::newRow("previous") << 3 << 2 << false << 1;
    QTest::newRow("previous on the first wraps to the last") << 3 << 0 << false << 2;
    QTest::newRow("next, one entry") << 1 << 0 << true << 0;
    QTest::newRow("previous, one entry") << 1 << 0 << false << 0;
}

void BackgroundMusicTest::nextAndPrevious()
{
    QFETCH(int, count);
    QFETCH(int, selected);
    QFETCH(bool, forward);
    QFETCH(int, played);
    PlaylistRig rig(count);
    rig.build();
    rig.playlist.select(selected);
    if (forward)
        rig.background->next();
    else
        rig.background->previous();
    QCOMPARE(rig.playlist.selected(), played);
    QCOMPARE(rig.playlistPlayer.openPath(), rig.entry(played));
    // next and previous start playback at once; they do not just move the selection.
    QCOMPARE(rig.playlistPlayer.state(), MusicPlayer::State::Playing);
}

// openPath holds the expected entry number as text; the state and tip columns are checked by name
// through QTEST.
void BackgroundMusicTest::playButton_data()
{
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<bool>("otherSelected");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("openPath"); // entry number
    QTest::addColumn<QString>("tip");
    using S = MusicPlayer::State;
    QTest::newRow("nothing open: plays") << false << false << false << int(S::Playing) << "0" << "暂停";
    QTest::newRow("playing: pauses") << true << false << false << int(S::Paused) << "0" << "播放";
    QTest::newRow("paused: resumes") << true << true << false << int(S::Playing) << "0" << "暂停";
    // Together with the next row: while a track plays, the button acts on the open entry, but when
    // paused it plays the entry now shown.
    QTest::newRow("paused, other entry shown: plays it") << true << true << true << int(S::Playing) << "1" << "暂停";
    QTest::newRow("playing, other entry shown: pauses") << true << false << true << int(S::Paused) << "0" << "播放";
}

void BackgroundMusicTest::playButton()
{
    QFETCH(bool, started);
    QFETCH(bool, paused);
    QFETCH(bool, otherSelected);
    QFETCH(QString, openPath);
    PlaylistRig rig;
    rig.build();
    if (started) {
        rig.background->playEntry();
        // Setting the fake position to 7'000 ms before pausing gives a resume a position to return
        // to.
        rig.playlistPlayer.setPosition(7'000);
        if (paused)
            rig.playlistPlayer.togglePause();
    }
    if (otherSelected)
        rig.playlist.select(1);
    // Clearing playFroms leaves only what the button press itself started from.
    rig.playlistPlayer.playFroms.clear();

    rig.background->pressPlayButton();
    QTEST(int(rig.playlistPlayer.state()), "state");
    QCOMPARE(rig.playlistPlayer.openPath(), rig.entry(openPath.toInt()));
    QTEST(rig.background->playButtonTip(), "tip");
    // Resuming the same entry continues from 7'000 ms instead of restarting.
    if (paused && !otherSelected)
        QCOMPARE(rig.playlistPlayer.playFroms, QList<qint64>{7'000});
}

void BackgroundMusicTest::seekOnlyWhilePlaying()
{
    PlaylistRig rig;
    rig.build();
    // With nothing playing the seek is dropped, so playFroms stays empty.
    rig.background->seek(50);
    QVERIFY(rig.playlistPlayer.playFroms.isEmpty());
    rig.background->playEntry();
    // Seek values are in 100 ms units: 1234 becomes a start at 123'400 ms.
    rig.background->seek(1234);
    QCOMPARE(rig.playlistPlayer.playFroms.last(), 123'400);
    rig.background->pressPlayButton(); // paused
    // While paused the seek is dropped too, so the last start stays at 123'400.
    rig.background->seek(10);
    QCOMPARE(rig.playlistPlayer.playFroms.last(), 123'400);
}

void BackgroundMusicTest::progressFollowsThePlayer()
{
    PlaylistRig rig;
    rig.build();
    QSignalSpy progress(rig.background.get(), &BackgroundMusic::progressChanged);
    rig.background->playEntry();
    // After one progress interval, the position 45'678 ms shows as 456 (45678 / 100, cut).
    rig.playlistPlayer.setPosition(45'678);
    rig.clock.advance(BackgroundMusic::ProgressIntervalMs);
    QCOMPARE(rig.background->progressPosition(), 456);
    rig.background->stop();
    QCOMPARE(rig.background->progressPosition(), 0);
    // Once stopped, ten more intervals must add no progressChanged signal.
    const int shown = int(progress.count());
    rig.clock.advance(10 * BackgroundMusic::ProgressIntervalMs);
    QCOMPARE(progress.count(), shown);
}

void BackgroundMusicTest::channels_data()
{
    // Rows say whether the channels are joined, which slider moved and to what value. Unless
    // joined, the unmoved channel keeps the default 30, and 140 is held at 100.
    QTest::addColumn<bool>("equal");
    QTest::addColumn<bool>("leftMoved");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::newRow("left, joined") << true << true << 70 << 70 << 70;
    QTest::newRow("right, joined") << true << false << 10 << 10 << 10;
    QTest::newRow("left alone") << false << true << 70 << 70 << 30;
    QTest::newRow("right alone") << false << false << 10 << 30 << 10;
    QTest::newRow("beyond 100") << false << true << 140 << 100 << 30;
}

void BackgroundMusicTest::channels()
{
    QFETCH(bool, equal);
    QFETCH(bool, leftMoved);
    QFETCH(int, value);
    QFETCH(int, left);
    QFETCH(int, right);
    PlaylistRig rig;
    rig.data.settings.set(keys::LeftEqualsRight, equal);
    rig.build();
    rig.background->playEntry();
    if (leftMoved)
        rig.background->setLeftChannel(value);
    else
        rig.background->setRightChannel(value);
    QCOMPARE(rig.background->leftChannel(), left);
    QCOMPARE(rig.background->rightChannel(), right);
    // The pair sent to the player and both saved settings must match the slider values.
    QCOMPARE(rig.playlistPlayer.volumes.last(), qMakePair(left, right));
    QCOMPARE(rig.data.settings.get(keys::MusicLeftChannel), left);
    QCOMPARE(rig.data.settings.get(keys::MusicRightChannel), right);
}

void BackgroundMusicTest::tickingLeftEqualsRightJoinsTheChannels()
{
    PlaylistRig rig;
    rig.data.settings.set(keys::LeftEqualsRight, false);
    rig.data.settings.set(keys::MusicLeftChannel, 80);
    rig.data.settings.set(keys::MusicRightChannel, 20);
    rig.build();
    QCOMPARE(rig.background->rightChannel(), 20);
    // Ticking the box copies the left value 80 to the right channel and saves both the value and
    // the tick.
    rig.background->setLeftEqualsRight(true);
    QCOMPARE(rig.background->rightChannel(), 80);
    QCOMPARE(rig.data.settings.get(keys::MusicRightChannel), 80);
    QVERIFY(rig.data.settings.get(keys::LeftEqualsRight));
}

void BackgroundMusicTest::restoredFromTheSettings()
{
    PlaylistRig rig;
    rig.data.settings.set(keys::MusicLeftChannel, 60);
    rig.data.settings.set(keys::MusicRightChannel, 20);
    rig.data.settings.set(keys::BackgroundTrackNumber, 2);
    // 7 is none of the modes 0 to 2 used in these tests; it is expected to be read back as
    // NoMusic.
    rig.data.settings.set(keys::BackgroundMusicRecord, 7);
    rig.build();
    // The saved track number 2 becomes the selection when the part is built.
    QCOMPARE(rig.playlist.selected(), 2);
    // "左声道 = 右声道" is ticked by default: the right slider takes the left's value.
    QCOMPARE(rig.background->rightChannel(), 60);
    QCOMPARE(rig.background->playMode(), int(BackgroundMusic::NoMusic));
}

void BackgroundMusicTest::playModeChoice_data()
{
    // Going by the row names, mode 0 is no music, 1 is single loop and 2 is list loop. playedAnew
    // means the choice opened a new file.
    QTest::addColumn<bool>("reading");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("playedAnew");
    QTest::addColumn<bool>("active");
    QTest::newRow("no music stops") << true << true << 0 << false << false;
    QTest::newRow("single loop while reading starts") << true << false << 1 << true << true;
    QTest::newRow("list loop while reading starts") << true << false << 2 << true << true;
    QTest::newRow("while reading and playing: kept") << true << true << 2 << false << true;
    QTest::newRow("not reading: nothing starts") << false << false << 1 << false << false;
}

void BackgroundMusicTest::playModeChoice()
{
    QFETCH(bool, reading);
    QFETCH(bool, playing);
    QFETCH(int, mode);
    QFETCH(bool, playedAnew);
    PlaylistRig rig;
    rig.build();
    rig.background->setReadingInProgress(reading);
    if (playing)
        rig.background->playEntry();
    // Comparing the count of opened paths before and after the choice tells whether it started a
    // new play.
    const qsizetype opened = rig.playlistPlayer.opened.size();
    rig.background->choosePlayMode(mode);
    // The chosen mode is saved at once and reported back.
    QCOMPARE(rig.data.settings.get(keys::BackgroundMusicRecord), mode);
    QCOMPARE(rig.background->playMode(), mode);
    QCOMPARE(rig.playlistPlayer.opened.size() > opened, playedAnew);
    QTEST(rig.background->active(), "active");
}

void BackgroundMusicTest::trackEndByPlayMode_data()
{
    // next is the entry expected after the range ends, or -1 when playback should stop. With three
    // entries, the list loop wraps from 2 to 0.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("playing");
    QTest::addColumn<int>("next"); // -1: stopped
    QTest::newRow("no music: stops") << 0 << 1 << -1;
    QTest::newRow("single loop: same entry") << 1 << 1 << 1;
    QTest::newRow("list loop: next entry") << 2 << 1 << 2;
    QTest::newRow("list loop wraps") << 2 << 2 << 0;
}

void BackgroundMusicTest::trackEndByPlayMode()
{
    QFETCH(int, mode);
    QFETCH(int, playing);
    QFETCH(int, next);
    PlaylistRig rig;
    rig.data.settings.set(keys::BackgroundMusicRecord, mode);
    rig.build();
    rig.playlist.select(playing);
    rig.background->playEntry();
    // finishRange makes the fake report the end of the current track, which the play mode then
    // handles.
    rig.playlistPlayer.finishRange();
    if (next < 0) {
        QVERIFY(!rig.background->active());
        QCOMPARE(rig.playlistPlayer.state(), MusicPlayer::State::Empty);
    } else {
        QVERIFY(rig.background->active());
        QCOMPARE(rig.playlistPlayer.openPath(), rig.entry(next));
        QCOMPARE(rig.playlistPlayer.state(), MusicPlayer::State::Playing);
        QCOMPARE(rig.data.settings.get(keys::BackgroundTrackNumber), next);
    }
}

void BackgroundMusicTest::readingStarted_data()
{
    // Rows set the mode, whether something is open and paused, and whether another entry is shown.
    // A new play starts only when nothing is open, or when the player is paused with another entry
    // shown; mode 0 stops even what was open.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<bool>("otherShown");
    QTest::addColumn<bool>("playedAnew");
    QTest::addColumn<bool>("active");
    QTest::newRow("no music: stops") << 0 << true << false << false << false << false;
    QTest::newRow("nothing open: plays") << 1 << false << false << false << true << true;
    QTest::newRow("playing the shown entry: kept") << 2 << true << false << false << false << true;
    QTest::newRow("paused on the shown entry: kept") << 2 << true << true << false << false << true;
    QTest::newRow("playing, other entry shown: kept") << 2 << true << false << true << false << true;
    QTest::newRow("paused, other entry shown: plays it") << 2 << true << true << true << true << true;
}

void BackgroundMusicTest::readingStarted()
{
    QFETCH(int, mode);
    QFETCH(bool, open);
    QFETCH(bool, paused);
    QFETCH(bool, otherShown);
    QFETCH(bool, playedAnew);
    PlaylistRig rig;
    rig.data.settings.set(keys::BackgroundMusicRecord, mode);
    rig.build();
    if (open) {
        rig.background->playEntry();
        if (paused)
            rig.background->pressPlayButton();
    }
    if (otherShown)
        rig.playlist.select(2);
    const qsizetype opened = rig.playlistPlayer.opened.size();
    rig.background->readingStarted();
    QCOMPARE(rig.playlistPlayer.opened.size() > opened, playedAnew);
    if (playedAnew)
        QCOMPARE(rig.playlistPlayer.openPath(), rig.playlist.selectedPath());
    QTEST(rig.background->active(), "active");
}

void BackgroundMusicTest::addRemembersTheFolder()
{
    MusicRig rig;
    rig.build();
    // add returns an empty string for this pair, and the folder remembered is that of the first
    // path, not the last.
    QCOMPARE(rig.background->add({QStringLiteral("/music/甲/a.mp3"), QStringLiteral("/other/b.mp3")}), QString());
    QCOMPARE(rig.background->addFolder(), QStringLiteral("/music/甲"));
    QCOMPARE(rig.playlist.size(), 2);
}

QObject *createBackgroundMusicTest()
{
    return new BackgroundMusicTest;
}

#include "tst_backgroundmusic.moc"
