// Music and recording as the program joins them: the keys and items that open their
// windows, a marker inserted into the editor, a marker's music that reading waits for,
// and recording that follows reading.
#include "app/MusicWiring.h"
#include "app/ReadingWiring.h"
#include "app/RecordingWiring.h"
#include "app/SoundFileSources.h"
#include "core/audio/recording/PcmWave.h"
#include "core/audio/recording/RecordingFolder.h"
#include "core/reading/control/ReadingController.h"
#include "core/shell/FailureNotifier.h"
#include "fakes/gui/MainWindowRig.h"
#include "platform/audio/AudioMixer.h"

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// A second of silence at 44.1 kHz: something the players can open.
QString writeQuietWave(const QString &folder)
{
    // Returns "" when the file cannot be created. The file name is not ASCII, which also exercises
    // such paths.
    const QString path = folder + QStringLiteral("/静音.wav");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // 88200 zero bytes: at 16 bits and one channel that is 44100 samples, the one second the
    // marker tests expect as 0:0-0:1.
    const QByteArray samples(44100 * 2, '\0');
    file.write(pcm_wave::header({1, 44100, 16}, samples.size()) + samples);
    return path;
}

// Builds the wiring in the order each part needs. Reading comes first because music and recording
// take its controller, and the sources come before recording. The mixer is started before anything
// can play on it.
struct Rig : MainWindowRig {
    QTemporaryDir dataDir;
    FailureNotifier failures;
    AudioMixer mixer;
    std::unique_ptr<ReadingWiring> reading;
    std::unique_ptr<SoundFileSources> sources;
    std::unique_ptr<MusicWiring> music;
    std::unique_ptr<RecordingWiring> recording;

    Rig()
    {
        mixer.start();
        reading = std::make_unique<ReadingWiring>(window, windowState, settings, commands, table, mainEngine,
                                                  secondEngine);
        sources = std::make_unique<SoundFileSources>(settings, dataDir.path(), table, nullptr, nullptr, nullptr);
        music = std::make_unique<MusicWiring>(window, settings, commands, dataDir.path(), mixer,
                                              reading->controller(), &failures);
        recording = std::make_unique<RecordingWiring>(window, settings, commands, dataDir.path(), mixer, *sources,
                                                      reading->controller(), &failures);
    }
    ~Rig()
    {
        // What plays on the mixer goes before it.
        recording.reset();
        music.reset();
    }
    // Finds a button by object name; null when none exists, which the tests check with QVERIFY
    // before clicking.
    QPushButton *key(const char *name) const { return window.findChild<QPushButton *>(QString::fromUtf8(name)); }
    // Texts the main engine was asked to speak, in order.
    QStringList spoken() const { return mainEngine.spokenTexts(); }
};

} // namespace

class TestAudioWiring : public QObject {
    Q_OBJECT
private slots:
    void keysAndItemsOpenTheWindows();
    void insertedMarkerReplacesTheSelection();
    void readingWaitsForTheMarkersMusic();
    void recordingFollowsReading();
};

// A left click opens the music window on its first tab and a right click moves it to the second.
// The recording key toggles its window open and shut, and the music command is also listed in the
// edit menu.
void TestAudioWiring::keysAndItemsOpenTheWindows()
{
    Rig rig;
    QPushButton *musicKey = rig.key("背景音乐设置键");
    QVERIFY(musicKey);
    QVERIFY(!rig.music->window() || !rig.music->window()->isVisible());

    musicKey->click();
    QVERIFY(rig.music->window()->isVisible());
    QCOMPARE(rig.music->window()->currentTab(), 0);
    emit musicKey->customContextMenuRequested({}); // a right click
    QCOMPARE(rig.music->window()->currentTab(), 1);
    rig.commands.trigger(command_ids::MusicBackground); // shown on that tab already: hidden
    QVERIFY(!rig.music->window()->isVisible());
    const QList<QAction *> editItems = rig.window.editMenu()->actions();
    QVERIFY(std::any_of(editItems.begin(), editItems.end(),
                        [](QAction *a) { return a->text() == QStringLiteral("插入音乐..."); }));

    QPushButton *recordingKey = rig.key("录音设置键");
    QVERIFY(recordingKey);
    QCOMPARE(recordingKey->text(), QStringLiteral("朗读时，同时录音设置"));
    recordingKey->click();
    QVERIFY(rig.recording->window()->isVisible());
    recordingKey->click();
    QVERIFY(!rig.recording->window()->isVisible());
}

// The selection covers "XX", characters 2 to 4, so the inserted marker must take its place between
// the two words.
void TestAudioWiring::insertedMarkerReplacesTheSelection()
{
    Rig rig;
    const QString quiet = writeQuietWave(rig.dataDir.path());
    QPlainTextEdit *editor = rig.window.editor();
    editor->setPlainText(QStringLiteral("你好XX再见"));
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(2);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);

    rig.music->toggleWindow(0);
    MusicSettingsWindow *musicWindow = rig.music->window();
    auto *path = musicWindow->findChild<QLineEdit *>(QStringLiteral("编辑框1"));
    QVERIFY(path);
    path->setText(quiet);
    emit path->textEdited(quiet); // as typing it does (QTest types only ASCII)
    auto *insert = musicWindow->findChild<QPushButton *>(QStringLiteral("插入音乐"));
    QVERIFY(insert);
    insert->click();

    // No kind chosen: the tags carry none; the range is the whole second.
    QCOMPARE(editor->toPlainText(), QStringLiteral("你好[mp3]") + quiet + QStringLiteral("=[30][0:0-0:1][mp3]再见"));
}

// The fake clock drives speech, but the music plays in real time on the mixer. So reading must
// stay on the first sentence until the real second ends, even after 500 fake milliseconds.
void TestAudioWiring::readingWaitsForTheMarkersMusic()
{
    Rig rig;
    const QString quiet = writeQuietWave(rig.dataDir.path());
    rig.window.editor()->setPlainText(QStringLiteral("你好。[*mp3]") + quiet
                                      + QStringLiteral("=[50][0:0-0:1][*mp3]再见。"));
    ReadingController &reading = rig.reading->controller();
    reading.resetProgress();
    rig.window.editor()->moveCursor(QTextCursor::Start);
    reading.startReading();
    rig.clock.advance(150); // 「你好。」
    QCOMPARE(rig.spoken(), QStringList{QStringLiteral("你好。")});

    // The second of music plays in real time on the mixer; reading goes on at its end.
    rig.clock.advance(500);
    QCOMPARE(rig.spoken(), QStringList{QStringLiteral("你好。")});
    // Each try advances the fake clock by 10 ms, so reading's timers can fire once the music ends;
    // the second sentence must arrive within 5 s of real time.
    QTRY_VERIFY_WITH_TIMEOUT((rig.clock.advance(10), rig.spoken().size() == 2), 5000);
    QCOMPARE(rig.spoken().last(), QStringLiteral("再见。"));
}

// With AutoRecord on, the recording key's label follows reading. It shows " *" while recording, "
// ^" while paused, and plain text again once the single sentence has been read within 300 ms.
void TestAudioWiring::recordingFollowsReading()
{
    Rig rig;
    rig.settings.set(keys::AutoRecord, true);
    rig.window.editor()->setPlainText(QStringLiteral("你好。"));
    ReadingController &reading = rig.reading->controller();
    reading.resetProgress();
    rig.window.editor()->moveCursor(QTextCursor::Start);

    reading.startReading();
    QCOMPARE(rig.key("录音设置键")->text(), QStringLiteral("朗读时，同时录音设置 *"));
    reading.togglePause();
    QCOMPARE(rig.key("录音设置键")->text(), QStringLiteral("朗读时，同时录音设置 ^"));
    reading.togglePause();
    rig.clock.advance(300);
    QVERIFY(!reading.isReading());
    QCOMPARE(rig.key("录音设置键")->text(), QStringLiteral("朗读时，同时录音设置"));
    // What was recorded is waiting to be saved.
    QVERIFY(QFile::exists(RecordingFolder(rig.dataDir.path()).segmentPath(0)));
}

// QTEST_MAIN creates the application object the widgets and the mixer need.
QTEST_MAIN(TestAudioWiring)
#include "tst_audiowiring.moc"
