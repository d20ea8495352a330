#pragma once

#include "app/SoundFileWiring.h"
#include "app/TimedWiring.h"

#include "core/commands/CommandRegistry.h"
#include "core/shell/Autostart.h"
#include "core/shell/DataPaths.h"
#include "core/shell/FailureNotifier.h"
#include "core/shell/Settings.h"
#include "core/shell/SettingsStore.h"
#include "core/shell/WindowState.h"
#include "gui/shell/AutostartMenuAction.h"

#include <QObject>
#include <QRect>
#include <functional>
#include <memory>

namespace vellora {

struct CaptureDevices;
class BookmarkWiring;
class CaptureWiring;
class FullScreenWiring;
class SubtitleWiring;
class TimedWiring;
class EditingWiring;
class DocumentsWiring;
class LibraryWiring;
class HotkeyBackend;
class HotkeyWiring;
class Mp3SizeWiring;
class MusicWiring;
class RecordingWiring;
class SoundFileSources;
class PauseSymbolsWiring;
class MainWindow;
class ReadingWiring;
class RoleWiring;
class SoundFileWiring;
class SpeechWiring;
class TrayIcon;
class VoiceWiring;

// What the shell takes from the system; tests replace each part.
struct ShellEnvironment {
    DataPaths paths;
    // Without a tray host the window cannot hide to the tray and stays reachable.
    bool trayAvailable = true;
    std::unique_ptr<AutostartEntry> autostart;
    // Starts a program without waiting; returns whether it started.
    std::function<bool(const QString &program, const QStringList &arguments)> startDetached;
    AutostartMenuAction::MessageFunction message;
    // Tells the user of what failed (a data directory that cannot be written, a file that
    // cannot be opened or saved); empty: nobody is told.
    std::unique_ptr<FailureNotifier> failures;
    // The available screen area the main window is placed in.
    std::function<QRect()> screenArea;
    // The sound output and the two speech engines, made once at start-up and kept to
    // the end; empty: no speech, no voice panel and no reading control (tests).
    std::function<std::unique_ptr<SpeechWiring>()> makeSpeech;
    // Save dialog, power-off, file manager and chime of sound-file generation; a part
    // left empty gets its default (the dialog, no power-off, nothing shown, the chime on
    // the speech's mixer).
    SoundFileServices soundFiles;
    // Sounds, power actions and dialogs of the "定时" tab; empty parts get their defaults
    // (the cues on the speech's mixer, no power actions, the file dialogs).
    TimedServices timed;
    // Where hotkeys are registered; empty: nowhere (tests).
    std::function<std::unique_ptr<HotkeyBackend>()> makeHotkeys;
    // Where other programs' selection and the mouse are watched; empty: nowhere (tests).
    std::function<CaptureDevices()> makeCapture;

    // The running program's environment: tray, XDG autostart, QProcess, QMessageBox.
    static ShellEnvironment forRunningProgram(const DataPaths &paths);
};

// The program's life cycle: the ordered start-up, the settings applied to the window,
// closing to the tray, exit and restart. Each subsystem adds its step at its place in
// startUp(), applySettings() and exitProgram().
class Application : public QObject {
    Q_OBJECT
public:
    explicit Application(ShellEnvironment environment, QObject *parent = nullptr);
    ~Application() override;

    void startUp();
    void applySettings();
    void exitProgram();
    void restartProgram();
    void toggleMainWindow();
    // The desktop session is ending: settings are saved before the window goes.
    void systemEnding();

    const DataPaths &paths() const { return m_env.paths; }
    // The encoder and text preparer of sound-file generation.
    const SoundFileSources &soundFileSources() const { return *m_soundFileSources; }
    Mp3SizeWiring *mp3Size() const { return m_mp3Size.get(); }
    // Null without speech (nothing for hotkeys to run).
    HotkeyWiring *hotkeys() const { return m_hotkeys.get(); }
    // Null without speech.
    CaptureWiring *capture() const { return m_capture.get(); }
    TimedWiring *timed() const { return m_timed.get(); }
    FullScreenWiring *fullScreen() const { return m_fullScreen.get(); }
    SubtitleWiring *subtitle() const { return m_subtitle.get(); }
    Settings &settings() { return m_settings; }
    WindowState &windowState() { return m_windowState; }
    SettingsStore &store() { return m_store; }
    // The user commands the menus, the tray, hotkeys and the remote control run.
    CommandRegistry &commands() { return m_commands; }
    MainWindow *mainWindow() const { return m_window.get(); }
    TrayIcon *tray() const { return m_tray.get(); }
    DocumentsWiring *documents() const { return m_documents.get(); }
    PauseSymbolsWiring *pauseSymbols() const { return m_pauseSymbols.get(); }
    VoiceWiring *voices() const { return m_voices.get(); }
    ReadingWiring *reading() const { return m_reading.get(); }
    LibraryWiring *library() const { return m_library.get(); }
    SoundFileWiring *soundFiles() const { return m_soundFiles.get(); }
    EditingWiring *editing() const { return m_editing.get(); }
    BookmarkWiring *bookmarks() const { return m_bookmarks.get(); }
    bool hasExited() const { return m_exited; }
    // Start-up has run to its end (page changes then apply pending settings).
    bool isStartUpDone() const { return m_startUpDone; }

signals:
    // ExitProgram is done; the event loop should end.
    void exitRequested();

private:
    void closeMainWindow(bool *accept);
    void showFirstRunNotice();
    void placeMainWindow();
    void onPageSelected(int index);

    ShellEnvironment m_env;
    SettingsStore m_store;
    Settings m_settings;
    WindowState m_windowState;
    CommandRegistry m_commands;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<TrayIcon> m_tray;
    std::unique_ptr<DocumentsWiring> m_documents;
    std::unique_ptr<PauseSymbolsWiring> m_pauseSymbols;
    std::unique_ptr<SpeechWiring> m_speech;
    std::unique_ptr<VoiceWiring> m_voices;
    std::unique_ptr<ReadingWiring> m_reading;
    std::unique_ptr<LibraryWiring> m_library;
    std::unique_ptr<EditingWiring> m_editing;
    std::unique_ptr<BookmarkWiring> m_bookmarks;
    std::unique_ptr<RoleWiring> m_roles;
    std::unique_ptr<SoundFileWiring> m_soundFiles;
    std::unique_ptr<Mp3SizeWiring> m_mp3Size;
    std::unique_ptr<SoundFileSources> m_soundFileSources;
    // Music and recording play on the speech's mixer and use the sound-file encoder.
    std::unique_ptr<MusicWiring> m_music;
    std::unique_ptr<RecordingWiring> m_recording;
    std::unique_ptr<HotkeyWiring> m_hotkeys;
    std::unique_ptr<CaptureWiring> m_capture;
    std::unique_ptr<TimedWiring> m_timed;
    std::unique_ptr<FullScreenWiring> m_fullScreen;
    std::unique_ptr<SubtitleWiring> m_subtitle;
    std::unique_ptr<AutostartMenuAction> m_autostartMenu;
    FailureNotifier m_noFailures;
    FailureNotifier *m_failures = &m_noFailures;
    bool m_systemEnding = false;
    bool m_startUpDone = false;
    bool m_exited = false;
};

} // namespace vellora
