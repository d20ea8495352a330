/*
 * Tests how the sound-file generation wiring behaves behind a fake main window. The rig hands fake
 * chooser, chime, revealer, timer, power and batch-dialog objects to SoundFileWiring in one
 * services bundle, and keeps raw pointers so tests can read what the fakes recorded. Each test
 * builds a fresh Rig, triggers a command through the rig's command table, and then reaches the
 * generation window's controls by their object names. The window's timers come from the rig's fake
 * clock, so time moves only when a test advances it: the tests step the clock until an output file
 * appears or the window goes away.
 */
#include "app/DocumentsWiring.h"
#include "app/SoundFileSources.h"
#include "app/SoundFileWiring.h"
#include "core/commands/CommandTable.h"
#include "fakes/FakePower.h"
#include "fakes/gui/MainWindowRig.h"
#include "gui/soundfile/GenerationWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QDropEvent>
#include <QUrl>
#include <QMimeData>
#include <QDir>
#include <QMouseEvent>
#include <QMenu>
#include <QTreeWidget>
#include <QtTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// Answers every output-file question with the path it was built with and counts the questions, so
// a test can tell whether the output dialog would have been shown.
class FixedChooser final : public SoundFileChooser {
public:
    explicit FixedChooser(QString path) : m_path(std::move(path)) {}
    QString chooseOutput(QWidget *, const QString &) override
    {
        ++asked;
        return m_path;
    }
    int asked = 0;

private:
    QString m_path;
};

// Counts chime plays; the tests compare this with the number of files they expect to finish.
class CountingChime final : public ChimePlayer {
public:
    void play() override { ++played; }
    int played = 0;
};

// Keeps each revealed path in the order it was revealed.
class RecordingRevealer final : public OutputRevealer {
public:
    void reveal(const QString &path) override { revealed << path; }
    QStringList revealed;
};

// The rig's clock drives the window's timers.
class ClockTimers final : public TimerFactory {
public:
    // The clock is owned by the rig's base, which is destroyed after the wiring that uses these
    // timers.
    explicit ClockTimers(FakeClock &clock) : m_clock(clock) {}
    std::unique_ptr<Timer> createTimer() override { return m_clock.createTimer(); }

private:
    FakeClock &m_clock;
};

// Dialogs that answer as the test has set them, and an opener that records.
struct ScriptedBatchDialogs final : BatchFileDialogs {
    // What chooseTextFiles returns; set it before clicking the add button.
    QStringList files;
    QString folder;
    // Paths passed to open(), in call order.
    QStringList opened;
    QStringList chooseTextFiles(QWidget *, const QString &) override { return files; }
    QString chooseFolder(QWidget *, const QString &) override { return folder; }
    void open(const QString &path) override { opened.append(path); }
};

struct Rig : MainWindowRig {
    // Data directory for the sources, and home of the chooser's output file and the batch files;
    // declared first so it is removed after the wiring that uses it.
    QTemporaryDir dir;
    std::unique_ptr<SoundFileSources> sources;
    std::unique_ptr<DocumentsWiring> documents;
    std::unique_ptr<SoundFileWiring> soundFiles;
    // These four point into objects that soundFiles owns once the services are moved in, so they
    // are valid only while soundFiles exists.
    FixedChooser *chooser;
    CountingChime *chime;
    RecordingRevealer *revealer;
    ScriptedBatchDialogs *batchDialogs;

    Rig()
    {
        sources = std::make_unique<SoundFileSources>(settings, dir.path(), table);
        documents = std::make_unique<DocumentsWiring>(window, settings, windowState, commands);
        SoundFileServices services;
        // The chooser always returns 书.wav inside the temporary directory, the file
        // startWritesTheFileAndComesBack waits for.
        auto ownChooser = std::make_unique<FixedChooser>(dir.filePath(QStringLiteral("书.wav")));
        // The raw pointer is taken before the move, because a moved-from unique_ptr is null.
        chooser = ownChooser.get();
        services.chooser = std::move(ownChooser);
        auto ownChime = std::make_unique<CountingChime>();
        chime = ownChime.get();
        services.chime = std::move(ownChime);
        auto ownRevealer = std::make_unique<RecordingRevealer>();
        revealer = ownRevealer.get();
        services.revealer = std::move(ownRevealer);
        services.power = std::make_unique<FakePower>();
        services.timers = std::make_unique<ClockTimers>(clock);
        auto ownDialogs = std::make_unique<ScriptedBatchDialogs>();
        batchDialogs = ownDialogs.get();
        services.batchDialogs = std::move(ownDialogs);
        // sources and documents are declared before soundFiles, so they outlive the wiring that
        // takes them by reference.
        soundFiles = std::make_unique<SoundFileWiring>(window, windowState, settings, *sources,
                                                       commands, documents->controller(), nullptr, nullptr, mainEngine,
                                                       std::move(services));
        // The window is shown so later visibility checks can tell it stepped aside during
        // generation and came back.
        window.show();
    }
    template<typename W>
    W *control(const char *name) const
    {
        // Yields nullptr while no generation window exists; findControl looks the child up by its
        // UTF-8 object name.
        return soundFiles->generationWindow() ? findControl<W>(name) : nullptr;
    }
    template<typename W>
    W *findControl(const char *name) const
    {
        return soundFiles->generationWindow()->findChild<W *>(QString::fromUtf8(name));
    }
};

} // namespace

class GenerationWiringTest : public QObject {
    Q_OBJECT
private slots:
    void keyAndMenuItems();
    void emptyTextIsRefusedInTheCaption();
    void startWritesTheFileAndComesBack();
    void batchConvertsTheListedFiles();
};

// Checks the key's label, the file-menu item labels, and that batch generation is enabled from the
// start.
void GenerationWiringTest::keyAndMenuItems()
{
    Rig rig;
    auto *key = rig.window.findChild<QPushButton *>(QStringLiteral("输入声音文件键"));
    QVERIFY(key);
    QCOMPARE(key->text(), QStringLiteral("生成声音文件"));
    QStringList fileItems;
    for (QAction *action : rig.window.fileMenu()->actions())
        fileItems << action->text();
    QVERIFY(fileItems.contains(QStringLiteral("将当前内容转成声音文件")));
    QVERIFY(fileItems.contains(QStringLiteral("批量生成声音文件...")));
    QVERIFY(rig.commands.isEnabled(command_ids::SoundFileBatch));
}

// With an empty editor the refusal goes to the caption before anything else happens.
void GenerationWiringTest::emptyTextIsRefusedInTheCaption()
{
    Rig rig;
    rig.commands.trigger(command_ids::SoundFileCurrent);
    QCOMPARE(rig.windowState.caption(), QStringLiteral("^-^没有可生成的内容!无法执行!"));
    // Zero questions shows the refusal comes before any output path is chosen.
    QCOMPARE(rig.chooser->asked, 0);
    QVERIFY(!rig.soundFiles->generationWindow());
}

void GenerationWiringTest::startWritesTheFileAndComesBack()
{
    Rig rig;
    rig.window.editor()->setPlainText(QStringLiteral("一段话。\nA line in English.\n"));
    rig.commands.trigger(command_ids::SoundFileCurrent);
    GenerationWindow *generation = rig.soundFiles->generationWindow();
    QVERIFY(generation);
    QCOMPARE(generation->windowTitle(), QStringLiteral("Vellora 5.9 - 生成声音设置"));
    // WAV is ticked by default and MP3 is not.
    QVERIFY(rig.control<QCheckBox>("选择框wav")->isChecked());
    QVERIFY(!rig.control<QCheckBox>("选择框mp3")->isChecked());
    QVERIFY(!rig.commands.isEnabled(command_ids::ReadingStart)); // no reading while the window exists
    QVERIFY(!rig.commands.isEnabled(command_ids::AppToggleWindow)); // nor the tray's click on the main window

    // Triggering again brings the same window forward.
    rig.commands.trigger(command_ids::SoundFileCurrent);
    QCOMPARE(rig.soundFiles->generationWindow(), generation);
    // Still one question: the second trigger did not ask for an output path again.
    QCOMPARE(rig.chooser->asked, 1);

    // Ticking 打开所在目录 is what makes the revealer get the output path checked below.
    rig.control<QCheckBox>("选择框打开所在目录")->click();
    rig.control<QPushButton>("按钮开始")->click();
    QVERIFY(!rig.control<QPushButton>("按钮开始")->isEnabled());
    QVERIFY(rig.control<QProgressBar>("多功能进度条")->isVisible());
    // While generating, start is disabled, the progress bar is shown and 透明标签1 reads "*".
    QCOMPARE(rig.control<QLabel>("透明标签1")->text(), QStringLiteral("*"));
    // QTRY_VERIFY runs the event loop until the fake engine has recorded a file job.
    QTRY_VERIFY(!rig.mainEngine.callsOf(FakeSpeechCall::StartFileJob).isEmpty());
    QVERIFY(!rig.window.isVisible()); // stepped aside while generating

    // The file appears only as the window's timers fire, so the clock is stepped by 10 until it
    // exists.
    while (!QFileInfo::exists(rig.dir.filePath(QStringLiteral("书.wav"))))
        rig.clock.advance(10);
    QCOMPARE(rig.chime->played, 1);
    QCOMPARE(rig.revealer->revealed, QStringList{rig.dir.filePath(QStringLiteral("书.wav"))});
    // A further 1000 on the clock lets the window close; QTRY_VERIFY then waits until it is gone.
    rig.clock.advance(1000);
    QTRY_VERIFY(!rig.soundFiles->generationWindow());
    QVERIFY(rig.window.isVisible());
    QVERIFY(rig.commands.isEnabled(command_ids::ReadingStart));
    QVERIFY(rig.commands.isEnabled(command_ids::AppToggleWindow));
}

void GenerationWiringTest::batchConvertsTheListedFiles()
{
    Rig rig;
    QStringList files;
    // Two files share the name 第一章 in different folders, so their outputs must get distinct names.
    for (const char *name : {"a/第一章.txt", "b/第一章.txt", "b/第二章.txt"}) {
        const QString path = rig.dir.filePath(QString::fromUtf8(name));
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("一句话。");
        files.append(path);
    }
    rig.batchDialogs->files = files;
    rig.batchDialogs->folder = rig.dir.filePath(QStringLiteral("out"));
    // The output folder exists before it is chosen.
    QDir().mkpath(rig.batchDialogs->folder);

    rig.commands.trigger(command_ids::SoundFileBatch);
    GenerationWindow *generation = rig.soundFiles->generationWindow();
    QVERIFY(generation);
    QCOMPARE(generation->windowTitle(), QStringLiteral("Vellora 5.9 - 批量生成声音设置"));
    // The single-file field 编辑框1 is hidden in batch mode.
    QVERIFY(!rig.control<QLineEdit>("编辑框1")->isVisible());
    auto *list = rig.control<QTreeWidget>("超级列表框1");
    QVERIFY(list);

    // The add button takes the scripted file list: three rows, with each full path in column 1.
    rig.control<QPushButton>("按钮添加")->click();
    QCOMPARE(list->topLevelItemCount(), 3);
    QCOMPARE(list->topLevelItem(1)->text(1), files.at(1));
    // Adding stores the first file's folder as 初始目录 and writes 2-txt.ini into the data directory.
    QCOMPARE(rig.settings.text(QStringLiteral("初始目录")), QFileInfo(files.first()).absolutePath());
    QVERIFY(QFileInfo::exists(rig.dir.filePath(QStringLiteral("2-txt.ini"))));

    // The list takes drops; a file is taken whatever its type, and 删除 removes the
    // selected row again. (A synthetic drop event is never delivered without a drag in
    // progress, so the file comes through the dialog here.)
    QWidget *dropTarget = generation->findChild<QWidget *>(QStringLiteral("拖放对象1"));
    QCOMPARE(dropTarget, list->viewport());
    QVERIFY(dropTarget->acceptDrops());
    const QString song = rig.dir.filePath(QStringLiteral("song.mp3"));
    // An empty song.mp3 is enough; the QFile closes when the temporary is destroyed.
    QFile(song).open(QIODevice::WriteOnly);
    // One new file and one already listed: only song.mp3 is appended (4 rows), and the current row
    // moves to the duplicate at row 1.
    rig.batchDialogs->files = {song, files.at(1)};
    rig.control<QPushButton>("按钮添加")->click();
    QCOMPARE(list->topLevelItemCount(), 4);
    QCOMPARE(list->topLevelItem(3)->text(0), QStringLiteral("song.mp3"));
    QCOMPARE(list->currentItem(), list->topLevelItem(1)); // the second was listed already
    // After deleting the last of four rows, the current row is the new last row, 2.
    list->setCurrentItem(list->topLevelItem(3));
    rig.control<QPushButton>("删除按钮")->click();
    QCOMPARE(list->topLevelItemCount(), 3);
    QCOMPARE(list->currentItem(), list->topLevelItem(2));

    // Dragging the first row onto the third: 2, 3, 1.
    QWidget *viewport = list->viewport();
    // Row centres in viewport coordinates, the coordinates the mouse events are delivered in.
    const QPoint first = list->visualItemRect(list->topLevelItem(0)).center();
    const QPoint third = list->visualItemRect(list->topLevelItem(2)).center();
    list->setCurrentItem(list->topLevelItem(0));
    // Press, move and release go straight to the viewport. Rows start as 0, 1, 2 (files 0, 1, 2)
    // and end as files 1, 2, 0, with the current row following the moved file to index 2.
    QMouseEvent press(QEvent::MouseButtonPress, first, viewport->mapToGlobal(first), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &press);
    QMouseEvent move(QEvent::MouseMove, third, viewport->mapToGlobal(third), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, third, viewport->mapToGlobal(third), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(viewport, &release);
    QCOMPARE(list->topLevelItem(0)->text(1), files.at(1));
    QCOMPARE(list->topLevelItem(2)->text(1), files.at(0));
    QCOMPARE(list->currentItem(), list->topLevelItem(2));

    // The menu's opener gets the selected file.
    auto *menu = rig.control<QMenu>("菜单操作");
    QVERIFY(menu);
    // The action is found by its label, so a renamed label triggers nothing and the comparison
    // below fails.
    for (QAction *action : menu->actions())
        if (action->text() == QStringLiteral("用记事本打开选中文件"))
            action->trigger();
    // The opener receives files 0, the row selected after the drag.
    QCOMPARE(rig.batchDialogs->opened, QStringList{files.at(0)});

    // The browse button fills 编辑框2 with the scripted folder.
    rig.control<QPushButton>("按钮浏览")->click();
    QCOMPARE(rig.control<QLineEdit>("编辑框2")->text(), rig.batchDialogs->folder);
    rig.control<QPushButton>("按钮开始")->click();
    QTRY_VERIFY(!rig.mainEngine.callsOf(FakeSpeechCall::StartFileJob).isEmpty());
    // While running, the title is a fixed prefix followed by the current file.
    QVERIFY(generation->windowTitle().startsWith(QStringLiteral("Vellora 5.9 - 批量生成-生成声音   正在生成：")));
    const QDir out(rig.batchDialogs->folder);
    // qWaitFor keeps processing events and calling this predicate, advancing the clock 50 each
    // time, for up to 20000 ms of real time.
    QVERIFY(QTest::qWaitFor([&] {
        rig.clock.advance(50);
        return !rig.soundFiles->generationWindow();
    }, 20000));
    // In list order (2, 3, 1): b/第一章 first, so a/第一章 is the later one of the name.
    QCOMPARE(out.entryList(QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("第一章-3b.wav"), QStringLiteral("第一章.wav"), QStringLiteral("第二章.wav")}));
    // Three plays for the three listed files.
    QCOMPARE(rig.chime->played, 3);
}

QTEST_MAIN(GenerationWiringTest)
#include "tst_generationwiring.moc"
