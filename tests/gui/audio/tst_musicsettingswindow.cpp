/*
 * Drives the music settings window through its controls, found by object name, over a rig that
 * wires the playlist, background music, reading companion and insertion models to fake players, a
 * fake clock, a disk that can be made to fail and scripted file dialogs. Each test builds a fresh
 * Rig and usually shows the window on a tab so that clicks land. It then acts through mouse and
 * key events or slider values, and compares the controls, the models, the fake players and the
 * playlist file read back from disk. The insert-tab tests cover the marker text and its checks;
 * the background-tab tests cover listing, adding, removing, reordering, playing and channel
 * volumes; the last test covers how toggle shows, hides and switches tabs.
 */
#include "core/audio/music/BackgroundMusic.h"
#include "core/audio/music/MusicInsertion.h"
#include "core/audio/music/MusicMarkerHandler.h"
#include "core/audio/music/MusicPlaylist.h"
#include "core/audio/music/ReadingMusicCompanion.h"
#include "gui/audio/AudioDialogs.h"
#include "gui/audio/BackgroundMusicPage.h"
#include "gui/audio/MusicSettingsWindow.h"

#include "fakes/FailingDisk.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeMusicPlayer.h"
#include "fakes/FindControl.h"
#include "fakes/FreshDataDefaults.h"
#include "fakes/RecordingFailureNotifier.h"
#include "fakes/TestDataDir.h"
#include "fakes/TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace vellora;
using vellora::test::findControl;

namespace {

// File dialogs that answer what the test set, and remember where they were opened.
struct ScriptedDialogs final : MusicFileDialogs {
    // The path the single-file dialog returns, set by each test before it clicks 浏览.
    QString file;
    // The paths the multi-file dialog returns. Left empty, the window adds nothing, as
    // addThroughTheDialog checks.
    QStringList files;
    // Each dialog call appends the folder it opened in, so tests can check the starting directory.
    QStringList folders;

    QString chooseMusicFile(QWidget *, const QString &folder) override
    {
        folders << folder;
        return file;
    }
    QStringList chooseMusicFiles(QWidget *, const QString &folder) override
    {
        folders << folder;
        return files;
    }
};

// The music part as the program puts it together, on fake players, with a playlist of
// files that exist ("0.mp3", "1.mp3", ...) and the window over it.
struct Rig {
    // Declared first, so the folder and settings outlive every model below; members are destroyed
    // in reverse order.
    test::TestDataDir data;
    test::FakeClock clock;
    test::FakeMusicPlayer markerPlayer;
    test::FakeMusicPlayer playlistPlayer;
    test::FakeMusicPlayer previewPlayer;
    test::FailingDisk disk;
    // Saves through the failing disk, so failedSaveIsTold can make its rename fail.
    MusicPlaylist playlist{data.dir.path(), &disk};
    ScriptedDialogs dialogs;
    test::RecordingFailureNotifier failures;
    // Held by pointer so they are built in the constructor body, after the settings have their
    // defaults, in dependency order: markers, music, companion, insertion, then the window over
    // all of them.
    std::unique_ptr<MusicMarkerHandler> markers;
    std::unique_ptr<BackgroundMusic> music;
    std::unique_ptr<ReadingMusicCompanion> companion;
    std::unique_ptr<MusicInsertion> insertion;
    std::unique_ptr<MusicSettingsWindow> window;

    explicit Rig(int entries = 0)
    {
        // Defaults go in before any model or the window reads the settings.
        test::setDefaultSettings(data.settings);
        QStringList paths;
        for (int i = 0; i < entries; ++i)
            paths << entry(i);
        // The entries are in the playlist before any model or the window is built.
        playlist.add(paths);
        markers = std::make_unique<MusicMarkerHandler>(markerPlayer);
        music = std::make_unique<BackgroundMusic>(data.settings, playlist, playlistPlayer, clock);
        companion = std::make_unique<ReadingMusicCompanion>(data.settings, *markers, *music);
        insertion = std::make_unique<MusicInsertion>(data.settings, previewPlayer);
        window = std::make_unique<MusicSettingsWindow>(*insertion, *music, playlist, *companion, nullptr, &dialogs,
                                                       &failures);
    }

    // A music file that exists (the fake players never decode it).
    QString musicFile(const QString &name)
    {
        const QString path = data.dir.filePath(name);
        // Writes three bytes only when the file is missing, so asking twice for the same name
        // gives the same path without rewriting it. A failed write ends the whole run.
        if (!QFileInfo::exists(path) && !test::writeFileBytes(path, QByteArrayLiteral("ID3")))
            qFatal("cannot make a music file");
        return path;
    }
    // entry(i) is the path of i.mp3 in the data folder; for example entry(2) is the folder's
    // 2.mp3.
    QString entry(int index) { return musicFile(QString::number(index) + QStringLiteral(".mp3")); }

    // Looks a control up by object name under the window.
    template<typename T> T *control(const char *name) const { return findControl<T>(*window, name); }
    void click(const char *name) const { QTest::mouseClick(control<QAbstractButton>(name), Qt::LeftButton); }
    // The background playlist: column 0 holds the shown name, and the hidden column 1 the full
    // path.
    QTreeWidget *list() const { return control<QTreeWidget>("超级列表框1"); }
    QStringList shownNames() const
    {
        QStringList names;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            names << list()->topLevelItem(i)->text(0);
        return names;
    }
    // Reads the list through a second MusicPlaylist on the same folder, so the check sees what was
    // saved on disk rather than the list in memory.
    QStringList savedPaths() const
    {
        MusicPlaylist fromDisk(data.dir.path());
        fromDisk.load();
        QStringList paths;
        for (const PlaylistEntry &saved : fromDisk.entries())
            paths << saved.path;
        return paths;
    }
    // A row's centre in viewport coordinates, which the mouse events sent to the viewport need.
    QPoint centreOf(int row) const { return list()->visualItemRect(list()->topLevelItem(row)).center(); }
    void menuItem(const QString &text) const
    {
        // Triggers the first action whose text matches, without showing the menu. A missing item
        // ends the run.
        for (QAction *action : window->backgroundPage()->menu()->actions())
            if (action->text() == text)
                return action->trigger();
        qFatal("no menu item %s", qPrintable(text));
    }
    // Shown on that tab, so that its controls take clicks.
    void showTab(int tab)
    {
        // toggle puts the window on the given tab and shows it. The wait ends the run if the
        // window never appears.
        window->toggle(tab);
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("the music window was not shown");
    }
    void showBackgroundTab() { showTab(MusicSettingsWindow::BackgroundTab); }
};

} // namespace

class MusicSettingsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void showsItsTexts();
    void insertSendsTheMarker_data();
    void insertSendsTheMarker();
    void emptyBoxIsRefused_data();
    void emptyBoxIsRefused();
    void slidersPullEachOther();
    void listShowsNamesWithThePathHidden();
    void addThroughTheDialog();
    void removeAndClear_data();
    void removeAndClear();
    void failedSaveIsTold();
    void nextAndPrevious_data();
    void nextAndPrevious();
    void playKeyAndDoubleClick();
    void dragReorders_data();
    void dragReorders();
    void channelSliders_data();
    void channelSliders();
    void optionsReachTheModels();
    void toggle_data();
    void toggle();
};

// A fresh window's fixed texts and default values; the 30 on the volume slider and the
// left-channel label come from the defaults the rig sets.
void MusicSettingsWindowTest::showsItsTexts()
{
    Rig rig;
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("设置朗读音乐"));
    QVERIFY(rig.window->windowFlags() & Qt::Tool);
    auto *tabs = rig.control<QTabWidget>("选择夹1");
    QCOMPARE(tabs->tabText(0), QStringLiteral("插入音乐"));
    QCOMPARE(tabs->tabToolTip(0), QStringLiteral("将音乐插入朗读内容中"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("设置背景音乐"));
    QCOMPARE(tabs->tabToolTip(1), QStringLiteral("设置朗读时自动播放的通用背景音乐"));
    QCOMPARE(rig.control<QLabel>("标签朗读音乐提示")->text(),
             QStringLiteral("朗读音乐只在朗读时有效，文本转声音文件：不支持背景音乐！"));
    QCOMPARE(rig.control<QLabel>("标签插入音乐说明")->text().split(u'\n'),
             (QStringList{QStringLiteral("朗读时遇到 插入音乐 就会播放一次音乐再继续朗读。"),
                          QStringLiteral("朗读时遇到 插入背景音乐 就会开始播放音乐（播放一次），且同时开始朗读。"),
                          QStringLiteral("朗读时遇到 插入循环背景音乐 就会开始播放音乐（循环播放），且同时开始朗读。")}));
    QCOMPARE(rig.control<QPushButton>("超级预览")->text(), QStringLiteral("预览音乐"));
    QCOMPARE(rig.control<QPushButton>("插入音乐")->text(), QStringLiteral("插入音乐"));
    QCOMPARE(rig.control<QSlider>("多功能条音量")->value(), 30); // "插入音量"
    auto *mode = rig.control<QComboBox>("顺序");
    QCOMPARE(mode->count(), 3);
    QCOMPARE(mode->itemText(0), QStringLiteral("朗读时没有背景音乐"));
    QCOMPARE(mode->itemText(1), QStringLiteral("单曲循环-播放音乐"));
    QCOMPARE(mode->itemText(2), QStringLiteral("列表循环-播放音乐"));
    QCOMPARE(rig.control<QPushButton>("开始")->toolTip(), QStringLiteral("播放"));
    QCOMPARE(rig.control<QLabel>("透明标签左声")->text(), QStringLiteral("30"));
    QVERIFY(rig.control<QCheckBox>("选择框左等于右声道")->isChecked());
}

void MusicSettingsWindowTest::insertSendsTheMarker_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("letter");
    // Each radio gives one marker letter. With no radio clicked the letter is empty, so the marker
    // starts "[mp3]".
    QTest::newRow("once") << QStringLiteral("单选框插入音乐") << QStringLiteral("*");
    QTest::newRow("background") << QStringLiteral("单选框插入背景音乐") << QStringLiteral("-");
    QTest::newRow("loop") << QStringLiteral("单选框插入循环背景音乐") << QStringLiteral("+");
    QTest::newRow("none chosen") << QString() << QString();
}

void MusicSettingsWindowTest::insertSendsTheMarker()
{
    QFETCH(QString, radio);
    QFETCH(QString, letter);
    Rig rig;
    rig.showTab(MusicSettingsWindow::InsertTab);
    const QString song = rig.musicFile(QStringLiteral("歌.mp3"));
    // The fake reports 125,400 ms, so the end slider's maximum is 125 whole seconds and the end
    // box shows 2:5, minutes and seconds without padding.
    rig.previewPlayer.lengths.insert(song, 125'400);
    rig.dialogs.file = song;
    QSignalSpy inserted(rig.window.get(), &MusicSettingsWindow::markerInserted);

    rig.click("浏览");
    QCOMPARE(rig.dialogs.folders, QStringList{QString()}); // "插入初始目录" is empty
    QCOMPARE(rig.control<QLineEdit>("编辑框1")->text(), song);
    QCOMPARE(rig.control<QSlider>("多功能条结束")->maximum(), 125);
    QCOMPARE(rig.control<QSlider>("多功能条结束")->value(), 125);
    QCOMPARE(rig.control<QLineEdit>("编辑框音量")->text(), QStringLiteral("30"));
    QCOMPARE(rig.control<QLineEdit>("编辑框开始")->text(), QStringLiteral("0:0"));
    QCOMPARE(rig.control<QLineEdit>("编辑框结束")->text(), QStringLiteral("2:5"));

    // 65 seconds shows as 1:5, and the preview that follows plays from 65,000 ms.
    rig.control<QSlider>("多功能条开始")->setValue(65);
    QCOMPARE(rig.control<QLineEdit>("编辑框开始")->text(), QStringLiteral("1:5"));
    rig.control<QSlider>("多功能条音量")->setValue(55);
    QCOMPARE(rig.control<QLineEdit>("编辑框音量")->text(), QStringLiteral("55"));
    if (!radio.isEmpty())
        QTest::mouseClick(findControl<QRadioButton>(*rig.window, radio.toUtf8().constData()), Qt::LeftButton);

    rig.click("超级预览");
    QCOMPARE(rig.control<QPushButton>("超级预览")->text(), QStringLiteral("停止音乐"));
    QCOMPARE(rig.previewPlayer.playFroms.last(), 65'000);
    QCOMPARE(rig.previewPlayer.state(), MusicPlayer::State::Playing);

    // For the loop row the expected marker is "[+mp3]" followed by the path, then
    // "=[55][1:5-2:5][+mp3]": volume, start-end, then the opening bracket again.
    rig.click("插入音乐");
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.first().first().toString(),
             QStringLiteral("[%1mp3]%2=[55][1:5-2:5][%1mp3]").arg(letter, song));
    // Inserting ends the preview.
    QCOMPARE(rig.control<QPushButton>("超级预览")->text(), QStringLiteral("预览音乐"));
    QCOMPARE(rig.previewPlayer.state(), MusicPlayer::State::Empty);
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("设置朗读音乐"));
}

void MusicSettingsWindowTest::emptyBoxIsRefused_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("caption");
    // Each box, left empty, blocks the insert and puts its own message in the window title.
    QTest::newRow("path") << QStringLiteral("编辑框1") << QStringLiteral("无法执行，没有选定：声音地址");
    QTest::newRow("volume") << QStringLiteral("编辑框音量") << QStringLiteral("无法执行，没有选定：音乐声量");
    QTest::newRow("start") << QStringLiteral("编辑框开始") << QStringLiteral("无法执行，没有选定：音乐开始时间");
    QTest::newRow("end") << QStringLiteral("编辑框结束") << QStringLiteral("无法执行，没有选定：音乐结束时间");
}

void MusicSettingsWindowTest::emptyBoxIsRefused()
{
    QFETCH(QString, box);
    QFETCH(QString, caption);
    Rig rig;
    rig.showTab(MusicSettingsWindow::InsertTab);
    rig.dialogs.file = rig.musicFile(QStringLiteral("a.mp3"));
    rig.click("浏览");
    QSignalSpy inserted(rig.window.get(), &MusicSettingsWindow::markerInserted);

    // Emptied by the user, as typing does it.
    auto *edit = findControl<QLineEdit>(*rig.window, box.toUtf8().constData());
    // Select-all then Backspace empties the box through key events, as a user would, rather than
    // through setText.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QString());
    rig.click("插入音乐");
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(rig.window->windowTitle(), caption);

    // Filled again, the marker goes in and the caption is the window's own again.
    QTest::keyClicks(edit, box == QStringLiteral("编辑框1") ? rig.dialogs.file : QStringLiteral("1"));
    // After the file path is typed back, or 1 in the other boxes, the insert goes through.
    rig.click("插入音乐");
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("设置朗读音乐"));
}

void MusicSettingsWindowTest::slidersPullEachOther()
{
    Rig rig;
    rig.showTab(MusicSettingsWindow::InsertTab);
    rig.dialogs.file = rig.musicFile(QStringLiteral("a.mp3"));
    rig.previewPlayer.lengths.insert(rig.dialogs.file, 200'000);
    rig.click("浏览");
    auto *start = rig.control<QSlider>("多功能条开始");
    auto *end = rig.control<QSlider>("多功能条结束");

    // With a 200 s file: pushing start to 90, past an end of 30, drags end up to 90 (1:30);
    // pushing end to 20, below a start of 90, drags start down to 20 (0:20). So start never passes
    // end.
    end->setValue(30);
    start->setValue(90);
    QCOMPARE(end->value(), 90);
    QCOMPARE(rig.control<QLineEdit>("编辑框结束")->text(), QStringLiteral("1:30"));
    end->setValue(20);
    QCOMPARE(start->value(), 20);
    QCOMPARE(rig.control<QLineEdit>("编辑框开始")->text(), QStringLiteral("0:20"));

    // Moving a slider during the preview stops it.
    end->setValue(60);
    rig.click("超级预览");
    QCOMPARE(rig.previewPlayer.state(), MusicPlayer::State::Playing);
    start->setValue(5);
    QCOMPARE(rig.previewPlayer.state(), MusicPlayer::State::Empty);
    QCOMPARE(rig.control<QPushButton>("超级预览")->text(), QStringLiteral("预览音乐"));
}

void MusicSettingsWindowTest::listShowsNamesWithThePathHidden()
{
    Rig rig(3);
    rig.showBackgroundTab();
    QTreeWidget *list = rig.list();
    QCOMPARE(list->columnCount(), 2);
    // The path column is there but hidden; only the name shows.
    QVERIFY(list->isColumnHidden(1));
    QVERIFY(!list->isColumnHidden(0));
    QCOMPARE(rig.shownNames(),
             (QStringList{QStringLiteral("0.mp3"), QStringLiteral("1.mp3"), QStringLiteral("2.mp3")}));
    QCOMPARE(list->topLevelItem(2)->text(1), rig.entry(2));
    // "第几首背景音乐" is empty: the first entry is selected and its path shown.
    QCOMPARE(list->currentItem(), list->topLevelItem(0));
    QCOMPARE(rig.control<QLineEdit>("编辑框2")->text(), rig.entry(0));

    // A click on row 2 moves both the playlist's selection and the path box.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rig.centreOf(2));
    QCOMPARE(rig.playlist.selected(), 2);
    QCOMPARE(rig.control<QLineEdit>("编辑框2")->text(), rig.entry(2));
}

void MusicSettingsWindowTest::addThroughTheDialog()
{
    Rig rig(1);
    rig.showBackgroundTab();
    const QString sub = rig.data.dir.filePath(QStringLiteral("songs"));
    QVERIFY(QDir().mkpath(sub));
    const QString a = rig.musicFile(QStringLiteral("songs/a.mp3"));
    const QString b = rig.musicFile(QStringLiteral("songs/b.wav"));
    // entry(0) is already listed, so only a and b are appended, in the order given, with no
    // failure reported. The saved file keeps the same order.
    rig.dialogs.files = {a, rig.entry(0), b};

    rig.click("添加");
    QCOMPARE(rig.dialogs.folders, QStringList{QString()}); // "背景初始目录" is empty
    QCOMPARE(rig.shownNames(),
             (QStringList{QStringLiteral("0.mp3"), QStringLiteral("a.mp3"), QStringLiteral("b.wav")}));
    QCOMPARE(rig.savedPaths(), (QStringList{rig.entry(0), a, b}));
    QVERIFY(rig.failures.texts.isEmpty());

    // The menu's item adds too, and the dialog opens where the first file came from; a
    // path the playlist file cannot hold is refused with a message.
    const QString odd = rig.musicFile(QStringLiteral("x++y.mp3"));
    rig.dialogs.files = {odd};
    rig.menuItem(QStringLiteral("添加"));
    // sub is the folder of a.mp3, the first file of the previous add.
    QCOMPARE(rig.dialogs.folders.last(), sub);
    QCOMPARE(rig.shownNames().size(), 3);
    // The "++" name is the one refused; the list stays at three entries.
    QCOMPARE(rig.failures.texts.size(), 1);
    QVERIFY(rig.failures.texts.first().contains(odd));

    // Cancelling the dialog adds nothing.
    rig.dialogs.files.clear();
    rig.click("添加");
    QCOMPARE(rig.shownNames().size(), 3);
}

void MusicSettingsWindowTest::removeAndClear_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("selectedAfter");
    const QStringList all{QStringLiteral("0.mp3"), QStringLiteral("1.mp3"), QStringLiteral("2.mp3")};
    // Removing the middle of three keeps index 1, now 2.mp3. Removing the last moves the selection
    // to 1. Clearing leaves -1 and no current item.
    QTest::newRow("key, middle") << 1 << QStringLiteral("key") << QStringList{all[0], all[2]} << 1;
    QTest::newRow("menu, middle") << 1 << QStringLiteral("删除") << QStringList{all[0], all[2]} << 1;
    QTest::newRow("menu, last") << 2 << QStringLiteral("删除") << QStringList{all[0], all[1]} << 1;
    QTest::newRow("menu, all") << 1 << QStringLiteral("全部删除") << QStringList{} << -1;
}

void MusicSettingsWindowTest::removeAndClear()
{
    QFETCH(int, selected);
    QFETCH(QString, how);
    QFETCH(QStringList, left);
    QFETCH(int, selectedAfter);
    Rig rig(3);
    rig.showBackgroundTab();
    QTest::mouseClick(rig.list()->viewport(), Qt::LeftButton, {}, rig.centreOf(selected));

    if (how == QStringLiteral("key")) {
        // The "key" row uses the window's 删除 button.
        rig.click("删除");
    } else {
        // A right click over the list opens the menu.
        const QPoint at = rig.centreOf(selected);
        // A real context-menu event proves that the right click opens the menu. The menu is then
        // hidden and its item triggered directly.
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, rig.list()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(rig.list()->viewport(), &request);
        QVERIFY(rig.window->backgroundPage()->menu()->isVisible());
        rig.window->backgroundPage()->menu()->hide();
        rig.menuItem(how);
    }
    QCOMPARE(rig.shownNames(), left);
    // Only the count is compared here; the names are covered by the shownNames check above.
    QCOMPARE(rig.savedPaths().size(), left.size());
    QCOMPARE(rig.playlist.selected(), selectedAfter);
    QTreeWidgetItem *current = rig.list()->topLevelItem(selectedAfter);
    QCOMPARE(rig.list()->currentItem(), current);
    // With nothing selected, topLevelItem(-1) is null, so the path box must be empty.
    QCOMPARE(rig.control<QLineEdit>("编辑框2")->text(), current ? current->text(1) : QString());
}

void MusicSettingsWindowTest::failedSaveIsTold()
{
    Rig rig(2);
    rig.showBackgroundTab();
    rig.disk.setFailing(test::FailingDisk::Rename);
    // 删除 removes the first entry, which is selected by default. The list shown drops it even
    // though the rename fails, and the failure is reported under the window's own title.
    rig.click("删除");
    QCOMPARE(rig.shownNames(), QStringList{QStringLiteral("1.mp3")});
    QCOMPARE(rig.savedPaths().size(), 2); // the old file stays
    QCOMPARE(rig.failures.titles, QStringList{QStringLiteral("设置朗读音乐")});
    QCOMPARE(rig.failures.texts.size(), 1);
    QVERIFY(rig.failures.texts.first().startsWith(QStringLiteral("播放列表没有保存好：")));
}

void MusicSettingsWindowTest::nextAndPrevious_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("played");
    // Next and previous wrap around the ends of the list; with one entry, next plays entry 0
    // again.
    QTest::newRow("next") << 3 << 0 << QStringLiteral("下一首") << 1;
    QTest::newRow("next wraps") << 3 << 2 << QStringLiteral("下一首") << 0;
    QTest::newRow("previous") << 3 << 2 << QStringLiteral("上一首") << 1;
    QTest::newRow("previous wraps") << 3 << 0 << QStringLiteral("上一首") << 2;
    QTest::newRow("next, one entry") << 1 << 0 << QStringLiteral("下一首") << 0;
}

void MusicSettingsWindowTest::nextAndPrevious()
{
    QFETCH(int, entries);
    QFETCH(int, selected);
    QFETCH(QString, key);
    QFETCH(int, played);
    Rig rig(entries);
    rig.showBackgroundTab();
    QTest::mouseClick(rig.list()->viewport(), Qt::LeftButton, {}, rig.centreOf(selected));

    rig.click(key.toUtf8().constData());
    QCOMPARE(rig.playlistPlayer.openPath(), rig.entry(played));
    QCOMPARE(rig.playlistPlayer.state(), MusicPlayer::State::Playing);
    QCOMPARE(rig.list()->currentItem(), rig.list()->topLevelItem(played));
    QCOMPARE(rig.control<QLineEdit>("编辑框2")->text(), rig.entry(played));
    // While playing, the play button's tooltip becomes 暂停.
    QCOMPARE(rig.control<QPushButton>("开始")->toolTip(), QStringLiteral("暂停"));
}

void MusicSettingsWindowTest::playKeyAndDoubleClick()
{
    Rig rig(3);
    // A 60 s length gives a progress maximum of 600, one step for every 100 ms.
    rig.playlistPlayer.lengths.insert(rig.entry(1), 60'000);
    rig.showBackgroundTab();
    auto *play = rig.control<QPushButton>("开始");
    auto *progress = rig.control<QSlider>("播放进度条");

    // A double click is a click, then the second press.
    QTest::mouseClick(rig.list()->viewport(), Qt::LeftButton, {}, rig.centreOf(1));
    QTest::mouseDClick(rig.list()->viewport(), Qt::LeftButton, {}, rig.centreOf(1));
    QCOMPARE(rig.playlistPlayer.openPath(), rig.entry(1));
    QCOMPARE(play->toolTip(), QStringLiteral("暂停"));
    QCOMPARE(progress->maximum(), 600);

    // The progress follows the player on the display timer; moving it seeks.
    rig.playlistPlayer.setPosition(12'300);
    const qsizetype seeks = rig.playlistPlayer.playFroms.size();
    rig.clock.advance(BackgroundMusic::ProgressIntervalMs);
    QCOMPARE(progress->value(), 123);
    QCOMPARE(rig.playlistPlayer.playFroms.size(), seeks); // showing the position is no seek
    progress->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(rig.playlistPlayer.playFroms.last(), qint64(progress->value()) * 100);

    rig.click("开始");
    QCOMPARE(rig.playlistPlayer.state(), MusicPlayer::State::Paused);
    QCOMPARE(play->toolTip(), QStringLiteral("播放"));
    rig.click("开始");
    QCOMPARE(rig.playlistPlayer.state(), MusicPlayer::State::Playing);
    QCOMPARE(play->toolTip(), QStringLiteral("暂停"));

    // The menu's 播放 reopens the selected entry, and -1 is recorded as the start position.
    rig.menuItem(QStringLiteral("播放"));
    QCOMPARE(rig.playlistPlayer.openPath(), rig.entry(1));
    QCOMPARE(rig.playlistPlayer.playFroms.last(), -1); // from its beginning again
}

void MusicSettingsWindowTest::dragReorders_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("order");
    // Turns a string of digits into names; for example "120" gives 1.mp3, 2.mp3, 0.mp3.
    const auto names = [](const char *order) {
        QStringList result;
        for (const char *c = order; *c; ++c)
            result << QLatin1Char(*c) + QStringLiteral(".mp3");
        return result;
    };
    // Row 0 dropped on row 2 ends last, row 2 dropped on row 0 ends first, and a drop on itself
    // changes nothing.
    QTest::newRow("down") << 0 << 2 << names("120");
    QTest::newRow("up") << 2 << 0 << names("201");
    QTest::newRow("onto itself") << 1 << 1 << names("012");
}

void MusicSettingsWindowTest::dragReorders()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, order);
    Rig rig(3);
    rig.showBackgroundTab();
    QWidget *viewport = rig.list()->viewport();

    QTest::mousePress(viewport, Qt::LeftButton, {}, rig.centreOf(from));
    // The move carries the left button as held, so the list sees a drag between the press and the
    // release.
    QMouseEvent move(QEvent::MouseMove, rig.centreOf(to), viewport->mapToGlobal(rig.centreOf(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, rig.centreOf(to));

    QCOMPARE(rig.shownNames(), order);
    QStringList saved;
    for (const QString &path : rig.savedPaths())
        saved << QFileInfo(path).fileName();
    QCOMPARE(saved, order);
    // The selection follows the moved entry to where it was dropped.
    QCOMPARE(rig.playlist.selected(), to);
    QCOMPARE(rig.list()->currentItem(), rig.list()->topLevelItem(to));
    QCOMPARE(rig.list()->topLevelItem(to)->text(1), rig.entry(from)); // the path moves with its name
}

void MusicSettingsWindowTest::channelSliders_data()
{
    QTest::addColumn<bool>("leftEqualsRight");
    QTest::addColumn<QString>("moved");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    // When joined, moving either slider sets both to 70. When apart, only the moved one changes
    // and the other keeps its default of 30.
    QTest::newRow("joined, left moved") << true << QStringLiteral("左声进度条") << 70 << 70;
    QTest::newRow("joined, right moved") << true << QStringLiteral("右声进度条") << 70 << 70;
    QTest::newRow("apart, left moved") << false << QStringLiteral("左声进度条") << 70 << 30;
    QTest::newRow("apart, right moved") << false << QStringLiteral("右声进度条") << 30 << 70;
}

void MusicSettingsWindowTest::channelSliders()
{
    QFETCH(bool, leftEqualsRight);
    QFETCH(QString, moved);
    QFETCH(int, left);
    QFETCH(int, right);
    Rig rig(1);
    rig.showBackgroundTab();
    auto *joined = rig.control<QCheckBox>("选择框左等于右声道");
    if (joined->isChecked() != leftEqualsRight)
        QTest::mouseClick(joined, Qt::LeftButton);
    QCOMPARE(rig.data.settings.get(keys::LeftEqualsRight), leftEqualsRight);
    // Playing starts first; the check below then reads the last left/right pair the fake player
    // received.
    rig.click("开始");

    findControl<QSlider>(*rig.window, moved.toUtf8().constData())->setValue(70);
    QCOMPARE(rig.control<QSlider>("左声进度条")->value(), left);
    QCOMPARE(rig.control<QSlider>("右声进度条")->value(), right);
    QCOMPARE(rig.control<QLabel>("透明标签左声")->text(), QString::number(left));
    QCOMPARE(rig.control<QLabel>("透明标签右声")->text(), QString::number(right));
    // The player, the labels and the settings must all hold the same pair.
    QCOMPARE(rig.playlistPlayer.volumes.last(), qMakePair(left, right));
    QCOMPARE(rig.data.settings.get(keys::MusicLeftChannel), left);
    QCOMPARE(rig.data.settings.get(keys::MusicRightChannel), right);
}

void MusicSettingsWindowTest::optionsReachTheModels()
{
    Rig rig(2);
    auto *mode = rig.control<QComboBox>("顺序");
    // Setting the index in code does not emit activated, which Qt sends only for a user's choice,
    // so the test emits it to reach the model as a pick would. Index 2 is list repeat, stored as
    // 2.
    mode->setCurrentIndex(2);
    emit mode->activated(2);
    QCOMPARE(rig.music->playMode(), int(BackgroundMusic::RepeatList));
    QCOMPARE(rig.data.settings.get(keys::BackgroundMusicRecord), 2);

    // Each row pairs a box with the companion's getter, its setter and its flag key, so one loop
    // tests both options.
    const struct {
        const char *box;
        bool (ReadingMusicCompanion::*option)() const;
        void (ReadingMusicCompanion::*set)(bool);
        FlagKey key;
    } options[] = {
        {"选择框播放完插入背景音乐", &ReadingMusicCompanion::awaitInsertedMusic,
         &ReadingMusicCompanion::setAwaitInsertedMusic, keys::AfterInsertedMusicPlayed},
        {"选择框播放完音乐", &ReadingMusicCompanion::awaitPlaylistMusic, &ReadingMusicCompanion::setAwaitPlaylistMusic,
         keys::AfterMusicPlayed},
    };
    for (const auto &option : options) {
        auto *box = rig.control<QCheckBox>(option.box);
        QVERIFY(!box->isChecked());
        // A click must reach the companion and the settings. Setting the companion back to false
        // must then clear the box, so the link works both ways.
        box->click();
        QVERIFY((rig.companion.get()->*option.option)());
        QVERIFY(rig.data.settings.get(option.key));
        // The companion's own change shows in the box.
        (rig.companion.get()->*option.set)(false);
        QVERIFY(!box->isChecked());
    }
}

void MusicSettingsWindowTest::toggle_data()
{
    // Asking for the tab already shown hides a visible window, and asking for the other tab
    // switches to it. A hidden, closed or minimised window is shown and restored; a minimised one
    // keeps its tab rather than the one asked for.
    QTest::addColumn<QString>("before"); // hidden, minimised, or the tab shown
    QTest::addColumn<int>("asked");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("tab");
    QTest::newRow("hidden, tab 0") << QStringLiteral("hidden") << 0 << true << 0;
    QTest::newRow("hidden, tab 1") << QStringLiteral("hidden") << 1 << true << 1;
    QTest::newRow("closed, tab 1") << QStringLiteral("closed") << 1 << true << 1;
    QTest::newRow("on tab 1, tab 0") << QStringLiteral("tab 1") << 0 << true << 0;
    QTest::newRow("on tab 0, tab 1") << QStringLiteral("tab 0") << 1 << true << 1;
    QTest::newRow("on tab 0, tab 0") << QStringLiteral("tab 0") << 0 << false << 0;
    QTest::newRow("on tab 1, tab 1") << QStringLiteral("tab 1") << 1 << false << 1;
    QTest::newRow("minimised on tab 1, tab 0") << QStringLiteral("minimised") << 0 << true << 1;
}

void MusicSettingsWindowTest::toggle()
{
    QFETCH(QString, before);
    QFETCH(int, asked);
    QFETCH(bool, visible);
    QFETCH(int, tab);
    Rig rig;
    auto *tabs = rig.control<QTabWidget>("选择夹1");
    if (before != QStringLiteral("hidden")) {
        // The tab is set before the window is shown, so it is already current when toggle runs.
        tabs->setCurrentIndex(before == QStringLiteral("tab 0") ? 0 : 1);
        rig.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
    }
    if (before == QStringLiteral("minimised"))
        rig.window->setWindowState(Qt::WindowMinimized);
    if (before == QStringLiteral("closed"))
        QVERIFY(rig.window->close());

    // Whatever the state before, the window must end up not minimised, and the tab widget must
    // agree with currentTab.
    rig.window->toggle(asked);
    QCOMPARE(rig.window->isVisible(), visible);
    QVERIFY(!rig.window->isMinimized());
    QCOMPARE(rig.window->currentTab(), tab);
    QCOMPARE(tabs->currentIndex(), tab);
}

// Builds the application object the widgets need, then runs every slot above.
QTEST_MAIN(MusicSettingsWindowTest)
#include "tst_musicsettingswindow.moc"
