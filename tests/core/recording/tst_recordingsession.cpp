#include "core/audio/music/MusicPlayer.h"
#include "core/audio/recording/RecordingSession.h"
#include "core/common/ProgramVersion.h"
#include "core/soundfile/GenerationWindowModel.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeMp3Encoder.h"
#include "fakes/FakeRecorder.h"
#include "fakes/TestDataDir.h"
#include "fakes/TestFiles.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// Plays nothing; keeps what it was asked to open.
class FakePlayer final : public MusicPlayer {
public:
    QString opened;
    bool playing = false;
    bool open(const QString &path) override
    {
        opened = path;
        return QFileInfo::exists(path);
    }
    void close() override
    {
        opened.clear();
        playing = false;
    }
    State state() const override { return playing ? State::Playing : State::Empty; }
    qint64 lengthMs() const override { return 0; }
    qint64 positionMs() const override { return -1; }
    void setEnd(qint64) override {}
    qint64 end() const override { return 0; }
    void playFrom(qint64) override { playing = true; }
    void togglePause() override {}
    void setVolume(int, int) override {}
};

QString fakeMeminfo()
{
    return QStringLiteral("MemTotal:        4096000 kB\nMemFree:          100000 kB\nMemAvailable:    2048000 kB\n");
}

struct Message {
    QString title;
    QString text;
};

struct Rig {
    FakeClock clock;
    FakeRecorder recorder;
    FakePlayer player;
    FakeMp3Encoder encoder;
    TestDataDir data;
    RecordingSession session{recorder, player, encoder, data.settings, clock, data.dir.path(), fakeMeminfo};
    QList<Message> messages;
    int sourceChoices = 0;
    int windowRequests = 0;

    Rig()
    {
        QObject::connect(&session, &RecordingSession::messageWanted,
                         [this](const QString &title, const QString &text) { messages.append({title, text}); });
        QObject::connect(&session, &RecordingSession::sourceChoiceWanted, [this] { ++sourceChoices; });
        QObject::connect(&session, &RecordingSession::windowWanted, [this] { ++windowRequests; });
    }
    RecordingView view() const { return session.view(); }
    QString segment(int number) const { return session.folder().segmentPath(number); }
    void act(const QString &action)
    {
        if (action == QLatin1String("record"))
            session.pressRecord();
        else if (action == QLatin1String("pause"))
            session.pressPause();
        else if (action == QLatin1String("reading started"))
            session.readingStarted();
        else if (action == QLatin1String("reading stopped"))
            session.readingStopped();
        else if (action == QLatin1String("reading paused"))
            session.readingPauseToggled();
        else
            QFAIL(qPrintable(QStringLiteral("unknown action ") + action));
    }
};

} // namespace

class RecordingSessionTest : public QObject {
    Q_OBJECT

private slots:
    void keysAndTexts_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<int>("state"); // RecordingView::State
        QTest::addColumn<QString>("recordText");
        QTest::addColumn<QString>("pauseText");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("markStatus");
        QTest::addColumn<bool>("recorderPaused");
        QTest::addColumn<int>("recorderStops");

        const int stopped = int(RecordingView::State::Stopped);
        const int recording = int(RecordingView::State::Recording);
        const int paused = int(RecordingView::State::Paused);
        const QString idle = QStringLiteral("打开录音设置");
        const QString on = QStringLiteral("打开录音设置 - 目前状态：录音已开始！");
        const QString held = QStringLiteral("打开录音设置 - 目前状态：录音已暂停！");
        QTest::newRow("before any recording")
            << QStringList{} << stopped << "录音" << "暂停" << "" << "" << idle << false << 0;
        QTest::newRow("recording") << QStringList{"record"} << recording << "停止" << "暂停" << "正在录制..." << "*"
                                   << on << false << 0;
        QTest::newRow("paused") << QStringList{"record", "pause"} << paused << "停止" << "继续" << "录制暂停..."
                                << "^" << held << true << 0;
        QTest::newRow("resumed") << QStringList{"record", "pause", "pause"} << recording << "停止" << "暂停"
                                 << "正在录制..." << "*" << on << false << 0;
        QTest::newRow("stopped") << QStringList{"record", "record"} << stopped << "录音" << "暂停" << "录制停止..."
                                 << "" << idle << false << 1;
        QTest::newRow("stopped while paused") << QStringList{"record", "pause", "record"} << stopped << "录音"
                                              << "暂停" << "录制停止..." << "" << idle << true << 1;
        QTest::newRow("pause does nothing when stopped")
            << QStringList{"pause"} << stopped << "录音" << "暂停" << "" << "" << idle << false << 0;
    }
    void keysAndTexts()
    {
        QFETCH(QStringList, actions);
        QFETCH(int, state);
        Rig rig;
        for (const QString &action : actions)
            rig.act(action);
        const RecordingView view = rig.view();
        QCOMPARE(int(view.state), state);
        QTEST(view.recordText, "recordText");
        QTEST(view.pauseText, "pauseText");
        QTEST(view.statusText, "status");
        QTEST(view.mark, "mark");
        QTEST(view.markStatus, "markStatus");
        QTEST(rig.recorder.paused, "recorderPaused");
        QTEST(rig.recorder.stops, "recorderStops");
        // While recording or paused, what would change the recording is locked.
        const bool stopped = view.state == RecordingView::State::Stopped;
        QCOMPARE(view.pauseEnabled, !stopped);
        QCOMPARE(view.saveEnabled, stopped);
        QCOMPARE(view.previewEnabled, stopped);
        QCOMPARE(view.formatEnabled, stopped);
        QCOMPARE(view.sourceEnabled, stopped);
        QVERIFY(view.recordEnabled);
        QCOMPARE(view.previewText, QStringLiteral("预览"));
        QCOMPARE(view.caption, programTitle() + QStringLiteral(" - 录音设置"));
        // The advice is hidden for good once a recording started.
        QCOMPARE(view.noteVisible, !actions.contains(QStringLiteral("record")));
        QVERIFY(rig.messages.isEmpty());
    }

    void startGivesTheRecorderItsWork()
    {
        Rig rig;
        rig.data.settings.set(keys::RecordingChannels, 0);
        rig.data.settings.set(keys::RecordingSampleRate, 3);
        rig.data.settings.set(keys::RecordingSampleSize, 0);
        QDir().mkpath(rig.session.folder().path());
        QVERIFY(writeFileBytes(rig.segment(1), "old"));
        QVERIFY(writeFileBytes(rig.session.folder().path() + QStringLiteral("/mine.txt"), "mine"));

        QVERIFY(rig.session.start());

        QCOMPARE(rig.recorder.starts, 1);
        QCOMPARE(rig.recorder.startedFolder, rig.data.dir.path() + QStringLiteral("/录音"));
        QCOMPARE(rig.recorder.startedFormat, (RecordingFormat{1, 44100, 8}));
        QCOMPARE(rig.recorder.startedSegmentSeconds, 600);
        QVERIFY(rig.recorder.startedSource.isProgramOutput());
        // Only the program's own segments were cleared away.
        QVERIFY(!QFileInfo::exists(rig.segment(1)));
        QCOMPARE(readFileBytes(rig.session.folder().path() + QStringLiteral("/mine.txt")), QByteArray("mine"));
    }

    void chosenSource()
    {
        Rig rig;
        QCOMPARE(rig.session.sources().size(), 2);
        rig.session.chooseSource(QStringLiteral("mic"));
        QVERIFY(rig.session.start());
        QCOMPARE(rig.recorder.startedSource.name, QStringLiteral("mic"));
        QCOMPARE(rig.session.chosenSource(), QStringLiteral("mic"));
    }

    // No source to record from: the message (the same at every attempt) and the source
    // list; nothing starts.
    void noDevice_data()
    {
        QTest::addColumn<bool>("noSources");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("no sources at all") << true << QString();
        QTest::newRow("the chosen source is gone") << false << QStringLiteral("usb-headset");
    }
    void noDevice()
    {
        QFETCH(bool, noSources);
        QFETCH(QString, chosen);
        Rig rig;
        if (noSources)
            rig.recorder.sourceList.clear();
        if (!chosen.isEmpty())
            rig.session.chooseSource(chosen);
        rig.data.settings.set(keys::AutoRecord, true);

        rig.session.pressRecord();
        rig.session.readingStarted();

        QCOMPARE(rig.recorder.starts, 0);
        QCOMPARE(rig.view().state, RecordingView::State::Stopped);
        QCOMPARE(rig.view().recordText, QStringLiteral("录音"));
        QCOMPARE(rig.sourceChoices, 2);
        QCOMPARE(rig.messages.size(), 2);
        for (const Message &message : std::as_const(rig.messages)) {
            QCOMPARE(message.title, programTitle() + QStringLiteral(" 提示您：同步录音失败！"));
            QCOMPARE(message.text,
                     QStringLiteral("同步录音失败！\r\n\r\n没有可用的录音设备，请将电脑的立体声混音设备打开！"));
        }
        QVERIFY(rig.messages.first().title.startsWith(QStringLiteral("Vellora ") + QLatin1String(ProgramVersion)));
    }

    void recorderRefusesToStart()
    {
        Rig rig;
        rig.recorder.startError = QStringLiteral("device busy");
        QVERIFY(!rig.session.start());
        QCOMPARE(rig.view().state, RecordingView::State::Stopped);
        QCOMPARE(rig.messages.size(), 1);
        QVERIFY(rig.messages.first().text.contains(QStringLiteral("device busy")));
        QCOMPARE(rig.clock.activeTimerCount(), 0);
    }

    void elapsedText_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("1 s") << 1 << QStringLiteral("已经录制时间(分：秒) 0:1 分  / 1 秒");
        QTest::newRow("59 s") << 59 << QStringLiteral("已经录制时间(分：秒) 0:59 分  / 59 秒");
        QTest::newRow("60 s") << 60 << QStringLiteral("已经录制时间(分：秒) 1:0 分  / 60 秒");
        QTest::newRow("75 s") << 75 << QStringLiteral("已经录制时间(分：秒) 1:15 分  / 75 秒");
        QTest::newRow("25 min") << 1500 << QStringLiteral("已经录制时间(分：秒) 25:0 分  / 1500 秒");
    }
    void elapsedText()
    {
        QFETCH(int, seconds);
        QTEST(RecordingSession::elapsedText(seconds), "text");
    }

    // The count starts at 1 and goes on each second while recording, not while paused.
    void elapsedTimeOnTheTimer()
    {
        Rig rig;
        rig.session.editPieceSize(QStringLiteral("300"));
        QVERIFY(rig.session.start());
        QCOMPARE(rig.view().hintText, QString());
        rig.clock.advance(1000);
        QCOMPARE(rig.view().hintText, RecordingSession::elapsedText(2));
        rig.clock.advance(73'000);
        QCOMPARE(rig.view().hintText, RecordingSession::elapsedText(75));
        rig.session.pressPause();
        rig.clock.advance(10'000);
        QCOMPARE(rig.view().hintText, RecordingSession::elapsedText(75));
        QCOMPARE(rig.clock.activeTimerCount(), 0);
        rig.session.pressPause();
        rig.clock.advance(1000);
        QCOMPARE(rig.view().hintText, RecordingSession::elapsedText(76));
        rig.session.pressRecord();
        QCOMPARE(rig.clock.activeTimerCount(), 0);
    }

    void levelCurve_data()
    {
        QTest::addColumn<QList<int>>("heard");
        QTest::addColumn<QList<int>>("curve");
        QList<int> many;
        for (int i = 1; i <= 40; ++i)
            many << i * 100;
        QList<int> newest{0};
        for (int i = 12; i <= 40; ++i)
            newest << i * 100;
        QList<int> shortCurve(30, 0);
        shortCurve[28] = -5;
        shortCurve[29] = 7;
        QTest::newRow("the newest 29 after a zero") << many << newest;
        QTest::newRow("a short history, flat on the left") << QList<int>{-5, 7} << shortCurve;
        QTest::newRow("nothing heard") << QList<int>{} << QList<int>(30, 0);
    }
    void levelCurve()
    {
        QFETCH(QList<int>, heard);
        Rig rig;
        QCOMPARE(rig.session.levels(), QList<int>(30, 0));
        QVERIFY(rig.session.start());
        rig.recorder.levels = heard;
        QSignalSpy changed(&rig.session, &RecordingSession::levelsChanged);
        rig.clock.advance(100);
        QCOMPARE(changed.size(), 1);
        QTEST(rig.session.levels(), "curve");
        // Paused, the curve stays as it was.
        rig.session.pressPause();
        rig.recorder.levels = QList<int>(40, 999);
        rig.clock.advance(1000);
        QTEST(rig.session.levels(), "curve");
        // A new recording starts flat.
        rig.session.pressRecord();
        QVERIFY(rig.session.start());
        QCOMPARE(rig.session.levels(), QList<int>(30, 0));
    }

    void readingHooks_data()
    {
        QTest::addColumn<bool>("autoRecord");
        QTest::addColumn<bool>("askToSave");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("starts");
        QTest::addColumn<int>("stops");
        QTest::addColumn<int>("windowRequests");
        QTest::addColumn<bool>("askCaption");

        const int stopped = int(RecordingView::State::Stopped);
        const int recording = int(RecordingView::State::Recording);
        const int paused = int(RecordingView::State::Paused);
        QTest::newRow("off: reading starts nothing")
            << false << true << QStringList{"reading started"} << stopped << 0 << 0 << 0 << false;
        QTest::newRow("on: reading starts a recording")
            << true << false << QStringList{"reading started"} << recording << 1 << 0 << 0 << false;
        QTest::newRow("on: reading's stop ends it")
            << true << false << QStringList{"reading started", "reading stopped"} << stopped << 1 << 1 << 0 << false;
        QTest::newRow("on, asking: the window asks to save")
            << true << true << QStringList{"reading started", "reading stopped"} << stopped << 1 << 1 << 1 << true;
        QTest::newRow("on, asking, paused recording: stopped and asked")
            << true << true << QStringList{"reading started", "pause", "reading stopped"} << stopped << 1 << 1 << 1
            << true;
        QTest::newRow("on, asking, nothing recording: no question")
            << true << true << QStringList{"reading stopped"} << stopped << 0 << 0 << 0 << false;
        QTest::newRow("off: a recording by hand outlives reading")
            << false << true << QStringList{"record", "reading started", "reading stopped"} << recording << 1 << 0
            << 0 << false;
        QTest::newRow("on: a recording going on is not started again")
            << true << false << QStringList{"record", "reading started"} << recording << 1 << 0 << 0 << false;
        QTest::newRow("each start of reading records anew")
            << true << false << QStringList{"reading started", "reading stopped", "reading started"} << recording
            << 2 << 1 << 0 << false;
        QTest::newRow("reading's pause pauses the recording")
            << false << false << QStringList{"record", "reading paused"} << paused << 1 << 0 << 0 << false;
        QTest::newRow("reading's pause again resumes it")
            << false << false << QStringList{"record", "reading paused", "reading paused"} << recording << 1 << 0
            << 0 << false;
        QTest::newRow("reading's pause with the key disabled")
            << true << false << QStringList{"reading paused"} << stopped << 0 << 0 << 0 << false;
    }
    void readingHooks()
    {
        QFETCH(bool, autoRecord);
        QFETCH(bool, askToSave);
        QFETCH(QStringList, actions);
        QFETCH(int, state);
        QFETCH(bool, askCaption);
        Rig rig;
        rig.data.settings.set(keys::AutoRecord, autoRecord);
        rig.data.settings.set(keys::SaveAfterAutoRecord, askToSave);
        for (const QString &action : actions)
            rig.act(action);
        QCOMPARE(int(rig.view().state), state);
        QTEST(rig.recorder.starts, "starts");
        QTEST(rig.recorder.stops, "stops");
        QTEST(rig.windowRequests, "windowRequests");
        QCOMPARE(rig.view().caption, askCaption ? QStringLiteral("朗读停止，请选择是否保存此次录音！")
                                                : programTitle() + QStringLiteral(" - 录音设置"));
        QVERIFY(rig.messages.isEmpty());
    }

    // A full disk while recording: the recording stops with a message and what was
    // written stays, ready to be saved.
    void recorderFailsWhileRecording()
    {
        Rig rig;
        QVERIFY(rig.session.start());
        const QByteArray first = recordedBytes(400, 1);
        QVERIFY(!rig.recorder.completeSegment(first).isEmpty());
        QCOMPARE(rig.session.segmentCount(), 1);

        rig.recorder.failWriting(QStringLiteral("No space left on device"));

        const RecordingView view = rig.view();
        QCOMPARE(view.state, RecordingView::State::Stopped);
        QCOMPARE(view.recordText, QStringLiteral("录音"));
        QCOMPARE(view.statusText, QStringLiteral("录制停止..."));
        QCOMPARE(view.mark, QString());
        QVERIFY(view.saveEnabled);
        QCOMPARE(rig.clock.activeTimerCount(), 0);
        QCOMPARE(rig.messages.size(), 1);
        QVERIFY(rig.messages.first().text.contains(QStringLiteral("No space left on device")));
        QVERIFY(QFileInfo::exists(rig.segment(1)));
        // A stop afterwards has nothing to stop.
        rig.session.stop();
        QCOMPARE(rig.recorder.stops, 0);

        QSignalSpy saved(&rig.session, &RecordingSession::saveFinished);
        QVERIFY(rig.session.save(rig.data.dir.filePath(QStringLiteral("X.wav"))));
        QVERIFY(saved.wait(10000));
        QCOMPARE(readFileBytes(rig.data.dir.filePath(QStringLiteral("X.wav"))).mid(44), first);
    }

    void stopCannotWriteTheRest()
    {
        Rig rig;
        QVERIFY(rig.session.start());
        rig.recorder.stopError = QStringLiteral("No space left on device");
        rig.session.pressRecord();
        QCOMPARE(rig.view().state, RecordingView::State::Stopped);
        QCOMPARE(rig.messages.size(), 1);
        QVERIFY(rig.messages.first().text.contains(QStringLiteral("No space left on device")));
    }

    // The preview plays the first ten minutes when a segment is complete, else the rest.
    void preview_data()
    {
        QTest::addColumn<int>("segments");
        QTest::addColumn<int>("played"); // segment number; -1: nothing to play
        QTest::newRow("5 minutes: the rest") << 0 << 0;
        QTest::newRow("15 minutes: the first segment") << 1 << 1;
    }
    void preview()
    {
        QFETCH(int, segments);
        QFETCH(int, played);
        Rig rig;
        QVERIFY(rig.session.start());
        for (int i = 0; i < segments; ++i)
            rig.recorder.completeSegment(recordedBytes(400, i));
        rig.recorder.setUnfinished(recordedBytes(100, 9));
        rig.session.pressRecord();

        rig.session.pressPreview();
        QCOMPARE(rig.player.opened, rig.segment(played));
        QVERIFY(rig.player.playing);
        QCOMPARE(rig.view().caption, QStringLiteral("正在预览，录音内容前10分钟部分的内容..."));
        QCOMPARE(rig.view().previewText, QStringLiteral("停!"));

        rig.session.pressPreview();
        QVERIFY(!rig.player.playing);
        QCOMPARE(rig.view().caption, QStringLiteral("预览停止..."));
        QCOMPARE(rig.view().previewText, QStringLiteral("预览"));

        // Played to its end, the key is ready to play again.
        rig.session.pressPreview();
        emit rig.player.reachedEnd();
        QCOMPARE(rig.view().previewText, QStringLiteral("预览"));
        QCOMPARE(rig.view().caption, QStringLiteral("预览停止..."));

        // A new recording ends a preview.
        rig.session.pressPreview();
        QVERIFY(rig.session.start());
        QVERIFY(!rig.player.playing);
        QCOMPARE(rig.view().previewText, QStringLiteral("预览"));
    }

    void previewWithNothingRecorded()
    {
        Rig rig;
        rig.session.pressPreview();
        QVERIFY(!rig.player.playing);
        QCOMPARE(rig.view().previewText, QStringLiteral("预览"));
        QVERIFY(!rig.view().statusText.isEmpty());
    }

    // Saving joins the recording on a worker; meanwhile no new recording may clear the
    // segments away.
    void saveARecording()
    {
        Rig rig;
        QVERIFY(rig.session.start());
        const QByteArray first = recordedBytes(800, 1);
        const QByteArray second = recordedBytes(800, 2);
        const QByteArray rest = recordedBytes(300, 3);
        rig.recorder.completeSegment(first);
        rig.recorder.completeSegment(second);
        rig.recorder.setUnfinished(rest);
        rig.session.pressRecord();
        const QString out = rig.data.dir.filePath(QStringLiteral("saved/X.mp3"));
        QDir().mkpath(QFileInfo(out).absolutePath());

        QSignalSpy saved(&rig.session, &RecordingSession::saveFinished);
        QVERIFY(rig.session.save(out));
        QCOMPARE(rig.data.settings.get(keys::RecordingFolder), QFileInfo(out).absolutePath());
        QCOMPARE(rig.view().caption, QStringLiteral("录音生成中...请不要关闭"));
        QVERIFY(!rig.view().saveEnabled);
        QVERIFY(!rig.view().recordEnabled);
        QVERIFY(!rig.session.save(out));
        QVERIFY(!rig.session.start());
        QCOMPARE(rig.messages.size(), 1);
        QCOMPARE(rig.recorder.starts, 1);

        QVERIFY(saved.wait(10000));
        QCOMPARE(rig.view().caption, QStringLiteral("录音生成完毕..."));
        QVERIFY(rig.view().saveEnabled);
        QVERIFY(rig.view().recordEnabled);
        const QByteArray mp3 = readFileBytes(out);
        QCOMPARE(mp3.mid(4 + 44), first + second + rest);
        QVERIFY(!QFileInfo::exists(rig.data.dir.filePath(QStringLiteral("saved/X.wav"))));
        QCOMPARE(rig.messages.size(), 1);
    }

    void saveFailureIsTold()
    {
        Rig rig;
        QVERIFY(rig.session.start());
        rig.recorder.setUnfinished(recordedBytes(100, 1));
        rig.session.pressRecord();
        rig.encoder.failure = FakeMp3Encoder::Failure::AtStart;
        QSignalSpy saved(&rig.session, &RecordingSession::saveFinished);
        QVERIFY(rig.session.save(rig.data.dir.filePath(QStringLiteral("X.mp3"))));
        QVERIFY(saved.wait(10000));
        QCOMPARE(rig.view().caption, QStringLiteral("录音生成出错..."));
        QCOMPARE(rig.messages.size(), 1);
        QVERIFY(rig.messages.first().text.contains(rig.data.dir.filePath(QStringLiteral("X.wav"))));
    }

    void saveOnlyWhenStopped()
    {
        Rig rig;
        QVERIFY(rig.session.start());
        QVERIFY(!rig.session.save(rig.data.dir.filePath(QStringLiteral("X.wav"))));
        QVERIFY(!rig.session.isSaving());
    }

    void pieceSizeBox()
    {
        Rig rig;
        QCOMPARE(rig.session.settings().pieceSize(), QStringLiteral("200"));
        rig.session.editPieceSize(QStringLiteral("350"));
        QCOMPARE(rig.data.settings.text(keys::RecordingPieceSize), QStringLiteral("350"));
        QCOMPARE(rig.session.settings().pieceSize(), QStringLiteral("350"));
        QCOMPARE(rig.view().hintText, generationMemoryNote(fakeMeminfo()));
        QVERIFY(rig.view().hintText.contains(QStringLiteral("4000 M")));
        QVERIFY(rig.view().hintText.contains(QStringLiteral("2000 M")));
    }
};

QObject *createRecordingSessionTest()
{
    return new RecordingSessionTest;
}

#include "tst_recordingsession.moc"
