#pragma once

#include "core/audio/recording/Recorder.h"
#include "core/audio/recording/RecordingFolder.h"
#include "core/audio/recording/RecordingSaver.h"
#include "core/audio/recording/RecordingSettings.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace vellora {

class MusicPlayer;
class Mp3Encoder;
class Settings;
class Timer;
class TimerFactory;

// What the recording window and the main window's recording key show.
struct RecordingView {
    enum class State { Stopped, Recording, Paused };
    State state = State::Stopped;

    QString caption;     // the window's caption
    QString recordText;  // "录音" / "停止"
    bool recordEnabled = true;
    QString pauseText;   // "暂停" / "继续"
    bool pauseEnabled = false;
    QString previewText; // "预览" / "停!"
    bool previewEnabled = true;
    bool saveEnabled = true;
    bool formatEnabled = true; // the three format choices
    bool sourceEnabled = true; // "设置录音源"
    QString statusText;
    QString hintText;          // the elapsed time, or the memory note of the size box
    bool noteVisible = true;   // the advice to record what the computer plays

    // The small caption on the main window's "录音设置键" and the status line's text
    // when the mouse is over it.
    QString mark;
    QString markStatus;
};

// The recording while reading: starting, pausing and stopping the recorder, the time
// and level shown meanwhile, previewing and saving what was recorded, and the hooks by
// which reading starts, stops and pauses it. The windows show view() and levels() and
// forward their clicks here; everything runs on the user-interface thread except the
// saving, which runs on a worker of its own.
class RecordingSession : public QObject {
    Q_OBJECT
public:
    // The recorder rotates its segment files after this much sound.
    static constexpr int SegmentSeconds = 600;
    static constexpr int LevelPoints = 30;
    static constexpr int LevelIntervalMs = 100;
    static constexpr int TimeIntervalMs = 1000;
    static constexpr qint64 SplitBytes = 524'288'000;

    using MeminfoReader = QString (*)();

    // meminfo gives the text of /proc/meminfo for the size box's memory note.
    RecordingSession(Recorder &recorder, MusicPlayer &previewPlayer, Mp3Encoder &encoder, Settings &settings,
                     TimerFactory &timers, const QString &dataDir, MeminfoReader meminfo = nullptr,
                     QObject *parent = nullptr);
    ~RecordingSession() override;

    RecordingView view() const;
    // The level curve: LevelPoints values, point 0 always 0.
    const QList<int> &levels() const { return m_levels; }
    RecordingSettings &settings() { return m_settings; }
    const RecordingFolder &folder() const { return m_folder; }
    // Completed segments of the last recording.
    int segmentCount() const { return m_segments; }
    bool isSaving() const { return m_saver.isRunning(); }

    // "已经录制时间(分：秒) 1:15 分  / 75 秒" for 75 seconds.
    static QString elapsedText(int seconds);
    static QString windowCaption();
    static QString noDeviceTitle();
    static QString noDeviceText();
    static QString autoStopCaption() { return QStringLiteral("朗读停止，请选择是否保存此次录音！"); }
    static QString previewCaption() { return QStringLiteral("正在预览，录音内容前10分钟部分的内容..."); }
    static QString previewStoppedCaption() { return QStringLiteral("预览停止..."); }
    // The save dialog's filters, WAV first (the default).
    static QStringList saveFilters();

    // The keys of the window.
    // "录音" starts, "停止" stops.
    void pressRecord();
    // "暂停" pauses, "继续" resumes.
    void pressPause();
    // "预览" plays the first segment (or the rest when no segment was completed), "停!"
    // stops it.
    void pressPreview();
    // "保存" with the path chosen in the dialog; false when nothing was started
    // (recording, or a saving still running).
    bool save(const QString &path);
    // Where the save dialog opens.
    QString saveFolder() const { return m_settings.saveFolder(); }
    // The size box was edited: stored, and the hint shows the memory note.
    void editPieceSize(const QString &megabytes);
    // "设置录音源": the window is asked to show the list of sources.
    void openSourceChoice();

    bool start();
    void stop();
    void togglePause();

    // What can be recorded, and the choice (kept for this run of the program; none
    // chosen means the first source, the program's own output).
    QList<RecordingSource> sources() const { return m_recorder.sources(); }
    QString chosenSource() const { return m_sourceName.value_or(QString()); }
    void chooseSource(const QString &name) { m_sourceName = name; }

    // Hooks for reading. At each start of reading with "自动录音" on, a recording starts
    // (one already going on goes on).
    void readingStarted();
    // At a stop of reading with "自动录音" on, a recording going on stops; with
    // "自动录音完保存" on the window is asked to show, with a caption that asks to save.
    void readingStopped();
    // Reading paused or resumed: the pause key is pressed when it is enabled.
    void readingPauseToggled();

signals:
    void changed();
    void levelsChanged();
    // A warning message box.
    void messageWanted(const QString &title, const QString &text);
    // The list of sources is to be shown.
    void sourceChoiceWanted();
    // The window is to be shown (restored when minimised).
    void windowWanted();
    void saveFinished(const vellora::RecordingSaveOutcome &outcome);

private:
    std::optional<RecordingSource> pickSource() const;
    void startTimers();
    void stopTimers();
    void onTimeTick();
    void onLevelTick();
    void onSegmentWritten(int number);
    void onRecorderFailed(const QString &error);
    void onSaveFinished(const RecordingSaveOutcome &outcome);
    void endPreview(bool told);
    void stoppedWith(const QString &error);

    Recorder &m_recorder;
    MusicPlayer &m_preview;
    RecordingSettings m_settings;
    RecordingFolder m_folder;
    RecordingSaver m_saver;
    MeminfoReader m_meminfo;
    std::unique_ptr<Timer> m_timeTimer;
    std::unique_ptr<Timer> m_levelTimer;
    std::optional<QString> m_sourceName;

    RecordingView::State m_state = RecordingView::State::Stopped;
    bool m_previewing = false;
    int m_seconds = 0;
    int m_segments = 0;
    QString m_caption;
    QString m_status;
    QString m_hint;
    bool m_noteVisible = true;
    QList<int> m_levels;
};

} // namespace vellora
