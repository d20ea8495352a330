/*
 * Tests how the marker handler plays the music named in a marker segment on the rig's marker
 * player and what it tells reading to do. handle returns Wait or ReadOn at once. When the fake
 * player's range finishes, the handler emits readOn or endPass, restarts the range, or stops. In
 * the rows, the letter * holds reading until the music ends, - lets reading go on and + loops the
 * range. Other tests reach the handler through the reading companion, for pausing and for closing
 * marker music.
 */
#include "MusicRig.h"

#include <QTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// What the marker part asked of reading so far.
struct ReadingAsked {
    // Counts each of the two signals by which the handler asks reading to move on.
    QSignalSpy readOn;
    QSignalSpy endPass;
    explicit ReadingAsked(MusicMarkerHandler &markers)
        : readOn(&markers, &MusicMarkerHandler::readOn), endPass(&markers, &MusicMarkerHandler::endPass)
    {
    }
};

} // namespace

class MarkerHandlerTest : public QObject {
    Q_OBJECT

private slots:
    void kinds_data();
    void kinds();
    void musicThatCannotPlayHoldsNothingUp_data();
    void musicThatCannotPlayHoldsNothingUp();
    void loopRestartsAtEveryRangeEnd();
    void emptyRangeEndsAtOnce_data();
    void emptyRangeEndsAtOnce();
    void pauseDuringMusicReadingWaitsFor();
    void newMarkerReplacesTheOld();
    void staleEndIsIgnored();
    void otherTagsPassOver();
};

void MarkerHandlerTest::kinds_data()
{
    // In single-sentence mode every kind waits and ends with endPass instead of readOn. Outside it
    // only * waits, and only + keeps playing after the range end.
    QTest::addColumn<QString>("letter");
    QTest::addColumn<bool>("single");
    QTest::addColumn<bool>("waits");
    QTest::addColumn<int>("readOnAtEnd");
    QTest::addColumn<int>("endPassAtEnd");
    QTest::addColumn<bool>("loops");
    QTest::newRow("* reading waits") << "*" << false << true << 1 << 0 << false;
    QTest::newRow("* single sentence") << "*" << true << true << 0 << 1 << false;
    QTest::newRow("- reading goes on") << "-" << false << false << 0 << 0 << false;
    QTest::newRow("- single sentence") << "-" << true << true << 0 << 1 << false;
    QTest::newRow("+ reading goes on") << "+" << false << false << 0 << 0 << true;
    QTest::newRow("+ single sentence") << "+" << true << true << 0 << 1 << true;
}

void MarkerHandlerTest::kinds()
{
    QFETCH(QString, letter);
    QFETCH(bool, single);
    QFETCH(bool, waits);
    QFETCH(bool, loops);
    MusicRig rig;
    rig.build();
    ReadingAsked asked(*rig.markers);
    const QString path = rig.musicFile(QStringLiteral("曲.mp3"));

    // The range 0:10-0:20 reaches the player as a start at 10'000 ms and an end at 20'000 ms.
    // rig.marker without a volume argument gives 50 on both channels.
    const MusicStep step = rig.markers->handle(rig.marker(letter, QStringLiteral("曲.mp3"), QStringLiteral("0:10-0:20")),
                                               single);
    QCOMPARE(step, waits ? MusicStep::Wait : MusicStep::ReadOn);
    QCOMPARE(rig.markerPlayer.openPath(), path);
    QCOMPARE(rig.markerPlayer.volumes.last(), qMakePair(50, 50));
    QCOMPARE(rig.markerPlayer.end(), 20'000);
    QCOMPARE(rig.markerPlayer.playFroms, QList<qint64>{10'000});
    QCOMPARE(rig.markerPlayer.state(), MusicPlayer::State::Playing);
    QVERIFY(rig.markers->active());
    // Nothing is asked of reading until the range ends.
    QCOMPARE(asked.readOn.count() + asked.endPass.count(), 0);

    // finishRange ends the range as the player would; the kind's effect on reading shows only from
    // here.
    rig.markerPlayer.finishRange();
    QTEST(int(asked.readOn.count()), "readOnAtEnd");
    QTEST(int(asked.endPass.count()), "endPassAtEnd");
    QCOMPARE(rig.markers->active(), loops);
    if (loops) {
        QCOMPARE(rig.markerPlayer.state(), MusicPlayer::State::Playing);
        // A loop starts again from the range start, 10'000 ms.
        QCOMPARE(rig.markerPlayer.playFroms.last(), 10'000);
    } else {
        QCOMPARE(rig.markerPlayer.state(), MusicPlayer::State::Empty);
    }
}

void MarkerHandlerTest::musicThatCannotPlayHoldsNothingUp_data()
{
    // Every letter is crossed with both modes and four kinds of unplayable file, giving 24 rows.
    QTest::addColumn<QString>("letter");
    QTest::addColumn<bool>("single");
    QTest::addColumn<QString>("file"); // "missing", "undecodable", "folder" or "device"
    for (const char *letter : {"*", "-", "+"}) {
        for (bool single : {false, true}) {
            for (const char *file : {"missing", "undecodable", "folder", "device"}) {
                const QByteArray name = QByteArray(letter) + (single ? " single " : " reading ") + file;
                QTest::newRow(name.constData()) << QString::fromLatin1(letter) << single << QString::fromLatin1(file);
            }
        }
    }
}

void MarkerHandlerTest::musicThatCannotPlayHoldsNothingUp()
{
    QFETCH(QString, letter);
    QFETCH(bool, single);
    QFETCH(QString, file);
    MusicRig rig;
    rig.build();
    ReadingAsked asked(*rig.markers);
    QString path = rig.musicFile(QStringLiteral("坏.mp3"));
    // The undecodable file exists on disk but the fake refuses it; the other three cases are a
    // missing path, a folder and a device.
    if (file == u"undecodable")
        rig.markerPlayer.unopenable.insert(path);
    else if (file == u"missing")
        path = rig.data.dir.filePath(QStringLiteral("没有.mp3"));
    else if (file == u"folder")
        path = rig.data.dir.path();
    else
        path = QStringLiteral("/dev/zero");
    // MusicMarker::text takes the full path, unlike rig.marker, so the folder and device paths go
    // in as they are.
    const QString segment = MusicMarker::text(letter, path, QStringLiteral("50"), QStringLiteral("0:0"),
                                              QStringLiteral("0:5"));

    // Whatever the kind or mode, music that cannot play returns ReadOn so reading is not held up,
    // and nothing is started.
    QCOMPARE(rig.markers->handle(segment, single), MusicStep::ReadOn);
    QVERIFY(!rig.markers->active());
    QCOMPARE(rig.markerPlayer.state(), MusicPlayer::State::Empty);
    QVERIFY(rig.markerPlayer.playFroms.isEmpty());
    // Only a regular file is handed to the player at all.
    QCOMPARE(rig.markerPlayer.opened.isEmpty(), file != u"undecodable");
}

void MarkerHandlerTest::loopRestartsAtEveryRangeEnd()
{
    MusicRig rig;
    rig.build();
    ReadingAsked asked(*rig.markers);
    QCOMPARE(rig.markers->handle(rig.marker(QStringLiteral("+"), QStringLiteral("环.mp3"), QStringLiteral("0:3-0:8"),
                                            QStringLiteral("20")),
                                 false),
             MusicStep::ReadOn);
    // Three range ends in a row each restart the loop, so playFroms holds the first start and
    // three restarts, all at 3'000 ms.
    for (int round = 0; round < 3; ++round) {
        rig.markerPlayer.finishRange();
        QCOMPARE(rig.markerPlayer.state(), MusicPlayer::State::Playing);
    }
    QCOMPARE(rig.markerPlayer.playFroms, (QList<qint64>{3'000, 3'000, 3'000, 3'000}));
    QCOMPARE(rig.markerPlayer.volumes.last(), qMakePair(20, 20));
    // The volume 20 and the end at 8'000 ms carry over to every restart.
    QCOMPARE(rig.markerPlayer.end(), 8'000);
    QCOMPARE(asked.readOn.count() + asked.endPass.count(), 0);
}

void MarkerHandlerTest::emptyRangeEndsAtOnce_data()
{
    // The range 0:20-0:10 ends before it starts. Only * then asks reading on, and + must not
    // restart such a range over and over.
    QTest::addColumn<QString>("letter");
    QTest::addColumn<int>("readOn");
    QTest::newRow("*") << "*" << 1;
    QTest::newRow("-") << "-" << 0;
    QTest::newRow("+ does not spin") << "+" << 0;
}

void MarkerHandlerTest::emptyRangeEndsAtOnce()
{
    QFETCH(QString, letter);
    MusicRig rig;
    rig.build();
    ReadingAsked asked(*rig.markers);
    rig.markers->handle(rig.marker(letter, QStringLiteral("空.mp3"), QStringLiteral("0:20-0:10")), false);
    // An end before the start is already due, so the range finishes after a single start.
    QVERIFY(rig.markerPlayer.endDue());
    rig.markerPlayer.finishRange();
    QTEST(int(asked.readOn.count()), "readOn");
    QVERIFY(!rig.markers->active());
    QCOMPARE(rig.markerPlayer.state(), MusicPlayer::State::Empty);
    QCOMPARE(rig.markerPlayer.playFroms.size(), 1);
}

void MarkerHandlerTest::pauseDuringMusicReadingWaitsFor()
{
    MusicRig rig;
    rig.build();
    QSignalSpy readOn(rig.companion.get(), &ReadingMusicCompanion::readOnAfterMusic);
    // Through the companion the * marker's Wait comes back unchanged, and reading is asked on
    // through the companion's own readOnAfterMusic signal.
    QCOMPARE(rig.companion->handleMusicSegment(rig.marker(QStringLiteral("*"), QStringLiteral("停.mp3"),
                                                          QStringLiteral("0:10-0:20")),
                                               false),
             MusicStep::Wait);
    // 14'200 ms is where resuming must pick up.
    rig.markerPlayer.setPosition(14'200);

    rig.companion->readingPaused(true);
    QCOMPARE(rig.markerPlayer.state(), MusicPlayer::State::Paused);
    // Pausing reading pauses the marker music but keeps it active.
    QVERIFY(rig.markers->active());

    rig.companion->readingPaused(false);
    QCOMPARE(rig.markerPlayer.state(), MusicPlayer::State::Playing);
    QCOMPARE(rig.markerPlayer.playFroms.last(), 14'200);
    // Resuming the music does not itself send reading on; only the range end does.
    QCOMPARE(readOn.count(), 0);

    rig.markerPlayer.finishRange();
    QCOMPARE(readOn.count(), 1);
    QVERIFY(!rig.markers->active());
}

void MarkerHandlerTest::newMarkerReplacesTheOld()
{
    MusicRig rig;
    rig.build();
    ReadingAsked asked(*rig.markers);
    rig.markers->handle(rig.marker(QStringLiteral("+"), QStringLiteral("一.mp3"), QStringLiteral("0:0-0:5")), false);
    // A second marker while the first still plays replaces it on the same player, and the new
    // kind's step is returned.
    QCOMPARE(rig.markers->handle(rig.marker(QStringLiteral("*"), QStringLiteral("二.mp3"), QStringLiteral("0:1-0:2")),
                                 false),
             MusicStep::Wait);
    QCOMPARE(rig.markerPlayer.openPath(), rig.musicFile(QStringLiteral("二.mp3")));
    rig.markerPlayer.finishRange();
    // The new marker's kind decides: reading goes on, nothing loops.
    QCOMPARE(asked.readOn.count(), 1);
    QCOMPARE(rig.markerPlayer.state(), MusicPlayer::State::Empty);
}

void MarkerHandlerTest::staleEndIsIgnored()
{
    MusicRig rig;
    rig.build();
    ReadingAsked asked(*rig.markers);
    rig.markers->handle(rig.marker(QStringLiteral("*"), QStringLiteral("旧.mp3"), QStringLiteral("0:0-0:5")), false);
    // Still playing: an end reported for what was played before does not count.
    emit rig.markerPlayer.reachedEnd();
    QCOMPARE(asked.readOn.count(), 0);
    QVERIFY(rig.markers->readingWaits());

    // Closed by a move by hand: its end no longer sends reading on.
    rig.companion->closeMarkerMusic();
    QCOMPARE(rig.markerPlayer.state(), MusicPlayer::State::Empty);
    emit rig.markerPlayer.reachedEnd();
    QCOMPARE(asked.readOn.count(), 0);
    QVERIFY(!rig.markers->readingWaits());
}

void MarkerHandlerTest::otherTagsPassOver()
{
    MusicRig rig;
    rig.build();
    rig.markers->handle(rig.marker(QStringLiteral("-"), QStringLiteral("背景.mp3"), QStringLiteral("0:0-0:5")), false);
    const int opened = int(rig.markerPlayer.opened.size());
    // A # marker is not one of the handled kinds. It returns ReadOn, opens nothing and leaves the
    // - music running.
    QCOMPARE(rig.markers->handle(rig.marker(QStringLiteral("#"), QStringLiteral("别.mp3"), QStringLiteral("0:0-0:5")),
                                 false),
             MusicStep::ReadOn);
    QCOMPARE(rig.markerPlayer.opened.size(), opened);
    QVERIFY(rig.markers->active());
}

QObject *createMarkerHandlerTest()
{
    return new MarkerHandlerTest;
}

#include "tst_markerhandler.moc"
