#include "app/Application.h"
#include "core/common/ProgramVersion.h"

#include "app/BookmarkWiring.h"
#include "app/CaptureWiring.h"
#include "app/TimedWiring.h"
#include "app/FullScreenWiring.h"
#include "app/SubtitleWiring.h"
#include "core/shell/FullScreen.h"
#include "app/EditingWiring.h"
#include "core/capture/SelectionCapture.h"
#include "gui/capture/CaptureIcons.h"
#include "gui/reading/ReadingMenus.h"
#include "gui/reading/ReadingUi.h"
#include "app/DocumentsWiring.h"
#include "app/LibraryWiring.h"
#include "app/HotkeyWiring.h"
#include "app/Mp3SizeWiring.h"
#include "app/MusicWiring.h"
#include "app/RecordingWiring.h"
#include "app/PauseSymbolsWiring.h"
#include "app/ReadingWiring.h"
#include "app/RoleWiring.h"
#include "app/SoundFileSources.h"
#include "app/SpeechWiring.h"
#include "app/VoiceWiring.h"

#include "core/commands/CommandTable.h"
#include "core/bookmarks/BookmarkFile.h"
#include "core/common/AtomicFile.h"
#include "core/library/ReadingListFile.h"
#include "core/reading/segmentation/PauseSymbolTable.h"
#include "core/shell/Autostart.h"
#include "core/shell/FirstRunNotice.h"
#include "core/shell/LoadSettings.h"
#include "platform/audio/ChimeSource.h"
#include "platform/audio/CueSource.h"
#include "platform/desktop/FileManagerRevealer.h"
#include "platform/logind/LogindPowerService.h"
#include "core/shell/SettingsTable.h"
#include "core/shell/WindowPlacement.h"
#include "gui/shell/MainWindow.h"
#include "gui/shell/MessageBoxFailureNotifier.h"
#include "gui/shell/TrayIcon.h"
#include "platform/audio/AudioMixer.h"
#include "platform/x11/CaptureBackendFactory.h"
#include "platform/x11/HotkeyBackendFactory.h"
#include "platform/autostart/XdgAutostart.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTextCursor>

namespace vellora {
namespace {

QString executablePath(const DataPaths &paths)
{
    return paths.exeDir + QStringLiteral("/vellora");
}

// The arguments a restart or a login start passes, so both use the same data.
QStringList relaunchArguments(const DataPaths &paths)
{
    if (paths.explicitDataDir.isEmpty())
        return {};
    return {QStringLiteral("--data-dir"), paths.explicitDataDir};
}

} // namespace

ShellEnvironment ShellEnvironment::forRunningProgram(const DataPaths &paths)
{
    ShellEnvironment env;
    env.paths = paths;
    env.trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    env.autostart = std::make_unique<XdgAutostart>(executablePath(paths), relaunchArguments(paths));
    env.startDetached = [](const QString &program, const QStringList &arguments) {
        return QProcess::startDetached(program, arguments);
    };
    env.message = &AutostartMenuAction::showMessageBox;
    env.failures = std::make_unique<MessageBoxFailureNotifier>();
    env.screenArea = [] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    };
    env.makeSpeech = [] { return std::make_unique<SpeechWiring>(); };
    env.makeHotkeys = [] { return makeHotkeyBackend(); };
    env.makeCapture = [] {
        CaptureBackends backends = makeCaptureBackends();
        return CaptureDevices{std::move(backends.selection), std::move(backends.mouse),
                              backends.unavailableMessage};
    };
    env.soundFiles.power = std::make_unique<LogindPowerService>();
    env.timed.power = std::make_unique<LogindPowerService>();
    env.soundFiles.revealer = std::make_unique<FileManagerRevealer>();
    return env;
}

Application::Application(ShellEnvironment environment, QObject *parent)
    : QObject(parent), m_env(std::move(environment)), m_store(m_env.paths.iniFile()), m_settings(&m_store),
      m_commands(commandTable())
{
    if (m_env.failures)
        m_failures = m_env.failures.get();
    m_commands.setHandler(command_ids::AppToggleWindow, [this] { toggleMainWindow(); });
    m_commands.setHandler(command_ids::AppRestart, [this] { restartProgram(); });
    m_commands.setHandler(command_ids::AppExit, [this] { exitProgram(); });

    m_window = std::make_unique<MainWindow>();
    m_window->follow(m_windowState);
    m_window->addExitItems(m_commands);
    m_tray = std::make_unique<TrayIcon>(m_commands);
    m_autostartMenu = std::make_unique<AutostartMenuAction>(m_window->autostartAction(), *m_env.autostart,
                                                             m_env.message);

    connect(m_window.get(), &MainWindow::closeRequested, this, &Application::closeMainWindow);
}

Application::~Application() = default;

void Application::startUp()
{
    // The order matters: later steps read controls and settings that earlier ones filled,
    // and several raise change handlers that write their keys back. Each subsystem
    // adds its step at its place below.

    // A program killed while saving leaves its temporary beside the data file; ours are
    // known by their names, and by no write holding them.
    AtomicFileWriter::removeStaleTemporaries(m_env.paths.dataDir,
                                             {DataPaths::iniFileName(), QString::fromLatin1(PauseSymbolTable::FileName),
                                              ReadingListFile::FileName});
    BookmarkFile::removeStaleTemporaries(m_env.paths.dataDir);

    // Settings first: every later step reads them.
    const SettingsLoadResult loaded = LoadSettings(m_env.paths, m_store, m_settings);

    // The saved size follows in applySettings().
    m_window->resize(700, 451);

    // The desktop session ending asks us to save before the window goes.
    if (auto *guiApp = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(guiApp, &QGuiApplication::commitDataRequest, this, &Application::systemEnding);

    // Page buttons, role rows and hotkey boxes; progress reset; skin; dropped files.
    m_documents = std::make_unique<DocumentsWiring>(*m_window, m_settings, m_windowState, m_commands,
                                                    m_failures);
    m_documents->addTrayItems(m_tray->menu());
    // The pause-symbol table exists from here on (reading cuts with it); it is loaded below.
    m_pauseSymbols = std::make_unique<PauseSymbolsWiring>(*m_window, m_settings, m_env.paths.dataDir, m_failures);
    // The speech engines, the voice panel and the reading control; then the reading
    // progress over the editor text.
    if (m_env.makeSpeech)
        m_speech = m_env.makeSpeech();
    if (m_speech) {
        m_voices = std::make_unique<VoiceWiring>(*m_window, m_settings, m_speech->mainEngine(),
                                                 m_speech->secondEngine());
        m_reading = std::make_unique<ReadingWiring>(*m_window, m_windowState, m_settings, m_commands,
                                                    m_pauseSymbols->table(),
                                                    m_speech->mainEngine(), m_speech->secondEngine());
        m_reading->connectVoices(*m_voices);
        m_reading->connectDocuments(*m_documents);
        m_reading->addTrayItems(*m_tray);
        m_reading->resetProgress();
    }
    // The reading list beside the editor, joined with the document and reading.
    m_library = std::make_unique<LibraryWiring>(*m_window, m_settings, m_commands, m_env.paths.dataDir,
                                                m_documents->controller(),
                                                m_reading ? &m_reading->controller() : nullptr, m_failures);

    // The editor's tools and format, and the bookmarks of the document shown.
    const auto plainStyle = [this] {
        return m_settings.text(setting_keys::SkinName) == QStringLiteral("普通可调节边框窗口");
    };
    m_editing = std::make_unique<EditingWiring>(EditingWiring::Parts{
        *m_window, m_settings, m_commands, m_documents->controller(), m_voices ? &m_voices->converter() : nullptr,
        m_reading ? &m_reading->controller() : nullptr, plainStyle});
    m_bookmarks = std::make_unique<BookmarkWiring>(BookmarkWiring::Parts{
        *m_window, m_commands, m_documents->controller(), m_env.paths.dataDir,
        m_reading ? &m_reading->ui() : nullptr, plainStyle});

    // The role rows, filled from their file, before any document can bring a role header.
    if (m_reading)
        m_roles = std::make_unique<RoleWiring>(*m_window, m_settings, m_env.paths.dataDir, m_reading->controller(),
                                               *m_voices, m_documents->controller(), *m_failures);
    // Sound files: the MP3 size choice on the settings page, and what a generation is made with.
    m_mp3Size = std::make_unique<Mp3SizeWiring>(*m_window, m_settings);
    m_soundFileSources = std::make_unique<SoundFileSources>(
        m_settings, m_env.paths.dataDir, m_pauseSymbols->table(), m_voices ? &m_voices->readingVoice() : nullptr,
        m_voices ? &m_voices->backgroundVoice() : nullptr, m_roles ? &m_roles->book() : nullptr);

    // Sound files from the current text, spoken by the main engine's file jobs.
    if (m_speech) {
        if (!m_env.soundFiles.chime)
            m_env.soundFiles.chime = std::make_unique<MixerChimePlayer>(m_speech->mixer());
        m_soundFiles = std::make_unique<SoundFileWiring>(
            *m_window, m_windowState, m_settings, *m_soundFileSources, m_commands, m_documents->controller(),
            &m_reading->controller(), m_roles ? &m_roles->book() : nullptr, m_speech->mainEngine(),
            std::move(m_env.soundFiles));
        // Music markers, the background playlist and recording, on the same mixer.
        m_music = std::make_unique<MusicWiring>(*m_window, m_settings, m_commands, m_env.paths.dataDir,
                                                m_speech->mixer(), m_reading->controller(), m_failures);
        m_music->addTrayItems(*m_tray);
        m_recording = std::make_unique<RecordingWiring>(*m_window, m_settings, m_commands, m_env.paths.dataDir,
                                                        m_speech->mixer(), *m_soundFileSources,
                                                        m_reading->controller(), m_failures);
        m_recording->addTrayItems(*m_tray);
        // Hotkeys and their settings; they run the commands the parts above put in.
        m_hotkeys = std::make_unique<HotkeyWiring>(*m_window, m_settings, m_commands, m_env.paths.dataDir,
                                                   m_env.makeHotkeys ? m_env.makeHotkeys() : nullptr, *m_reading,
                                                   *m_voices);
        // Other programs' selection, the clipboard reader, the icon and the follow pad;
        // the selection hotkeys above get their handlers here.
        m_capture = std::make_unique<CaptureWiring>(
            CaptureWiring::Parts{*m_window, m_settings, m_commands, m_reading->controller(), m_reading->ui().commands(),
                                 m_documents->controller(), m_library->list(),
                                 *m_reading->ui().menus().contextMenuForEditor(), m_tray->menu(),
                                 m_env.paths.dataDir},
            m_env.makeCapture ? m_env.makeCapture() : CaptureDevices{});
        connect(m_soundFiles.get(), &SoundFileWiring::generationWindowOpenChanged, m_capture.get(),
                &CaptureWiring::setGenerationWindowOpen);
        // The tray shows the collect icon while collected text waits to be read.
        connect(&m_capture->capture(), &SelectionCapture::collectedMarkChanged, m_tray.get(),
                [this](bool set) { m_tray->setStateIcon(set ? collectIcon() : QIcon()); });
        // The "定时" tab: reading tasks, the spoken time and the timed plan.
        if (!m_env.timed.sounds)
            m_env.timed.sounds = std::make_unique<MixerCueSounds>(m_speech->mixer());
        m_timed = std::make_unique<TimedWiring>(
            TimedWiring::Parts{*m_window, m_settings, m_commands, m_reading->controller(), m_reading->ui().commands(),
                               m_library->list(), m_library->order(), m_env.paths.dataDir},
            std::move(m_env.timed));
        // The desktop subtitle, following the sentence read and the words heard.
        m_subtitle = std::make_unique<SubtitleWiring>(SubtitleWiring::Parts{
            *m_window, m_settings, m_commands, m_reading->controller(), m_speech->mainEngine(),
            m_speech->secondEngine(), m_voices->state()});
    }
    // Full-screen reading: the editor over the whole screen, reading going on.
    m_fullScreen = std::make_unique<FullScreenWiring>(*m_window, m_commands);

    connect(m_window->tabs(), &QTabWidget::currentChanged, this, &Application::onPageSelected);
    applySettings();

    // Reading list and pause-symbol table.
    m_library->load();
    const QString pauseSymbolsNotSaved = m_pauseSymbols->loadAndShow();

    // Caption and tray icon with its tip. Qt re-adds the icon itself when the tray
    // host restarts.
    m_windowState.setCaption(programTitle());
    m_tray->show();

    // Editor font, colours and word wrap; task list and its timer.
    m_editing->applyFormat();

    // Shown, or only in the tray; without a tray host the window must stay reachable.
    // Settings that could not be read (an empty or unreadable ini.ini) never hide it.
    if (!loaded.sectionFound || m_settings.get(keys::MainWindowVisible) || !m_env.trayAvailable)
        m_window->show();

    showFirstRunNotice();

    // Data files that cannot be written are said once, in one box.
    QStringList dataProblems;
    if (!loaded.dataDirWritable) {
        QString problem = QStringLiteral("数据文件夹无法写入：") + m_env.paths.dataDir;
        if (!loaded.writeError.isEmpty())
            problem += QStringLiteral("（") + loaded.writeError + QStringLiteral("）");
        dataProblems << problem + QStringLiteral("\n本次运行的设置和更改不会被保存。"
                                                 "请让该文件夹可写，或用 --data-dir 指定一个可写的文件夹。");
    }
    if (!pauseSymbolsNotSaved.isEmpty())
        dataProblems << QStringLiteral("停顿符号文件无法创建：") + PauseSymbolTable::filePath(m_env.paths.dataDir)
                            + QStringLiteral("（") + pauseSymbolsNotSaved
                            + QStringLiteral("）\n本次运行使用内置的默认停顿符号，对它们的更改不会被保存。");
    if (!dataProblems.isEmpty())
        m_failures->showFailure(programTitle() + QStringLiteral(" 提示"), dataProblems.join(QStringLiteral("\n\n")));
    // From here on a settings write that fails is told, once for each kind of failure;
    // a data folder already found unwritable stays silent, as the user was told above.
    if (loaded.dataDirWritable)
        connect(&m_store, &SettingsStore::writeFailed, this, [this](const QString &reason) {
            m_failures->showFailure(programTitle() + QStringLiteral(" 保存失败"),
                                    QStringLiteral("设置无法保存到 ") + m_store.filePath() + QStringLiteral("：")
                                        + reason
                                        + QStringLiteral("\n更改仍在本次运行中有效，下次能写入时会一并保存。"));
        });

    // Hotkeys registered in their scope, once the window and the settings are there.
    if (m_hotkeys)
        m_hotkeys->startUp();
    if (m_capture)
        m_capture->startUp();
    if (m_timed)
        m_timed->startUp();
    if (m_subtitle)
        m_subtitle->startUp();

    // Reopening the last document.
    m_library->reopenLastDocument();

    // Speech goes on, silently paced, without a sound device; the user is told once.
    if (m_speech && !m_speech->soundStatus().isEmpty())
        m_window->showStatus(QStringLiteral("  ") + m_speech->soundStatus());
    // ... and again when the sound device goes away later and cannot be reopened.
    if (m_speech)
        connect(&m_speech->mixer(), &AudioMixer::soundLost, m_window.get(),
                [window = m_window.get()](const QString &status) { window->showStatus(QStringLiteral("  ") + status); });

    // Items that other steps added to the menus stay above the exit items.
    m_window->moveExitActionsToEnd();
    m_tray->moveExitItemsToEnd();
    m_startUpDone = true;
}

void Application::applySettings()
{
    // Check boxes and menus mirroring flags.
    if (m_pauseSymbols)
        m_pauseSymbols->applySettings();

    // Start-at-login menu caption from whether the entry exists.
    m_autostartMenu->refreshCaption();

    // Always on top.

    placeMainWindow();

    // Voice panel and the second voice of mixed reading with the number options; reading mode.
    if (m_voices)
        m_voices->applySettings();
    if (m_reading)
        m_reading->applySettings();
    // The MP3 size choice; a preset rewrites the stored encoder options.
    if (m_mp3Size)
        m_mp3Size->applySettings();

    // The selected page of the main tab control.
    const int page = m_settings.get(keys::SelectedPage);
    if (page >= 0 && page < m_window->tabs()->count()) {
        if (m_window->tabs()->currentIndex() == page)
            onPageSelected(page);
        else
            m_window->tabs()->setCurrentIndex(page);
    }

    // Panels; scrolling; MP3 options; floating icon;
    // capture folder; hotkeys; subtitle and clock; reading order; clipboard; menus.
}

void Application::placeMainWindow()
{
    SavedWindowGeometry saved;
    saved.left = m_settings.get(keys::WindowLeft);
    saved.top = m_settings.get(keys::WindowTop);
    saved.width = m_settings.get(keys::WindowWidth);
    saved.height = m_settings.get(keys::WindowHeight);
    const QRect placed = vellora::placeMainWindow(saved, m_env.screenArea());
    m_window->resize(placed.size());
    m_window->move(placed.topLeft());
}

void Application::onPageSelected(int index)
{
    static const QStringList pageStatus = {QStringLiteral(" 普通常规朗读"), QStringLiteral(" 角色扮演朗读"),
                                           QStringLiteral(" 定时设置"), QStringLiteral(" 属性设置"),
                                           QStringLiteral(" 帮助其他")};
    if (index >= 0 && index < pageStatus.size())
        m_window->showStatus(pageStatus[index]);
    m_settings.set(keys::SelectedPage, index);
}

void Application::showFirstRunNotice()
{
    if (m_settings.text(keys::FirstRunNoticeShown) != QStringLiteral("假"))
        return;
    QPlainTextEdit *editor = m_window->editor();
    editor->setPlainText(firstRunNoticeText());
    if (m_reading)
        m_reading->resetProgress();
    m_settings.set(keys::FirstRunNoticeShown, true);
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(0);
    editor->setTextCursor(cursor);
}

void Application::exitProgram()
{
    if (m_exited)
        return;
    m_exited = true;
    // The window's normal place is what is kept, not the full screen's.
    if (m_fullScreen)
        m_fullScreen->fullScreen().leave();

    // The open document's list index; the reading list while reading; recording left-overs.
    m_library->storeAtExit();
    if (m_capture)
        m_capture->storeAtExit();
    m_bookmarks->storeAtExit();

    m_settings.set(keys::MainWindowVisible, m_window->isVisible());

    // The normal-state rectangle, also when the window is maximised or hidden.
    const bool normal = !m_window->isMaximized() && !m_window->isFullScreen();
    const QRect frame = normal ? QRect(m_window->pos(), m_window->size()) : m_window->normalGeometry();
    m_settings.set(keys::WindowLeft, frame.left());
    m_settings.set(keys::WindowTop, frame.top());
    // The native border is this window's resize grip: keep the size it was given.
    m_settings.set(keys::WindowWidth, frame.width());
    m_settings.set(keys::WindowHeight, frame.height());

    // Tool windows; the floating icon's position; subtitle window.

    // The process may end right after this: the settings go to disk now, not on the
    // next turn of the event loop.
    m_store.flush();
    m_window->hide();
    emit exitRequested();
}

void Application::restartProgram()
{
    exitProgram();
    m_env.startDetached(executablePath(m_env.paths), relaunchArguments(m_env.paths));
}

void Application::toggleMainWindow()
{
    if (!m_window->isVisible() || m_window->isMinimized()) {
        m_window->showNormal();
        m_window->raise();
        m_window->activateWindow();
    } else {
        m_window->hide();
    }
}

void Application::systemEnding()
{
    m_systemEnding = true;
    exitProgram();
    // Also when the program had exited already: the session may end before the event
    // loop turns again.
    m_store.flush();
}

void Application::closeMainWindow(bool *accept)
{
    if (m_systemEnding) {
        exitProgram();
        *accept = true;
        return;
    }
    *accept = false;
    if (m_env.trayAvailable)
        m_window->hide();
    else
        m_window->showMinimized();
}

} // namespace vellora
