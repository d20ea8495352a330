#pragma once

#include "gui/audio/RecordingWindow.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QPushButton;

namespace vellora {

class AudioMixer;
class CommandRegistry;
class FailureNotifier;
class MainWindow;
class Mp3Encoder;
class MusicPlayer;
class ReadingController;
class Recorder;
class RecordingSession;
class Settings;
class SoundFileSources;
class TimerFactory;
class TrayIcon;

// Recording what is read: the recorder on the program's mixer, the session joined with
// the reading control (automatic recording), the recording window ("录音设置") and the
// main window's key "录音设置键" with its mark.
class RecordingWiring : public QObject {
    Q_OBJECT
public:
    RecordingWiring(MainWindow &window, Settings &settings, CommandRegistry &commands, const QString &dataDir,
                    AudioMixer &mixer, const SoundFileSources &encoders, ReadingController &reading,
                    FailureNotifier *failures, QObject *parent = nullptr);
    ~RecordingWiring() override;

    void addTrayItems(TrayIcon &tray);
    // "录音设置键": the window made when first wanted; shown, restored or hidden.
    void toggleWindow();
    RecordingWindow *window() const { return m_recordingWindow; }
    RecordingSession &session() { return *m_session; }

private:
    void connectReading(ReadingController &reading);
    void showMark();

    MainWindow &m_window;
    CommandRegistry &m_commands;
    std::unique_ptr<TimerFactory> m_timers;
    std::unique_ptr<Recorder> m_recorder;
    std::unique_ptr<MusicPlayer> m_previewPlayer;
    std::unique_ptr<Mp3Encoder> m_encoder;
    std::unique_ptr<RecordingSession> m_session;
    QPushButton *m_key;
    QPointer<RecordingWindow> m_recordingWindow;
};

} // namespace vellora
