#pragma once

#include "gui/audio/MusicSettingsWindow.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QPushButton;

namespace vellora {

class AudioMixer;
class BackgroundMusic;
class CommandRegistry;
class FailureNotifier;
class MainWindow;
class MusicInsertion;
class MusicMarkerHandler;
class MusicPlayer;
class MusicPlaylist;
class ReadingController;
class ReadingMusicCompanion;
class Settings;
class TimerFactory;
class TrayIcon;

// Music while reading: the players of markers, the background playlist and the
// preview on the program's mixer, the music part joined with the reading control, and
// the music window ("设置朗读音乐") with the key, menu item and tray item that open it.
class MusicWiring : public QObject {
    Q_OBJECT
public:
    MusicWiring(MainWindow &window, Settings &settings, CommandRegistry &commands, const QString &dataDir,
                AudioMixer &mixer, ReadingController &reading, FailureNotifier *failures, QObject *parent = nullptr);
    ~MusicWiring() override;

    void addTrayItems(TrayIcon &tray);
    // The music window on a tab (0 "插入音乐", 1 "设置背景音乐"): made when first
    // wanted, then shown, restored, switched or hidden as the window toggle says.
    void toggleWindow(int tab);
    MusicSettingsWindow *window() const { return m_musicWindow; }
    ReadingMusicCompanion &companion() { return *m_companion; }
    BackgroundMusic &background() { return *m_background; }
    MusicPlaylist &playlist() { return *m_playlist; }

private:
    void connectReading(ReadingController &reading);
    void insertMarker(const QString &text);
    MusicSettingsWindow &ensureWindow();

    MainWindow &m_window;
    CommandRegistry &m_commands;
    ReadingController &m_reading;
    FailureNotifier *m_failures;
    std::unique_ptr<TimerFactory> m_timers;
    std::unique_ptr<MusicPlayer> m_markerPlayer;   // 媒体播放
    std::unique_ptr<MusicPlayer> m_playlistPlayer; // 媒体播放1
    std::unique_ptr<MusicPlayer> m_previewPlayer;  // 媒体播放预览
    std::unique_ptr<MusicPlaylist> m_playlist;
    std::unique_ptr<BackgroundMusic> m_background;
    std::unique_ptr<MusicMarkerHandler> m_markers;
    std::unique_ptr<ReadingMusicCompanion> m_companion;
    std::unique_ptr<MusicInsertion> m_insertion;
    QPushButton *m_key;
    QPointer<MusicSettingsWindow> m_musicWindow;
};

} // namespace vellora
