/*
 * Tests the music insertion tab. The tab builds a marker text from a path, a volume and start and
 * end times, and previews the chosen range on a fake player. InsertionRig makes a real file in the
 * test data folder and gives the fake a length for it, so choosing that file sets the slider
 * maximum. Sliders hold whole seconds and the boxes show m:s without zero padding. insert checks
 * the boxes, sets the caption and emits markerInserted with the marker text. The volume is kept in
 * the settings, and a new tab built on them starts from it.
 */
#include "core/audio/music/MusicInsertion.h"
#include "core/audio/music/MusicMarker.h"
#include "fakes/FakeMusicPlayer.h"
#include "fakes/FreshDataDefaults.h"
#include "fakes/TestDataDir.h"
#include "fakes/TestFiles.h"

#include <QSignalSpy>
#include <QTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// The tab with "歌.mp3", 76:40 long, in the folder `folder`.
struct InsertionRig {
    // data must be declared first: folder and song are initialised from its directory, in
    // declaration order.
    TestDataDir data;
    QString folder = data.dir.filePath(QStringLiteral("m"));
    QString song = folder + QStringLiteral("/歌.mp3");
    FakeMusicPlayer preview;
    std::unique_ptr<MusicInsertion> tab;
    std::unique_ptr<QSignalSpy> inserted;

    InsertionRig()
    {
        setDefaultSettings(data.settings);
        // The folder and a small file are made on disk before the tab exists; a failure here
        // aborts the run.
        if (!QDir().mkpath(folder) || !writeFileBytes(song, QByteArrayLiteral("ID3")))
            qFatal("cannot make the music file");
        // 4'600'500 ms is 4600.5 s, which the tab shows as 4600 seconds and as 76:40.
        preview.lengths.insert(song, 4'600'500);
        tab = std::make_unique<MusicInsertion>(data.settings, preview);
        // The spy is made after the tab whose signal it watches, and counts each marker inserted.
        inserted = std::make_unique<QSignalSpy>(tab.get(), &MusicInsertion::markerInserted);
    }
};

} // namespace

class MusicInsertionTest : public QObject {
    Q_OBJECT

private slots:
    void choosingAFileFillsTheBoxes();
    void slidersPullEachOther_data();
    void slidersPullEachOther();
    void insertChecks_data();
    void insertChecks();
    void insertedMarkerReadsBack_data();
    void insertedMarkerReadsBack();
    void previewPlaysTheRange();
    void previewStopsWhenASliderMoves_data();
    void previewStopsWhenASliderMoves();
    void volumeIsAppliedAndSaved();
};

void MusicInsertionTest::choosingAFileFillsTheBoxes()
{
    InsertionRig rig;
    rig.tab->chooseFile(rig.song);
    // Choosing a file remembers its folder both for browsing and in the InsertFolder setting.
    QCOMPARE(rig.tab->browseFolder(), rig.folder);
    QCOMPARE(rig.data.settings.get(keys::InsertFolder), rig.folder);
    QCOMPARE(rig.tab->path(), rig.song);
    QCOMPARE(rig.tab->maximumSeconds(), 4600);
    QCOMPARE(rig.tab->startSeconds(), 0);
    QCOMPARE(rig.tab->endSeconds(), 4600);
    // The volume box starts at the default 30, which is also applied to both channels of the
    // preview player.
    QCOMPARE(rig.tab->volumeText(), QStringLiteral("30"));
    QCOMPARE(rig.tab->startText(), QStringLiteral("0:0"));
    QCOMPARE(rig.tab->endText(), QStringLiteral("76:40"));
    QCOMPARE(rig.tab->previewCaption(), QStringLiteral("预览音乐"));
    QCOMPARE(rig.preview.volumes.last(), qMakePair(30, 30));

    // A file that cannot be decoded has no length to choose from.
    const QString bad = rig.folder + QStringLiteral("/坏.mp3");
    QVERIFY(writeFileBytes(bad, QByteArrayLiteral("?")));
    rig.preview.unopenable.insert(bad);
    rig.tab->setPath(bad);
    // With no length, the maximum falls to 0 and the end text to 0:0.
    QCOMPARE(rig.tab->maximumSeconds(), 0);
    QCOMPARE(rig.tab->endText(), QStringLiteral("0:0"));
}

void MusicInsertionTest::slidersPullEachOther_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<bool>("moveStart");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("startText");
    QTest::addColumn<QString>("endText");
    // Each row starts from the given start and end in seconds, then moves one slider. For example,
    // a start of 4530 s (75:30) above an end of 100 pulls the end up to it, and an end of 9999
    // stops at the file's 4600 s (76:40).
    QTest::newRow("start below end") << 10 << 100 << true << 65 << "1:5" << "1:40";
    QTest::newRow("start above end pulls it up") << 10 << 100 << true << 4530 << "75:30" << "75:30";
    QTest::newRow("end above start") << 10 << 100 << false << 59 << "0:10" << "0:59";
    QTest::newRow("end below start pulls it down") << 70 << 100 << false << 60 << "1:0" << "1:0";
    QTest::newRow("beyond the file") << 0 << 100 << false << 9999 << "0:0" << "76:40";
    QTest::newRow("below 0") << 5 << 100 << true << -3 << "0:0" << "1:40";
}

void MusicInsertionTest::slidersPullEachOther()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(bool, moveStart);
    QFETCH(int, to);
    InsertionRig rig;
    rig.tab->setPath(rig.song);
    // The end is set first, so the row's start, always below it, never pulls the end.
    rig.tab->moveEnd(end);
    rig.tab->moveStart(start);
    if (moveStart)
        rig.tab->moveStart(to);
    else
        rig.tab->moveEnd(to);
    QTEST(rig.tab->startText(), "startText");
    QTEST(rig.tab->endText(), "endText");
    // Whichever slider moved, the start never ends up after the end.
    QVERIFY(rig.tab->startSeconds() <= rig.tab->endSeconds());
}

void MusicInsertionTest::insertChecks_data()
{
    // Rows leave boxes empty. Empty boxes are reported in the order path, volume, start, end, so
    // with volume, start and end all empty, only the volume is named. A path holding the marker's
    // own symbols is refused too.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("caption");
    const QString path = QStringLiteral("/m/歌.mp3");
    QTest::newRow("no path") << "" << "30" << "0:0" << "1:0" << "无法执行，没有选定：声音地址";
    QTest::newRow("no volume") << path << "" << "0:0" << "1:0" << "无法执行，没有选定：音乐声量";
    QTest::newRow("no start") << path << "30" << "" << "1:0" << "无法执行，没有选定：音乐开始时间";
    QTest::newRow("no end") << path << "30" << "0:0" << "" << "无法执行，没有选定：音乐结束时间";
    QTest::newRow("checked in order") << path << "" << "" << "" << "无法执行，没有选定：音乐声量";
    QTest::newRow("path with the volume's mark") << "/m/a=[b].mp3" << "30" << "0:0" << "1:0"
                                                 << "无法执行，声音地址含有音乐标记的符号（“=[”“][”等）";
    QTest::newRow("path with the range's mark") << "/m/[a][b].mp3" << "30" << "0:0" << "1:0"
                                                << "无法执行，声音地址含有音乐标记的符号（“=[”“][”等）";
    QTest::newRow("path with an opening tag") << "/m/[-mp3]x.mp3" << "30" << "0:0" << "1:0"
                                              << "无法执行，声音地址含有音乐标记的符号（“=[”“][”等）";
    QTest::newRow("all there") << path << "30" << "0:0" << "1:0" << "设置朗读音乐";
}

void MusicInsertionTest::insertChecks()
{
    QFETCH(QString, path);
    QFETCH(QString, volume);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, caption);
    InsertionRig rig;
    rig.tab->setKind(MusicInsertion::Kind::Once);
    rig.tab->setPath(path);
    rig.tab->setVolumeText(volume);
    rig.tab->setStartText(start);
    rig.tab->setEndText(end);
    // A row counts as accepted when its caption equals the window caption, which is the caption
    // shown after a good insert.
    const bool accepted = caption == MusicInsertion::windowCaption();
    QCOMPARE(rig.tab->insert(), accepted);
    QCOMPARE(rig.tab->caption(), caption);
    QCOMPARE(rig.inserted->count(), accepted ? 1 : 0);
}

void MusicInsertionTest::insertedMarkerReadsBack_data()
{
    // Each kind puts its letter inside both mp3 tags, and None leaves the tags without a letter;
    // %1 is the song's path.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    using K = MusicInsertion::Kind;
    QTest::newRow("插入音乐") << int(K::Once) << "[*mp3]%1=[30][1:5-75:30][*mp3]";
    QTest::newRow("插入背景音乐") << int(K::Background) << "[-mp3]%1=[30][1:5-75:30][-mp3]";
    QTest::newRow("插入循环背景音乐") << int(K::Loop) << "[+mp3]%1=[30][1:5-75:30][+mp3]";
    QTest::newRow("none chosen") << int(K::None) << "[mp3]%1=[30][1:5-75:30][mp3]";
}

void MusicInsertionTest::insertedMarkerReadsBack()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    InsertionRig rig;
    rig.tab->chooseFile(rig.song);
    // 65 s is 1:5 and 4530 s is 75:30 in the marker text.
    rig.tab->moveStart(65);
    rig.tab->moveEnd(4530);
    rig.tab->setKind(MusicInsertion::Kind(kind));
    // A refusal earlier does not stay in the caption.
    rig.tab->setVolumeText(QString());
    QVERIFY(!rig.tab->insert());
    // moveVolume fills the volume box again, so the next insert is accepted.
    rig.tab->moveVolume(30);

    QVERIFY(rig.tab->insert());
    QCOMPARE(rig.tab->caption(), QStringLiteral("设置朗读音乐"));
    QCOMPARE(rig.inserted->count(), 1);
    QCOMPARE(rig.inserted->first().first().toString(), text.arg(rig.song));
    // Parsing the emitted text gives back the path and the range in milliseconds: 65'000 and
    // 4'530'000.
    const MusicMarker marker = MusicMarker::parse(text.arg(rig.song));
    QCOMPARE(marker.path, rig.song);
    QCOMPARE(marker.startMs, 65'000);
    QCOMPARE(marker.endMs, 4'530'000);
}

void MusicInsertionTest::previewPlaysTheRange()
{
    InsertionRig rig;
    rig.tab->chooseFile(rig.song);
    rig.tab->moveStart(10);
    rig.tab->moveEnd(20);

    // The preview plays the chosen range, 10'000 to 20'000 ms, and the caption switches to its
    // stop text.
    rig.tab->togglePreview();
    QCOMPARE(rig.tab->previewCaption(), QStringLiteral("停止音乐"));
    QCOMPARE(rig.preview.playFroms.last(), 10'000);
    QCOMPARE(rig.preview.end(), 20'000);
    QCOMPARE(rig.preview.state(), MusicPlayer::State::Playing);

    // Reaching the range end resets the caption and empties the player without any call from the
    // test.
    rig.preview.finishRange();
    QCOMPARE(rig.tab->previewCaption(), QStringLiteral("预览音乐"));
    QCOMPARE(rig.preview.state(), MusicPlayer::State::Empty);

    // Two toggles start and then stop the preview, ending where they began.
    rig.tab->togglePreview();
    rig.tab->togglePreview();
    QCOMPARE(rig.tab->previewCaption(), QStringLiteral("预览音乐"));
    QCOMPARE(rig.preview.state(), MusicPlayer::State::Empty);

    // Inserting stops a preview that plays.
    rig.tab->setKind(MusicInsertion::Kind::Loop);
    rig.tab->togglePreview();
    // insert also stops a running preview.
    QVERIFY(rig.tab->insert());
    QCOMPARE(rig.tab->previewCaption(), QStringLiteral("预览音乐"));
    QCOMPARE(rig.preview.state(), MusicPlayer::State::Empty);
}

void MusicInsertionTest::previewStopsWhenASliderMoves_data()
{
    QTest::addColumn<bool>("startSlider");
    QTest::newRow("start") << true;
    QTest::newRow("end") << false;
}

void MusicInsertionTest::previewStopsWhenASliderMoves()
{
    QFETCH(bool, startSlider);
    InsertionRig rig;
    rig.tab->chooseFile(rig.song);
    rig.tab->togglePreview();
    QVERIFY(rig.tab->previewing());
    // Moving either slider during a preview stops it and empties the player.
    if (startSlider)
        rig.tab->moveStart(3);
    else
        rig.tab->moveEnd(30);
    QVERIFY(!rig.tab->previewing());
    QCOMPARE(rig.tab->previewCaption(), QStringLiteral("预览音乐"));
    QCOMPARE(rig.preview.state(), MusicPlayer::State::Empty);
}

void MusicInsertionTest::volumeIsAppliedAndSaved()
{
    InsertionRig rig;
    QCOMPARE(rig.tab->volume(), 30);
    QCOMPARE(rig.tab->volumeText(), QStringLiteral("30"));
    // Moving the volume updates the text, the InsertVolume setting and both preview channels.
    rig.tab->moveVolume(75);
    QCOMPARE(rig.tab->volumeText(), QStringLiteral("75"));
    QCOMPARE(rig.data.settings.get(keys::InsertVolume), 75);
    QCOMPARE(rig.preview.volumes.last(), qMakePair(75, 75));

    // The saved volume is the next window's.
    FakeMusicPlayer preview;
    // A new tab built on the same settings starts at the saved 75.
    MusicInsertion next(rig.data.settings, preview);
    QCOMPARE(next.volume(), 75);
    QCOMPARE(next.volumeText(), QStringLiteral("75"));
}

QObject *createMusicInsertionTest()
{
    return new MusicInsertionTest;
}

#include "tst_musicinsertion.moc"
