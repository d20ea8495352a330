/*
 * Drives the recording window through its session, with fakes in place of the recorder, preview
 * player, MP3 encoder, clock and save dialog, and checks what the window shows and stores. Each
 * test builds a Rig, which wires one session over temporary settings and opens one window on it.
 * The test then clicks keys or calls session methods directly, and reads back control texts,
 * enabled states, stored settings and what the fakes recorded. Controls are found by their object
 * names, so the tests depend on those names staying fixed while the visible texts change.
 */
#include "core/audio/recording/RecordingSession.h"
#include "core/soundfile/GenerationWindowModel.h"
#include "gui/audio/AudioDialogs.h"
#include "gui/audio/LevelCurve.h"
#include "gui/audio/RecordingWindow.h"

#include "fakes/FakeClock.h"
#include "fakes/FakeMp3Encoder.h"
#include "fakes/FakeMusicPlayer.h"
#include "fakes/FakeRecorder.h"
#include "fakes/FindControl.h"
#include "fakes/RecordingFailureNotifier.h"
#include "fakes/TestDataDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace vellora;
using vellora::test::findControl;

namespace {

// Fixed meminfo-style text. It is handed to the session as its memory reading, and reused in
// settingsControlsStore so the expected memory note is built from the same input.
QString fakeMeminfo()
{
    return QStringLiteral("MemTotal:        4096000 kB\nMemFree:          100000 kB\nMemAvailable:    2048000 kB\n");
}

// A save dialog that answers what the test set and remembers how it was opened.
struct ScriptedSaveDialog final : RecordingSaveDialog {
    // An empty answer stands for a cancelled dialog; saveThroughTheDialog relies on this.
    QString answer;
    // Appended on every call, so its length counts how often the dialog was opened.
    QStringList folders;
    // Overwritten on every call; it holds only the most recent offer.
    QStringList filters;

    QString chooseSavePath(QWidget *, const QString &folder, const QStringList &offered) override
    {
        folders << folder;
        filters = offered;
        return answer;
    }
};

// Members are built in declaration order, so the session gets fully built fakes and settings, and
// the window gets the session, dialog and notifier. Destruction runs in reverse, so the window
// goes first, before anything it points to.
struct Rig {
    test::TestDataDir data;
    test::FakeClock clock;
    test::FakeRecorder recorder;
    test::FakeMusicPlayer previewPlayer;
    test::FakeMp3Encoder encoder;
    // The session takes the fakes by reference and a temporary directory path, so all settings and
    // output stay inside the test's data directory.
    RecordingSession session{recorder, previewPlayer, encoder, data.settings, clock, data.dir.path(), fakeMeminfo};
    ScriptedSaveDialog saveDialog;
    test::RecordingFailureNotifier failures;
    std::unique_ptr<RecordingWindow> window =
        std::make_unique<RecordingWindow>(session, nullptr, &saveDialog, &failures);

    // Shown, so that its keys take clicks.
    Rig()
    {
        // Clicks sent by QTest to a window that is not exposed are not delivered reliably, so
        // construction fails hard if showing does not complete.
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("the recording window was not shown");
    }

    // Looks a child up by object name, not by text, since several keys change their text with the
    // session state.
    template<typename T> T *control(const char *name) const { return findControl<T>(*window, name); }
    QPushButton *key(const char *name) const { return control<QPushButton>(name); }
    void click(const char *name) const { QTest::mouseClick(key(name), Qt::LeftButton); }
};

} // namespace

class RecordingWindowTest : public QObject {
    Q_OBJECT
private slots:
    void startsFromTheSettings();
    void keysFollowTheSession_data();
    void keysFollowTheSession();
    void elapsedTimeAndLevels();
    void curveDrawsTheLevels();
    void sourceListOnRequest();
    void failedStartShowsTheMessage_data();
    void failedStartShowsTheMessage();
    void saveThroughTheDialog_data();
    void saveThroughTheDialog();
    void settingsControlsStore();
    void stoppedReadingBringsTheWindowUp();
};

void RecordingWindowTest::startsFromTheSettings()
{
    Rig rig;
    // The settings hold defaults here, so these checks pin the first-run state, including a flat
    // level curve and a hidden source panel.
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("Vellora 5.9 - 录音设置"));
    auto *channels = rig.control<QComboBox>("组合框声道");
    QCOMPARE(channels->count(), 2);
    QCOMPARE(channels->currentText(), QStringLiteral("立体声双声道"));
    QCOMPARE(rig.control<QComboBox>("组合框采样率")->currentText(), QStringLiteral("22050"));
    QCOMPARE(rig.control<QComboBox>("组合框采样大小")->currentText(), QStringLiteral("16"));
    QCOMPARE(rig.control<QLabel>("标签大小几m")->text(), QStringLiteral("单个文件大于：        M 自动分段"));
    QCOMPARE(rig.control<QLabel>("标签注意")->text(),
             QStringLiteral("注意：录音时，如果以下绿线没有波动，表示没有录取到任何声音"));
    QCOMPARE(rig.control<QCheckBox>("选择框自动录音")->text(), QStringLiteral("朗读时自动启动录音"));
    QCOMPARE(rig.control<QCheckBox>("选择框自动录音完保存")->text(),
             QStringLiteral("每次停止朗读后打开此窗口，提示我保存自动录音结果！"));
    // A curve of LevelPoints zeros is the flat line shown before any level arrives.
    QCOMPARE(rig.control<LevelCurve>("曲线图控件")->points(), QList<int>(RecordingSession::LevelPoints, 0));
    QVERIFY(!rig.control<QWidget>("录音源面板")->isVisibleTo(rig.window.get()));

    // Another window over stored choices shows them.
    rig.data.settings.set(keys::RecordingChannels, 0);
    rig.data.settings.set(keys::RecordingSampleRate, 3);
    rig.data.settings.set(keys::AutoRecord, true);
    rig.data.settings.set(keys::RecordingPieceSize, 300);
    // Built after the settings change, this window must read the stored values when it is
    // constructed. Index 0 of channels and index 3 of sample rate map to the texts checked below.
    RecordingWindow other(rig.session, nullptr, &rig.saveDialog, &rig.failures);
    QCOMPARE(findControl<QComboBox>(other, "组合框声道")->currentText(), QStringLiteral("单声道"));
    QCOMPARE(findControl<QComboBox>(other, "组合框采样率")->currentText(), QStringLiteral("44100"));
    QVERIFY(findControl<QCheckBox>(other, "选择框自动录音")->isChecked());
    // SaveAfterAutoRecord was never set, so only the first box is checked.
    QVERIFY(!findControl<QCheckBox>(other, "选择框自动录音完保存")->isChecked());
    QCOMPARE(findControl<QLineEdit>(other, "编辑框大小几m")->text(), QStringLiteral("300"));
}

void RecordingWindowTest::keysFollowTheSession_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("pause");
    QTest::addColumn<bool>("pauseEnabled");
    QTest::addColumn<bool>("stoppedControls"); // save, preview, formats and source enabled
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("noteVisible");
    // The rows cover every path through the two keys: a second click on the record key stops, and
    // the pause key toggles between pausing and resuming.
    QTest::newRow("nothing yet") << QStringList{} << QStringLiteral("录音") << QStringLiteral("暂停") << false << true
                                 << QString() << true;
    QTest::newRow("recording") << QStringList{QStringLiteral("录音")} << QStringLiteral("停止")
                               << QStringLiteral("暂停") << true << false << QStringLiteral("正在录制...") << false;
    QTest::newRow("paused") << QStringList{QStringLiteral("录音"), QStringLiteral("暂停")} << QStringLiteral("停止")
                            << QStringLiteral("继续") << true << false << QStringLiteral("录制暂停...") << false;
    QTest::newRow("resumed") << QStringList{QStringLiteral("录音"), QStringLiteral("暂停"), QStringLiteral("暂停")}
                             << QStringLiteral("停止") << QStringLiteral("暂停") << true << false
                             << QStringLiteral("正在录制...") << false;
    // Stopping resets the pause key text even when the recording was paused, as the next row
    // checks.
    QTest::newRow("stopped") << QStringList{QStringLiteral("录音"), QStringLiteral("录音")} << QStringLiteral("录音")
                             << QStringLiteral("暂停") << false << true << QStringLiteral("录制停止...") << false;
    QTest::newRow("stopped while paused")
        << QStringList{QStringLiteral("录音"), QStringLiteral("暂停"), QStringLiteral("录音")} << QStringLiteral("录音")
        << QStringLiteral("暂停") << false << true << QStringLiteral("录制停止...") << false;
}

void RecordingWindowTest::keysFollowTheSession()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, record);
    QFETCH(QString, pause);
    QFETCH(bool, pauseEnabled);
    QFETCH(bool, stoppedControls);
    QFETCH(QString, status);
    QFETCH(bool, noteVisible);
    Rig rig;
    // The keys keep their names whatever they read.
    for (const QString &click : clicks)
        rig.click(click.toUtf8().constData());

    QCOMPARE(rig.key("录音")->text(), record);
    QVERIFY(rig.key("录音")->isEnabled());
    QCOMPARE(rig.key("暂停")->text(), pause);
    QCOMPARE(rig.key("暂停")->isEnabled(), pauseEnabled);
    for (const char *name : {"保存", "预览", "设置录音源"})
        QVERIFY2(rig.key(name)->isEnabled() == stoppedControls, name);
    for (const char *name : {"组合框声道", "组合框采样率", "组合框采样大小"})
        QVERIFY2(rig.control<QComboBox>(name)->isEnabled() == stoppedControls, name);
    QCOMPARE(rig.control<QLabel>("标签状态")->text(), status);
    // The transparent note shows only before the first recording; every other row expects it
    // hidden.
    QCOMPARE(rig.control<QLabel>("透明标签1")->isVisible(), noteVisible);
    // The fake recorder must agree with the key text, so the window cannot run ahead of the
    // session.
    QCOMPARE(rig.recorder.isRecording(), record == QStringLiteral("停止"));
    if (rig.recorder.isRecording())
        QCOMPARE(rig.recorder.paused, pause == QStringLiteral("继续"));
}

void RecordingWindowTest::elapsedTimeAndLevels()
{
    Rig rig;
    for (int i = 0; i < 40; ++i)
        rig.recorder.levels << (i % 2 ? 1000 * i : -1000 * i);
    rig.click("录音");

    // After one interval the curve holds LevelPoints values: a leading 0 and then the newest 29
    // samples from index 11 onward (11000, -12000, ..., 39000). LevelPoints is therefore 30.
    rig.clock.advance(RecordingSession::LevelIntervalMs);
    const QList<int> shown = rig.control<LevelCurve>("曲线图控件")->points();
    QCOMPARE(shown.size(), RecordingSession::LevelPoints);
    QCOMPARE(shown.first(), 0);
    QCOMPARE(shown.mid(1), rig.recorder.levels.mid(11)); // the newest 29 samples
    QCOMPARE(shown, rig.session.levels());

    // Adding the interval already run, the label is expected to read 75 seconds, shown as 1:15.
    rig.clock.advance(74'000);
    QCOMPARE(rig.control<QLabel>("标签提示")->text(), QStringLiteral("已经录制时间(分：秒) 1:15 分  / 75 秒"));

    // A new recording starts with a flat line.
    rig.click("录音");
    rig.recorder.levels.clear();
    rig.click("录音");
    QCOMPARE(rig.control<LevelCurve>("曲线图控件")->points(), QList<int>(RecordingSession::LevelPoints, 0));
}

void RecordingWindowTest::curveDrawsTheLevels()
{
    LevelCurve curve;
    // A curve of 291 by 61 pixels has a middle row near 30. The test looks at columns 100 and 200
    // for points 10 and 20, i.e. 30 points spaced ten pixels apart.
    curve.resize(291, 61);
    const auto greenRows = [&curve](int x) {
        const QImage image = curve.grab().toImage();
        QList<int> rows;
        for (int y = 0; y < image.height(); ++y) {
            const QColor colour = image.pixelColor(x, y);
            // Counts only strongly green pixels, so background and grid colours are not taken as
            // the line.
            if (colour.green() > 128 && colour.red() < 100 && colour.blue() < 100)
                rows << y;
        }
        return rows;
    };
    // A flat line runs along the middle; a loud sample reaches the top, a negative one the bottom.
    curve.setPoints(QList<int>(RecordingSession::LevelPoints, 0));
    const QList<int> flat = greenRows(150);
    QVERIFY(!flat.isEmpty());
    // With all points at zero, the green rows in the middle column stay within 29..32.
    QVERIFY(flat.first() >= 29 && flat.last() <= 32);
    QList<int> loud(RecordingSession::LevelPoints, 0);
    // The most positive 16-bit sample should reach within two rows of the top, and the most
    // negative within three rows of the bottom.
    loud[10] = 32767;
    loud[20] = -32768;
    curve.setPoints(loud);
    QVERIFY(!greenRows(100).isEmpty());
    QVERIFY(greenRows(100).first() <= 2);
    QVERIFY(greenRows(200).last() >= 58);
}

void RecordingWindowTest::sourceListOnRequest()
{
    Rig rig;
    auto *panel = rig.control<QWidget>("录音源面板");
    auto *sources = rig.control<QListWidget>("录音源列表");
    QVERIFY(!panel->isVisible());

    // Asked while the window is hidden, it comes up with the list.
    rig.window->hide();
    // A source request must bring up a hidden window together with its source panel.
    rig.session.openSourceChoice();
    QVERIFY(rig.window->isVisible());
    QVERIFY(panel->isVisible());
    QCOMPARE(sources->count(), 2);
    QCOMPARE(sources->item(0)->text(), QStringLiteral("本程序播放的声音"));
    QCOMPARE(sources->item(1)->text(), QStringLiteral("麦克风"));
    // With no source chosen, the first row is selected and chosenSource stays empty.
    QCOMPARE(sources->currentRow(), 0); // nothing chosen: the program's own output
    QCOMPARE(rig.session.chosenSource(), QString());

    // The window was hidden and shown again, so it must be exposed before a mouse click can reach
    // the list viewport.
    QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
    QTest::mouseClick(sources->viewport(), Qt::LeftButton, {}, sources->visualItemRect(sources->item(1)).center());
    QCOMPARE(rig.session.chosenSource(), QStringLiteral("mic"));
    rig.click("录音");
    // The chosen source is passed through to the recorder when recording starts.
    QCOMPARE(rig.recorder.startedSource.name, QStringLiteral("mic"));
    // No other source while recording.
    QVERIFY(!sources->isEnabled());
    // Stops the recording so that the source key becomes enabled again.
    rig.click("录音");

    // Asked again, the list shows the choice.
    rig.click("设置录音源");
    QCOMPARE(sources->currentRow(), 1);
}

void RecordingWindowTest::failedStartShowsTheMessage_data()
{
    QTest::addColumn<bool>("noSources");
    QTest::addColumn<QString>("startError");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("sourcesShown");
    // With no sources, the session's own no-device text is expected and the source panel opens. A
    // refused start instead puts the recorder's error after a fixed prefix and two CRLF line
    // breaks.
    QTest::newRow("no source") << true << QString() << RecordingSession::noDeviceText() << true;
    QTest::newRow("refused") << false << QStringLiteral("设备忙")
                             << QStringLiteral("同步录音失败！\r\n\r\n设备忙") << false;
}

void RecordingWindowTest::failedStartShowsTheMessage()
{
    QFETCH(bool, noSources);
    QFETCH(QString, startError);
    QFETCH(QString, text);
    QFETCH(bool, sourcesShown);
    Rig rig;
    if (noSources)
        rig.recorder.sourceList.clear();
    rig.recorder.startError = startError;

    rig.click("录音");
    QCOMPARE(rig.failures.titles, QStringList{QStringLiteral("Vellora 5.9 提示您：同步录音失败！")});
    QCOMPARE(rig.failures.texts, QStringList{text});
    // A failed start leaves the record key ready for another try.
    QCOMPARE(rig.key("录音")->text(), QStringLiteral("录音"));
    QCOMPARE(rig.control<QWidget>("录音源面板")->isVisible(), sourcesShown);
    // Once more, once more told.
    rig.click("录音");
    QCOMPARE(rig.failures.texts.size(), 2);
    if (sourcesShown) {
        // Nothing to pick: the list says so and a click on it chooses nothing.
        auto *sources = rig.control<QListWidget>("录音源列表");
        QCOMPARE(sources->count(), 1);
        QCOMPARE(sources->item(0)->flags(), Qt::NoItemFlags);
        // Selected in code rather than by click, the placeholder row with no flags still must not
        // become a chosen source.
        sources->setCurrentRow(0);
        QCOMPARE(rig.session.chosenSource(), QString());
    }
}

void RecordingWindowTest::saveThroughTheDialog_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("saved") << QStringLiteral("out/take.wav");
    QTest::newRow("cancelled") << QString();
}

void RecordingWindowTest::saveThroughTheDialog()
{
    QFETCH(QString, answer);
    Rig rig;
    // The folder is taken from the settings, and the dialog must be opened at that folder.
    rig.data.settings.set(keys::RecordingFolder, rig.data.dir.path());
    QVERIFY(QDir(rig.data.dir.path()).mkpath(QStringLiteral("out")));
    const QString output = answer.isEmpty() ? QString() : rig.data.dir.filePath(answer);
    rig.saveDialog.answer = output;
    rig.click("录音");
    // Supplies 4000 bytes of recorded data before the stop click, so there is a take to save.
    rig.recorder.setUnfinished(test::recordedBytes(4000, 1));
    rig.click("录音");
    // The spy is attached before the save click so that a signal emitted at once is still counted.
    QSignalSpy saved(&rig.session, &RecordingSession::saveFinished);

    rig.click("保存");
    QCOMPARE(rig.saveDialog.folders, QStringList{rig.data.dir.path()});
    QCOMPARE(rig.saveDialog.filters,
             (QStringList{QStringLiteral("wav声音文件 (*.wav)"), QStringLiteral("mp3声音文件 (*.mp3)")}));
    if (output.isEmpty()) {
        // A cancelled save leaves the normal caption and starts no save work.
        QCOMPARE(rig.window->windowTitle(), RecordingSession::windowCaption());
        QVERIFY(!rig.session.isSaving());
        return;
    }
    // Saving runs on a worker of the session: its end arrives through the event loop.
    QVERIFY(saved.count() == 1 || saved.wait(10'000));
    // The file holds the 4000 recorded bytes plus 44 bytes ahead of them.
    QCOMPARE(QFileInfo(output).size(), 44 + 4000);
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("录音生成完毕..."));
    QVERIFY(rig.key("保存")->isEnabled());
    QVERIFY(rig.failures.texts.isEmpty());
}

void RecordingWindowTest::settingsControlsStore()
{
    Rig rig;
    auto *rate = rig.control<QComboBox>("组合框采样率");
    rate->setCurrentIndex(3);
    // setCurrentIndex does not emit activated, so the signal the window listens to is emitted by
    // hand.
    emit rate->activated(3);
    auto *size = rig.control<QComboBox>("组合框采样大小");
    size->setCurrentIndex(0);
    emit size->activated(0);
    // Both boxes start unchecked, so one click each stores true.
    rig.control<QCheckBox>("选择框自动录音")->click();
    rig.control<QCheckBox>("选择框自动录音完保存")->click();
    QCOMPARE(rig.data.settings.get(keys::RecordingSampleRate), 3);
    QCOMPARE(rig.data.settings.get(keys::RecordingSampleSize), 0);
    QVERIFY(rig.data.settings.get(keys::AutoRecord));
    QVERIFY(rig.data.settings.get(keys::SaveAfterAutoRecord));

    auto *piece = rig.control<QLineEdit>("编辑框大小几m");
    piece->selectAll();
    // After selectAll, the typed text replaces the old value, and each keystroke is stored at
    // once.
    QTest::keyClicks(piece, QStringLiteral("350"));
    QCOMPARE(rig.data.settings.get(keys::RecordingPieceSize), 350);
    // Editing the piece size replaces the hint label with the memory note built from the fake
    // meminfo.
    QCOMPARE(rig.control<QLabel>("标签提示")->text(), generationMemoryNote(fakeMeminfo()));
    QCOMPARE(piece->text(), QStringLiteral("350"));

    rig.click("录音");
    // Expected format: the stereo default gives 2 channels, rate index 3 gives 44100, and size
    // index 0 gives 8 bits.
    QCOMPARE(rig.recorder.startedFormat, (RecordingFormat{2, 44100, 8}));
}

void RecordingWindowTest::stoppedReadingBringsTheWindowUp()
{
    Rig rig;
    rig.window->hide();
    rig.control<QCheckBox>("选择框自动录音")->click();
    rig.control<QCheckBox>("选择框自动录音完保存")->click();
    // With auto-record on, a reading start begins recording without showing the hidden window.
    rig.session.readingStarted();
    QCOMPARE(rig.key("录音")->text(), QStringLiteral("停止"));
    QVERIFY(!rig.window->isVisible());

    // With the save prompt enabled, a reading stop ends the recording and raises the window
    // un-minimized, with a prompt title.
    rig.session.readingStopped();
    QVERIFY(rig.window->isVisible());
    QVERIFY(!rig.window->isMinimized());
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("朗读停止，请选择是否保存此次录音！"));
    QCOMPARE(rig.key("录音")->text(), QStringLiteral("录音"));

    // Closing only hides it; it comes back up on the next request.
    QVERIFY(rig.window->close());
    QVERIFY(!rig.window->isVisible());
    rig.session.readingStarted();
    rig.session.readingStopped();
    QVERIFY(rig.window->isVisible());
}

QTEST_MAIN(RecordingWindowTest)
#include "tst_recordingwindow.moc"
