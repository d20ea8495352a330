/*
 * Drives the whole Application through start-up, window toggling, settings persistence, failure
 * reporting, restart and exit, and checks the results on disk and in widgets. Harness builds a
 * ShellEnvironment whose system hooks record into its own fields. Tests write a GBK ini.ini under
 * a temporary folder, construct a Harness, call startUp, then act through widgets, commands or
 * Application methods. They read keys back with a separate SettingsStore; changes reach disk when
 * the event loop turns, at flush, at systemEnding or at exit.
 */
#include "app/Application.h"
#include "app/DocumentsWiring.h"
#include "core/common/ProgramVersion.h"
#include "core/documents/DocumentController.h"
#include "app/PauseSymbolsWiring.h"
#include "app/SpeechWiring.h"
#include "core/commands/CommandTable.h"
#include "core/common/GbkCodec.h"
#include "core/reading/segmentation/PauseSymbolEditorModel.h"
#include "core/shell/FirstRunNotice.h"
#include "core/shell/FontAliases.h"
#include "core/shell/SettingsTable.h"
#include "fakes/FakeAutostart.h"
#include "fakes/FreshDataDefaults.h"
#include "fakes/RecordingFailureNotifier.h"
#include "fakes/SmallTmpfs.h"
#include "fakes/TestFiles.h"
#include "gui/shell/MainWindow.h"
#include "gui/shell/TrayIcon.h"
#include "app/CaptureWiring.h"
#include "core/capture/SelectionCapture.h"
#include <QIcon>
#include <QImage>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace vellora;
using vellora::test::FakeAutostart;
using vellora::test::RecordingFailureNotifier;
using vellora::test::SmallTmpfs;
using vellora::test::defaultPauseSymbols;
using vellora::test::readFileBytes;
using vellora::test::writeFileBytes;

namespace {

// One call to startDetached: the program, its arguments and the ini.ini text as it stood at that
// moment, which shows whether settings were saved before the relaunch.
struct Launch {
    QString program;
    QStringList arguments;
    QString iniAtLaunch;
};

// One program run over a data directory, with every system part recorded.
struct Harness {
    // Taken before the unique_ptr is moved into env, so tests can still reach the object after the
    // move.
    FakeAutostart *autostart = nullptr;
    RecordingFailureNotifier *failures = nullptr;
    // Title and text of each message shown through env.message, in order.
    QList<QPair<QString, QString>> messages;
    QList<Launch> launches;
    // Incremented on each exitRequested signal; tests use it to check that exit is signalled
    // exactly once.
    int exitSignals = 0;
    std::unique_ptr<Application> app;

    // makeSpeech is empty by default; tests that need speech, tray capture or the sound-device
    // check pass a factory that makes a SpeechWiring.
    explicit Harness(const QString &dataDir, bool trayAvailable = true, const QString &explicitDir = QString(),
                     std::function<std::unique_ptr<SpeechWiring>()> makeSpeech = {})
    {
        ShellEnvironment env;
        env.paths.exeDir = QStringLiteral("/opt/vellora");
        env.paths.dataDir = dataDir;
        env.paths.explicitDataDir = explicitDir;
        env.trayAvailable = trayAvailable;
        auto fake = std::make_unique<FakeAutostart>();
        autostart = fake.get();
        env.autostart = std::move(fake);
        env.message = [this](const QString &title, const QString &text) { messages.append({title, text}); };
        auto notifier = std::make_unique<RecordingFailureNotifier>();
        failures = notifier.get();
        env.failures = std::move(notifier);
        // Reads ini.ini at launch time and always returns true, so a restart sees the launch
        // succeed; a file that does not open reads as empty.
        env.startDetached = [this, dataDir](const QString &program, const QStringList &arguments) {
            QFile ini(dataDir + QStringLiteral("/ini.ini"));
            ini.open(QIODevice::ReadOnly);
            launches.append({program, arguments, GbkCodec::decode(ini.readAll())});
            return true;
        };
        // A fixed 1600 by 1000 screen, which the geometry tests clamp and centre against.
        env.screenArea = [] { return QRect(0, 0, 1600, 1000); };
        env.makeSpeech = std::move(makeSpeech);
        app = std::make_unique<Application>(std::move(env));
        // Connected after construction, so only exit requests made after this point are counted.
        QObject::connect(app.get(), &Application::exitRequested, [this] { ++exitSignals; });
    }
    MainWindow *window() const { return app->mainWindow(); }
};

// Creates the folder first, then writes the text GBK-encoded, the same encoding the harness
// decodes ini.ini with.
void writeIni(const QString &dataDir, const QString &text)
{
    QDir().mkpath(dataDir);
    QFile file(dataDir + QStringLiteral("/ini.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(GbkCodec::encode(text));
}

// The key as the file on disk holds it, read by a store of its own.
template <SettingKind Kind>
QString readIniKey(const QString &dataDir, SettingKey<Kind> key)
{
    // A fresh SettingsStore reads the file itself, so the value is what reached disk and not the
    // application's in-memory settings; a missing key reads as <absent>.
    return SettingsStore(dataDir + QStringLiteral("/ini.ini")).read(key.toString(), QStringLiteral("<absent>"));
}

// Each item as "text [object name]" with its shortcut, check and enabled state;
// separators as "-".
QStringList layout(const QMenu *menu)
{
    QStringList items;
    for (const QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            items << QStringLiteral("-");
            continue;
        }
        // For example, the action with text 新建, object name 新建 and shortcut Ctrl+N gives "新建 [新建]
        // Ctrl+N".
        QString item = action->text() + QStringLiteral(" [") + action->objectName() + QLatin1Char(']');
        if (!action->shortcut().isEmpty())
            item += QLatin1Char(' ') + action->shortcut().toString();
        if (action->isCheckable())
            item += action->isChecked() ? QStringLiteral(" on") : QStringLiteral(" off");
        if (!action->isEnabled())
            item += QStringLiteral(" disabled");
        items << item;
    }
    return items;
}

} // namespace

class TestApplication : public QObject {
    Q_OBJECT
private slots:
    void firstStartShowsWindowAndNoticeOnce()
    {
        QTemporaryDir tmp;
        const QString dataDir = tmp.filePath(QStringLiteral("data"));
        {
            Harness run(dataDir);
            // With no ini.ini present, start-up shows the window and puts the notice text in the
            // editor with the cursor at the start.
            run.app->startUp();
            QVERIFY(run.window()->isVisible());
            QCOMPARE(run.window()->editor()->toPlainText(), firstRunNoticeText());
            QCOMPARE(run.window()->editor()->textCursor().position(), 0);
            // Start-up's own changes reach the file when the event loop turns.
            QTRY_COMPARE(readIniKey(dataDir, keys::FirstRunNoticeShown), QStringLiteral("真"));
            QCOMPARE(run.window()->windowTitle(), QStringLiteral("Vellora 5.9"));
            QCOMPARE(run.app->tray()->toolTip(), QStringLiteral("Vellora 5.9"));
            // The size used when no geometry is stored.
            QCOMPARE(run.window()->size(), QSize(700, 560));
            run.app->exitProgram();
        }
        // The first run's Harness is gone by now; the second run over the same folder finds the
        // flag written above and leaves the editor empty.
        Harness second(dataDir);
        second.app->startUp();
        QVERIFY(second.window()->editor()->toPlainText().isEmpty());
    }

    void trayShowsCollectIconWhileCollectedTextWaits()
    {
        QTemporaryDir tmp;
        Harness run(tmp.path(), true, QString(), [] { return std::make_unique<SpeechWiring>(); });
        run.app->startUp();
        QVERIFY(run.app->capture());
        // Renders the tray icon at 16 by 16 so two states can be compared pixel by pixel.
        const auto picture = [&run] { return run.app->tray()->icon().pixmap(16, 16).toImage(); };
        const QImage normal = picture();
        // Emitting the capture's signal directly changes the tray picture; clearing the mark
        // brings back exactly the original image.
        emit run.app->capture()->capture().collectedMarkChanged(true);
        QVERIFY(picture() != normal);
        emit run.app->capture()->capture().collectedMarkChanged(false);
        QCOMPARE(picture(), normal);
        run.app->exitProgram();
    }

    // The scrolled pages grow downwards only: none is wider than the window shows, or a
    // horizontal scroll bar would hide the right edge of every control.
    void scrolledPagesFitTheWindowWidth()
    {
        QTemporaryDir tmp;
        Harness run(tmp.path(), true, QString(), [] { return std::make_unique<SpeechWiring>(); });
        run.app->startUp();
        QTabWidget *tabs = run.window()->tabs();
        for (const int page : {int(MainWindow::TimedPage), int(MainWindow::SettingsPage), int(MainWindow::HelpPage)}) {
            tabs->setCurrentIndex(page);
            // Each of these pages must be a QScrollArea; a null cast fails the test.
            auto *scroll = qobject_cast<QScrollArea *>(tabs->widget(page));
            QVERIFY(scroll);
            // Waits until the layout gives the viewport a real width, which may still be zero just
            // after the page is made current.
            QTRY_VERIFY(scroll->viewport()->width() > 0);
            // The content's minimum width hint is the narrowest it can be laid out; anything wider
            // than the viewport would need horizontal scrolling.
            const int needed = scroll->widget()->minimumSizeHint().width();
            QVERIFY2(needed <= scroll->viewport()->width(),
                     qPrintable(QStringLiteral("page %1 needs %2 of %3 pixels")
                                    .arg(page)
                                    .arg(needed)
                                    .arg(scroll->viewport()->width())));
        }
        run.app->exitProgram();
    }

    void editorTakesStoredFontAndColoursAtStart()
    {
        QTemporaryDir tmp;
        // The stored background 65535 is compared below with QColor(255, 255, 0), so the stored
        // integer holds red in its lowest byte and green in the next.
        writeIni(tmp.path(), QStringLiteral("[ini]\r\n程序主界面可视=真\r\n编辑器字体名称=宋体\r\n编辑器字体大小=15\r\n"
                                            "编辑器字体字形=真\r\n编辑器背景颜色=65535\r\n"));
        Harness run(tmp.path());
        run.app->startUp();
        const QPlainTextEdit *editor = run.window()->editor();
        // Compared with whatever installedFontFamily resolves 宋体 to among the installed families,
        // not with the raw stored name.
        QCOMPARE(editor->font().family(), installedFontFamily(QStringLiteral("宋体"), QFontDatabase::families()));
        QCOMPARE(editor->font().pointSize(), 15);
        QVERIFY(editor->font().bold());
        QCOMPARE(editor->palette().color(QPalette::Base), QColor(255, 255, 0));
        run.app->exitProgram();
        // After exit the stored font name is still 宋体, not the resolved family.
        QCOMPARE(readIniKey(tmp.path(), keys::EditorFontName), QStringLiteral("宋体"));
    }

    void soundDeviceMissingIsSaidInStatusLine_data()
    {
        QTest::addColumn<QByteArray>("audioDriver");
        QTest::addColumn<bool>("said");
        QTest::newRow("device opens") << QByteArray("dummy") << false;
        QTest::newRow("no device") << QByteArray("no-such-driver") << true;
    }
    void soundDeviceMissingIsSaidInStatusLine()
    {
        QFETCH(QByteArray, audioDriver);
        QFETCH(bool, said);
        // The previous SDL_AUDIODRIVER value is kept so it can be put back after the run.
        const QByteArray savedDriver = qgetenv("SDL_AUDIODRIVER");
        // The dummy driver opens a device and an unknown driver name does not, which decides
        // whether the status line mentions the missing sound device.
        qputenv("SDL_AUDIODRIVER", audioDriver);
        QTemporaryDir tmp;
        // With 载入菜鸟须知 set to 真 the editor is not given the first-run notice.
        writeIni(tmp.path(), QStringLiteral("[ini]\r\n载入菜鸟须知=真\r\n"));
        {
            // The Harness lives only inside this block, so the environment variable is restored
            // after the application is gone.
            Harness run(tmp.path(), true, QString(), [] { return std::make_unique<SpeechWiring>(); });
            run.app->startUp();
            const QString status = run.window()->statusLabel()->text();
            QCOMPARE(status.contains(QStringLiteral("没有可用的声音设备")), said);
        }
        qputenv("SDL_AUDIODRIVER", savedDriver);
    }

    void startsInTrayAndTrayClickShowsWindow()
    {
        QTemporaryDir tmp;
        // With 程序主界面可视=假, start-up leaves only the tray visible.
        writeIni(tmp.path(), QStringLiteral("[ini]\r\n程序主界面可视=假\r\n载入菜鸟须知=真\r\n"));
        Harness run(tmp.path());
        run.app->startUp();
        QVERIFY(!run.window()->isVisible());
        QVERIFY(run.app->tray()->isVisible());

        // The tray's toggle action and toggleMainWindow both flip the window's visibility.
        run.app->tray()->toggleAction()->trigger();
        QVERIFY(run.window()->isVisible());
        run.app->toggleMainWindow();
        QVERIFY(!run.window()->isVisible());
    }

    void minimisedWindowIsRestoredByToggle()
    {
        QTemporaryDir tmp;
        Harness run(tmp.path());
        run.app->startUp();
        run.window()->showMinimized();
        QVERIFY(run.window()->isMinimized());
        // Toggling brings a minimised window back instead of hiding it.
        run.app->toggleMainWindow();
        QVERIFY(run.window()->isVisible());
        QVERIFY(!run.window()->isMinimized());
    }

    void unreadableSettingsNeverStartHidden_data()
    {
        QTest::addColumn<bool>("folder"); // ini.ini is a folder, which cannot be read
        QTest::addColumn<QString>("content");
        QTest::newRow("empty file") << false << QString();
        // The key is present but in another section, so it is not read as the visibility flag.
        QTest::newRow("no section ini") << false << QStringLiteral("[other]\r\n程序主界面可视=假\r\n");
        QTest::newRow("unreadable") << true << QString();
    }
    void unreadableSettingsNeverStartHidden()
    {
        QFETCH(bool, folder);
        QFETCH(QString, content);
        QTemporaryDir tmp;
        if (folder)
            QVERIFY(QDir().mkpath(tmp.path() + QStringLiteral("/ini.ini")));
        else
            writeIni(tmp.path(), content);
        Harness run(tmp.path());
        run.app->startUp();
        // In all three cases the window and the tray are visible, as when nothing was stored.
        QVERIFY(run.window()->isVisible());
        QVERIFY(run.app->tray()->isVisible());
        // "载入菜鸟须知" is empty, not "假": no notice either.
        QVERIFY(run.window()->editor()->toPlainText().isEmpty());
        // None of the three cases is reported as a failure.
        QCOMPARE(run.failures->texts, QStringList());
    }

    void dataDirThatCannotBeWrittenIsToldOnce()
    {
        QTemporaryDir tmp;
        // Beneath a plain file no folder can be made, whoever runs the test.
        QFile blocker(tmp.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The data folder would lie beneath a plain file, so creating it fails.
        const QString dataDir = tmp.filePath(QStringLiteral("file/data"));
        Harness run(dataDir);
        run.app->startUp();
        QVERIFY(run.window()->isVisible());
        // Exactly one failure text, and it names the data folder.
        QCOMPARE(run.failures->texts.size(), 1);
        QVERIFY(run.failures->texts.first().contains(dataDir));
        // Later writes fail as quietly as before: the user was told.
        run.app->settings().setInteger(setting_keys::SelectedPage, 2);
        run.app->exitProgram();
        // Neither the setting change nor the exit adds a second report.
        QCOMPARE(run.failures->texts.size(), 1);
    }

    void staleTemporariesOfTheDataFilesGoAtStartUp()
    {
        QTemporaryDir tmp;
        writeIni(tmp.path(), QStringLiteral("[ini]\r\n载入菜鸟须知=真\r\n"));
        // Temporaries of the form .<data file>.vellora-tmp-<six characters> for ini.ini and sj.ini
        // are removed at start-up.
        const QStringList stale{QStringLiteral(".ini.ini.vellora-tmp-Ab12Cd"), QStringLiteral(".sj.ini.vellora-tmp-000000")};
        // A temporary of another file, a backup and a name without the leading dot and marker all
        // stay untouched.
        const QStringList others{QStringLiteral(".doc.txt.vellora-tmp-Ab12Cd"), QStringLiteral("ini.ini.backup"),
                                 QStringLiteral("ini.ini.Ab12Cd")};
        for (const QString &name : stale + others)
            QVERIFY(writeFileBytes(tmp.filePath(name), "left over"));
        Harness run(tmp.path());
        run.app->startUp();
        for (const QString &name : stale)
            QVERIFY2(!QFileInfo::exists(tmp.filePath(name)), qPrintable(name));
        for (const QString &name : others)
            QCOMPARE(readFileBytes(tmp.filePath(name)), QByteArray("left over"));
    }

    void failedSettingsWriteIsToldOncePerKind()
    {
        QTemporaryDir tmp;
        const QString dataDir = tmp.filePath(QStringLiteral("data"));
        writeIni(dataDir, QStringLiteral("[ini]\r\n载入菜鸟须知=真\r\n"));
        Harness run(dataDir);
        run.app->startUp();
        // flush returns true once the pending settings have reached disk.
        QVERIFY(run.app->store().flush());
        QCOMPARE(run.failures->texts, QStringList());

        // The folder goes and a plain file takes its name: nothing can be written there.
        QVERIFY(QDir().rename(dataDir, tmp.filePath(QStringLiteral("moved"))));
        QVERIFY(writeFileBytes(dataDir, "x"));
        // Three failed flushes in a row still produce a single report.
        for (int page = 1; page <= 3; ++page) {
            run.app->settings().set(keys::SelectedPage, page);
            QVERIFY(!run.app->store().flush());
        }
        QCOMPARE(run.failures->titles.size(), 1);
        QVERIFY(run.failures->titles.first().endsWith(QStringLiteral("保存失败")));
        QVERIFY(run.failures->texts.first().contains(dataDir + QStringLiteral("/ini.ini")));
        // ENOTDIR, because a component of the path is now a plain file.
        QVERIFY(run.failures->texts.first().contains(qt_error_string(ENOTDIR)));
        // The in-memory value keeps the last page set, even though it could not be saved.
        QCOMPARE(run.app->settings().get(keys::SelectedPage), 3);

        // Back: the waiting change is written; a later failure is told again.
        QVERIFY(QFile::remove(dataDir));
        QVERIFY(QDir().rename(tmp.filePath(QStringLiteral("moved")), dataDir));
        // The value held since the failures is written once the folder is back.
        QVERIFY(run.app->store().flush());
        QCOMPARE(readIniKey(dataDir, keys::SelectedPage), QStringLiteral("3"));
        QVERIFY(QDir(dataDir).removeRecursively());
        // The successful flush above lets the next failure be reported again, so a second text
        // appears.
        run.app->settings().set(keys::SelectedPage, 1);
        QVERIFY(!run.app->store().flush());
        QCOMPARE(run.failures->texts.size(), 2);
        run.app->exitProgram();
        // Exit adds no further report.
        QCOMPARE(run.failures->texts.size(), 2);
    }

    void unwritableDataDirUsesDefaultPauseSymbolsAndSaysItOnce()
    {
        QTemporaryDir tmp;
        QVERIFY(writeFileBytes(tmp.filePath(QStringLiteral("file")), {}));
        const QString dataDir = tmp.filePath(QStringLiteral("file/data"));
        Harness run(dataDir);
        run.app->startUp();
        // When sj.ini cannot be created, the table falls back to the default symbols.
        QCOMPARE(run.app->pauseSymbols()->table().userEntries(), defaultPauseSymbols());
        // Only one report appears although both the folder and sj.ini fail, and it is the one
        // naming sj.ini.
        QCOMPARE(run.failures->texts.size(), 1);
        QVERIFY(run.failures->texts.first().contains(dataDir + QStringLiteral("/sj.ini")));
        QVERIFY(run.failures->texts.first().contains(QStringLiteral("默认停顿符号")));
    }

    void firstStartOnAFullDiskLeavesNoEmptyDataFiles()
    {
        SmallTmpfs disk;
        // Skips with the reason when a small tmpfs cannot be mounted here.
        if (!disk.isMounted())
            QSKIP(qPrintable(disk.whyNot()));
        // Uses up the space so that later writes fail with ENOSPC.
        QVERIFY(disk.fill());
        {
            Harness run(disk.path());
            run.app->startUp();
            QCOMPARE(run.app->pauseSymbols()->table().userEntries(), defaultPauseSymbols());
            QCOMPARE(run.failures->texts.size(), 1);
            const QString text = run.failures->texts.first();
            QVERIFY2(text.contains(qt_error_string(ENOSPC)), qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("默认停顿符号")));
            run.app->exitProgram();
            QCOMPARE(run.failures->texts.size(), 1);
        }
        // After exit only the filler file remains, hidden files included, so the failed writes
        // left no empty or temporary data files behind.
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("filler")});
    }

    void pauseSymbolsThatCannotBeSavedAreTold()
    {
        QTemporaryDir tmp;
        writeIni(tmp.path(), QStringLiteral("[ini]\r\n载入菜鸟须知=真\r\n"));
        Harness run(tmp.path());
        run.app->startUp();
        PauseSymbolEditorModel &model = run.app->pauseSymbols()->editorModel();

        // Input the file cannot hold is said on the status line, with no box.
        model.setRowPause(0, QStringLiteral("+\\"));
        QVERIFY(run.window()->statusLabel()->text().contains(QStringLiteral("无法保存到 sj.ini")));
        QCOMPARE(run.failures->texts, QStringList());

        // A failed save is a failure the user must see.
        const QString sjIni = tmp.filePath(QStringLiteral("sj.ini"));
        // Replacing sj.ini with a folder makes the next save fail.
        QVERIFY(QFile::remove(sjIni));
        QVERIFY(QDir().mkdir(sjIni));
        model.setRowPause(0, QStringLiteral("1"));
        model.apply();
        QCOMPARE(run.failures->titles.size(), 1);
        QVERIFY(run.failures->titles.first().endsWith(QStringLiteral("保存失败")));
        QVERIFY(run.failures->texts.first().contains(sjIni));
        // Row 0 is 。, and the table keeps the new value in memory even though saving failed.
        QCOMPARE(run.app->pauseSymbols()->table().pauseOf(QStringLiteral("。")), QStringLiteral("1"));
    }

    void writableDataDirIsNotTold()
    {
        QTemporaryDir tmp;
        // A nested folder that does not exist yet is created without any report.
        Harness run(tmp.filePath(QStringLiteral("new/data")));
        run.app->startUp();
        QCOMPARE(run.failures->texts, QStringList());
    }

    void savedSizeLargerThanTheScreenIsCutToIt()
    {
        QTemporaryDir tmp;
        writeIni(tmp.path(), QStringLiteral("[ini]\r\n程序主界面可视=真\r\n初始窗口宽=2600\r\n初始窗口高=1200\r\n"
                                            "初始窗口左边=300\r\n初始窗口顶边=30\r\n"));
        Harness run(tmp.path());
        run.app->startUp();
        // Width 2600 and height 1200 exceed the 1600 by 1000 screen, so the window takes the whole
        // screen from its origin.
        QCOMPARE(QRect(run.window()->pos(), run.window()->size()), QRect(0, 0, 1600, 1000));
    }

    void withoutTrayHostWindowStaysReachable()
    {
        QTemporaryDir tmp;
        writeIni(tmp.path(), QStringLiteral("[ini]\r\n程序主界面可视=假\r\n"));
        Harness run(tmp.path(), /*trayAvailable=*/false);
        run.app->startUp();
        QVERIFY(run.window()->isVisible());
        // Without a tray, close is refused and the window is minimised instead, so it stays
        // reachable.
        QVERIFY(!run.window()->close());
        QVERIFY(run.window()->isMinimized());
        QVERIFY(!run.app->hasExited());
    }

    void closeBoxHidesToTrayWithoutExiting()
    {
        QTemporaryDir tmp;
        Harness run(tmp.path());
        run.app->startUp();
        QVERIFY(run.window()->isVisible());
        // close returns false because the close box only hides the window to the tray.
        QVERIFY(!run.window()->close());
        QVERIFY(!run.window()->isVisible());
        QVERIFY(!run.app->hasExited());
        QCOMPARE(run.exitSignals, 0);
    }

    void sessionEndSavesBeforeWindowCloses()
    {
        QTemporaryDir tmp;
        writeIni(tmp.path(), QStringLiteral("[ini]\r\n初始窗口左边=40\r\n初始窗口顶边=50\r\n载入菜鸟须知=真\r\n"));
        Harness run(tmp.path());
        run.app->startUp();
        run.window()->move(120, 90);
        // systemEnding writes the current position at once: the moved 120, 90 replaces the stored
        // 40, 50.
        run.app->systemEnding();
        QCOMPARE(readIniKey(tmp.path(), keys::MainWindowVisible), QStringLiteral("真"));
        QCOMPARE(readIniKey(tmp.path(), keys::WindowLeft), QStringLiteral("120"));
        QCOMPARE(readIniKey(tmp.path(), keys::WindowTop), QStringLiteral("90"));
        // After systemEnding the window accepts close, and exit is signalled once.
        QVERIFY(run.window()->close());
        QCOMPARE(run.exitSignals, 1);
    }

    void savedGeometryIsAppliedAndWrittenAtExit()
    {
        QTemporaryDir tmp;
        writeIni(tmp.path(), QStringLiteral("[ini]\r\n程序主界面可视=真\r\n初始窗口宽=900\r\n初始窗口高=300\r\n"
                                            "初始窗口左边=1200\r\n初始窗口顶边=30\r\n"));
        Harness run(tmp.path());
        run.app->startUp();
        // Width 900 is kept, while the stored height 300 comes out as 560, the same as the default
        // height.
        QCOMPARE(run.window()->size(), QSize(900, 560));
        // Left 1200 plus width 900 passes 1600, so left becomes (1600 - 900) / 2 = 350 and top 30
        // is kept.
        QCOMPARE(run.window()->pos(), QPoint(350, 30)); // right edge past the screen: centred
        run.window()->hide();
        run.app->exitProgram();
        QCOMPARE(readIniKey(tmp.path(), keys::MainWindowVisible), QStringLiteral("假"));
        QCOMPARE(readIniKey(tmp.path(), keys::WindowLeft), QStringLiteral("350"));
        QCOMPARE(readIniKey(tmp.path(), keys::WindowTop), QStringLiteral("30"));
        QCOMPARE(readIniKey(tmp.path(), keys::WindowWidth), QStringLiteral("900"));
        QCOMPARE(run.exitSignals, 1);
        // A second exitProgram signals nothing more.
        run.app->exitProgram();
        QCOMPARE(run.exitSignals, 1);
    }

    void restartExitsFirstAndPassesDataDir_data()
    {
        QTest::addColumn<QString>("explicitDir");
        QTest::newRow("default data dir") << QString();
        QTest::newRow("--data-dir given") << QStringLiteral("/chosen");
    }
    void restartExitsFirstAndPassesDataDir()
    {
        QFETCH(QString, explicitDir);
        QTemporaryDir tmp;
        Harness run(tmp.path(), true, explicitDir);
        run.app->startUp();
        // Restart launches the program in exeDir and passes --data-dir only when a folder was
        // given explicitly.
        run.window()->restartAction()->trigger();
        QCOMPARE(run.launches.size(), 1);
        QCOMPARE(run.launches[0].program, QStringLiteral("/opt/vellora/vellora"));
        const QStringList expected = explicitDir.isEmpty() ? QStringList{} : QStringList{"--data-dir", explicitDir};
        QCOMPARE(run.launches[0].arguments, expected);
        // The ini text captured at launch already holds the window position, so the settings were
        // saved before the new process started.
        QVERIFY(run.launches[0].iniAtLaunch.contains(QStringLiteral("初始窗口左边=")));
        QCOMPARE(run.exitSignals, 1);
    }

    void pageIndexRestoredAndStored()
    {
        QTemporaryDir tmp;
        // Page index 3 is restored, and the status line shows that page's name.
        writeIni(tmp.path(), QStringLiteral("[ini]\r\n切换现行子夹选中=3\r\n"));
        Harness run(tmp.path());
        run.app->startUp();
        QCOMPARE(run.window()->tabs()->currentIndex(), 3);
        QCOMPARE(run.window()->statusLabel()->text(), QStringLiteral(" 属性设置"));
        run.window()->tabs()->setCurrentIndex(1);
        // Ordinary changes reach the file only once the event loop runs, hence QTRY.
        QTRY_COMPARE(readIniKey(tmp.path(), keys::SelectedPage), QStringLiteral("1"));

        // The session ending writes a change at once, without waiting for the loop.
        run.window()->tabs()->setCurrentIndex(2);
        run.app->systemEnding();
        QCOMPARE(readIniKey(tmp.path(), keys::SelectedPage), QStringLiteral("2"));
    }

    void changeAfterExitIsWrittenWhenSessionEnds()
    {
        QTemporaryDir tmp;
        Harness run(tmp.path());
        run.app->startUp();
        run.app->exitProgram();
        // A page change made after exitProgram is still saved by systemEnding, and exit is not
        // signalled again.
        run.window()->tabs()->setCurrentIndex(4);
        run.app->systemEnding();
        QCOMPARE(readIniKey(tmp.path(), keys::SelectedPage), QStringLiteral("4"));
        QCOMPARE(run.exitSignals, 1);
    }

    void autostartMenuAddsAndRemoves()
    {
        QTemporaryDir tmp;
        Harness run(tmp.path());
        // The autostart entry is present before start-up, so the menu item offers to remove it.
        run.autostart->present = true;
        run.app->startUp();
        QAction *menu = run.window()->autostartAction();
        QCOMPARE(menu->text(), QStringLiteral("取消开机自动运行"));

        menu->trigger();
        QVERIFY(!run.autostart->present);
        QCOMPARE(menu->text(), QStringLiteral("开机自动运行"));
        menu->trigger();
        QVERIFY(run.autostart->present);
        QCOMPARE(menu->text(), QStringLiteral("取消开机自动运行"));
        // Each toggle shows one message, titled with the program title followed by 提示.
        const QList<QPair<QString, QString>> expected = {
            {QStringLiteral("Vellora 5.9 提示"), QStringLiteral("已经撤消开机运行！")},
            {QStringLiteral("Vellora 5.9 提示"), QStringLiteral("已经成功写入开机运行！")}};
        QCOMPARE(run.messages, expected);
    }

    void failedAutostartWriteIsNotReportedAsSuccess()
    {
        QTemporaryDir tmp;
        Harness run(tmp.path());
        // With writes failing, the single message is not the success text and the item still
        // offers to add the entry.
        run.autostart->failWrites = true;
        run.app->startUp();
        QAction *menu = run.window()->autostartAction();
        menu->trigger();
        QCOMPARE(run.messages.size(), 1);
        QVERIFY(run.messages[0].second != QStringLiteral("已经成功写入开机运行！"));
        QCOMPARE(menu->text(), QStringLiteral("开机自动运行"));
    }

    void lastUnfinishedDocumentReopensAtStartUpAndItsRowIsKeptAtExit()
    {
        QTemporaryDir tmp;
        const QString first = tmp.filePath(QStringLiteral("一.txt"));
        const QString second = tmp.filePath(QStringLiteral("二.txt"));
        for (const QString &path : {first, second}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(GbkCodec::encode(QStringLiteral("第一句。第二句。第三句。")));
        }
        QFile list(tmp.filePath(QStringLiteral("lang-txt.ini")));
        QVERIFY(list.open(QIODevice::WriteOnly));
        // lang-txt.ini lists both files, and the index 1 written next selects the second one,
        // 二.txt, to reopen.
        list.write(GbkCodec::encode(QStringLiteral("++{-|_}默认朗读列表++++++++<//>\r\n++一.txt++") + first
                                    + QStringLiteral("++++++<//>\r\n50%++二.txt++") + second
                                    + QStringLiteral("++0++4++<//>\r\n")));
        list.close();
        writeIni(tmp.path(), QStringLiteral("[ini]\r\n载入菜鸟须知=真\r\na打开上次未读完文件为=1\r\n"));
        {
            Harness run(tmp.path());
            run.app->startUp();
            QCOMPARE(run.window()->editor()->toPlainText(), QStringLiteral("第一句。第二句。第三句。"));
            QCOMPARE(run.window()->windowTitle(), programTitle() + QStringLiteral("  [ 二.txt ]"));
            // A new empty document at exit stores index -1, so the next start opens nothing.
            run.app->documents()->controller().newDocument();
            run.app->exitProgram();
        }
        QCOMPARE(readIniKey(tmp.path(), keys::UnfinishedFileIndex), QStringLiteral("-1"));
        {
            Harness run(tmp.path());
            run.app->startUp();
            QVERIFY(run.window()->editor()->toPlainText().isEmpty());
            // Opening the first listed file makes exit store its index 0.
            run.app->documents()->controller().openPath(first);
            run.app->exitProgram();
        }
        QCOMPARE(readIniKey(tmp.path(), keys::UnfinishedFileIndex), QStringLiteral("0"));
        // With 打开上次未读完的文件=假 the stored index is not used and the editor stays empty.
        writeIni(tmp.path(), QStringLiteral("[ini]\r\n载入菜鸟须知=真\r\na打开上次未读完文件为=1\r\n打开上次未读完的文件=假\r\n"));
        Harness run(tmp.path());
        run.app->startUp();
        QVERIFY(run.window()->editor()->toPlainText().isEmpty());
    }

    void menusKeepTheirItems()
    {
        QTemporaryDir tmp;
        Harness run(tmp.path(), true, QString(), [] { return std::make_unique<SpeechWiring>(); });
        run.app->startUp();
        MainWindow *window = run.window();
        // Empty brackets mark actions that have no object name; on, off and disabled come from the
        // action's state after startUp.
        QCOMPARE(layout(window->fileMenu()),
                 (QStringList{"新建 [新建] Ctrl+N", "打开... [打开...] Ctrl+O", "关闭当前文件 [关闭当前文件] Ctrl+F4",
                              "保存 [保存] Ctrl+S", "另存为... [另存为...]", "书签...添加/打开 [书签...添加/打开] F5",
                              "-", "自动打开上次未读完的文件 [自动打开上次未读完的文件] on", "-",
                              "将当前内容转成声音文件 [将当前内容转成声音文件]",
                              "批量生成声音文件... [批量生成声音文件...]", "-", "退出重启 [退出重启]",
                              "退出 [退出]"}));
        QCOMPARE(layout(window->readingMenu()),
                 (QStringList{"朗读 [朗读]", "暂停/继续 [暂停/继续]", "停止 [停止]", "-",
                              "从光标处开始朗读 [从光标处开始朗读]", "只朗读选中文本 [只朗读选中文本]",
                              "粘贴并朗读 [粘贴并朗读]", "跳到当前朗读位置 [跳到当前朗读位置]",
                              "允许滚动条自动向下滚动 [允许滚动条自动向下滚动] on",
                              "允许双击内容处-从光标处开始朗读 [] on", "-", "打开/关闭 显示桌面字幕 [] off",
                              "打开/关闭 全屏显示字幕 [] off"}));
        QCOMPARE(layout(window->editMenu()),
                 (QStringList{"朗读 [朗读]", "暂停/恢复 朗读 [暂停/恢复 朗读]", "停止朗读 [停止朗读]",
                              "从光标处开始朗读 [从光标处开始朗读]", "只朗读选中文本 [只朗读选中文本]",
                              "跳到当前朗读位置 [跳到当前朗读位置]", "允许双击内容处-从光标处开始朗读 [] on", "-",
                              "撤消 [撤消]", "重复 [重复]", "-", "剪切 [剪切]", "复制 [复制]", "粘贴 [粘贴]",
                              "删除 [删除]", "-", "全选 [全选]", "选中光标之前的内容 [选中光标之前的内容]",
                              "选中光标之后的内容 [选中光标之后的内容]", "-", "查找 [查找] Ctrl+F",
                              "查找上一个 [查找上一个] Shift+F3", "查找下一个 [查找下一个] F3", "替换 [替换] Ctrl+R", "-",
                              "文本编辑工具 []", "-", "自动换行 [自动换行] on", "字体大小设置 [字体大小设置]",
                              "字体颜色设置 [字体颜色设置]", "恢复默认字体和字体颜色 [恢复默认字体和字体颜色]", "-",
                              "添加到书签 [添加到书签]", "-", "插入音乐... [插入音乐...]", "-", "搜索翻译 []",
                              "打开选中网址 [打开选中网址]", "-",
                              "打开/关闭 显示桌面字幕 [] off", "打开/关闭 全屏显示阅读 [] off",
                              "退出全屏显示 [退出全屏显示] disabled"}));
        // The submenu is found by object name anywhere beneath the window.
        auto *tools = window->findChild<QMenu *>(QStringLiteral("文本编辑工具"));
        QVERIFY(tools);
        QCOMPARE(layout(tools),
                 (QStringList{"删除全部空行 [删除全部空行]", "删除选中的同类字符 [删除选中的同类字符]",
                              "删除选中段落中的换行符 [删除选中段落中的换行符]", "首行缩进 [首行缩进]",
                              "段后插入空行 [段后插入空行]", "-", "选中字符大写转小写 [选中字符大写转小写]",
                              "选中字符小写转大写 [选中字符小写转大写]", "选中字符全角转半角 [选中字符全角转半角]",
                              "选中字符半角转全角 [选中字符半角转全角]", "-", "简体转繁体 [简体转繁体]",
                              "繁体转简体 [繁体转简体]"}));
        auto *shortMenu = window->findChild<QMenu *>(QStringLiteral("编辑b"));
        QVERIFY(shortMenu);
        QCOMPARE(layout(shortMenu), (QStringList{"暂停/恢复 朗读 [暂停/恢复 朗读]", "停止朗读 [停止朗读]",
                                                 "跳到当前朗读位置 [跳到当前朗读位置]"}));
        QCOMPARE(layout(run.app->tray()->menu()),
                 (QStringList{"显示/隐藏主程序窗口 []", "导入外部文本并朗读 [导入外部文本并朗读]",
                              "开始朗读 [开始朗读]", "暂停/继续朗读 [暂停/继续朗读]", "停止朗读 [停止朗读]",
                              "粘贴并朗读 [粘贴并朗读]", "背景音乐设置 [背景音乐设置]", "同步录音设置 [同步录音设置]",
                              "显示/隐藏悬浮朗读图标 [显示/隐藏悬浮朗读图标] on",
                              "单击鼠标右键-朗读小图标自动跟踪出现 [单击鼠标右键-朗读小图标自动跟踪出现] on",
                              "自动朗读剪贴板中的文本 [自动朗读剪贴板中的文本] off", "-", "退出重启 []", "退出 []"}));
    }

    void windowCommandsAreSharedByMenusAndIds()
    {
        QTemporaryDir tmp;
        Harness run(tmp.path());
        run.app->startUp();
        CommandRegistry &commands = run.app->commands();
        QAction *fileExit = run.window()->exitAction();
        QAction *trayExit = run.app->tray()->exitAction();

        QVERIFY(run.window()->isVisible());
        // Command ids and menu actions act on the same state: the id hides the window and the tray
        // action shows it again.
        QCOMPARE(commands.trigger(command_ids::AppToggleWindow), CommandRegistry::Outcome::Ran);
        QVERIFY(!run.window()->isVisible());
        run.app->tray()->toggleAction()->trigger();
        QVERIFY(run.window()->isVisible());

        // Disabling the command disables both exit actions, and neither triggering them nor the id
        // makes the program exit.
        commands.setEnabled(command_ids::AppExit, false);
        QVERIFY(!fileExit->isEnabled());
        QVERIFY(!trayExit->isEnabled());
        fileExit->trigger();
        trayExit->trigger();
        QCOMPARE(commands.trigger(command_ids::AppExit), CommandRegistry::Outcome::Disabled);
        QVERIFY(!run.app->hasExited());

        commands.setEnabled(command_ids::AppExit, true);
        QVERIFY(fileExit->isEnabled() && trayExit->isEnabled());
        QCOMPARE(commands.trigger(command_ids::AppExit), CommandRegistry::Outcome::Ran);
        QVERIFY(run.app->hasExited());
        QCOMPARE(run.exitSignals, 1);
    }

    void exitItemsStayLastInMenus()
    {
        QTemporaryDir tmp;
        Harness run(tmp.path());
        // Items are added before startUp, yet after startUp 退出重启 and 退出 end the file menu, and the
        // tray menu starts with its toggle and ends with 退出.
        run.window()->fileMenu()->addAction(QStringLiteral("打开"));
        run.app->tray()->menu()->addAction(QStringLiteral("显示朗读浮标"));
        run.app->startUp();
        const QList<QAction *> fileItems = run.window()->fileMenu()->actions();
        QCOMPARE(fileItems.last()->text(), QStringLiteral("退出"));
        QCOMPARE(fileItems[fileItems.size() - 2]->text(), QStringLiteral("退出重启"));
        const QList<QAction *> trayItems = run.app->tray()->menu()->actions();
        QCOMPARE(trayItems.last()->text(), QStringLiteral("退出"));
        QCOMPARE(trayItems.first()->text(), QStringLiteral("显示/隐藏主程序窗口"));

        run.app->tray()->exitAction()->trigger();
        QVERIFY(run.app->hasExited());
        QCOMPARE(run.exitSignals, 1);
    }
};

QTEST_MAIN(TestApplication)
#include "tst_application.moc"
