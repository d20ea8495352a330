#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace vellora {

class MusicPlayer;
class MusicPlaylist;
class Settings;
class Timer;
class TimerFactory;

// The background playlist's playback (the "设置背景音乐" tab): one entry at a time on
// the playlist player, the play button with its pause picture, the progress slider,
// the channel volumes and the play mode, each setting written when it changes. The
// end of a track is the player's reachedEnd; the progress slider follows the player on
// a display timer.
class BackgroundMusic : public QObject {
    Q_OBJECT
public:
    enum PlayMode {
        NoMusic = 0,    // "朗读时没有背景音乐"
        RepeatOne = 1,  // "单曲循环-播放音乐"
        RepeatList = 2, // "列表循环-播放音乐"
    };
    static constexpr int ProgressIntervalMs = 100;

    // The playlist is loaded first: the entry last played is selected again here.
    BackgroundMusic(Settings &settings, MusicPlaylist &playlist, MusicPlayer &player, TimerFactory &timers,
                    QObject *parent = nullptr);
    ~BackgroundMusic() override;

    // Plays the selected entry (entry 0 when none is selected) from its beginning.
    void playEntry();
    void stop();
    // "开始": plays, pauses or resumes.
    void pressPlayButton();
    // "下一首" wraps from the last entry to the first, "上一首" from the first to the last.
    void next();
    void previous();
    // The progress slider was moved (its unit is 100 ms); heard only while playing.
    void seek(int sliderPosition);

    // A track was started and the playlist not stopped since (it may be paused).
    bool active() const { return m_active; }
    // The play button shows the pause picture, with the tip "暂停"; else the play
    // picture with "播放".
    bool showsPause() const { return m_showsPause; }
    QString playButtonTip() const;
    int progressMaximum() const { return m_progressMaximum; }
    int progressPosition() const { return m_progressPosition; }
    const QString &lastPlayedPath() const { return m_lastPlayed; }

    int leftChannel() const { return m_left; }
    int rightChannel() const { return m_right; }
    bool leftEqualsRight() const { return m_leftEqualsRight; }
    // "左声进度条", "右声进度条": with "左声道 = 右声道" the other channel follows.
    void setLeftChannel(int volume);
    void setRightChannel(int volume);
    void setLeftEqualsRight(bool equal);

    int playMode() const { return m_playMode; }
    // "顺序": NoMusic stops the playlist; another mode starts it while reading when it
    // is not playing.
    void choosePlayMode(int mode);

    // "添加": the files not listed yet are appended; the folder of the first one is
    // where the next dialog opens. Returns the playlist's message for refused paths.
    QString add(const QStringList &paths);
    QString addFolder() const;

    // Reading's side.
    void readingStarted();
    void setReadingInProgress(bool reading) { m_reading = reading; }
    void pauseWithReading();
    void resumeWithReading();
    // The end of the text waits for the playlist: the track's end then says
    // heldTrackOver() instead of going on by the play mode.
    void setEndHeld(bool held) { m_endHeld = held; }

signals:
    void playButtonChanged();
    void progressChanged();
    void channelsChanged();
    void playModeChanged();
    void heldTrackOver();

private:
    void trackEnded();
    void showProgress();
    void setShowsPause(bool pause);
    void pause();
    void resume();
    void applyChannels();

    Settings &m_settings;
    MusicPlaylist &m_playlist;
    MusicPlayer &m_player;
    std::unique_ptr<Timer> m_progressTimer;
    QString m_lastPlayed;
    bool m_active = false;
    bool m_showsPause = false;
    int m_progressMaximum = 0;
    int m_progressPosition = 0;
    int m_left = 0;
    int m_right = 0;
    bool m_leftEqualsRight = false;
    int m_playMode = NoMusic;
    bool m_reading = false;
    bool m_endHeld = false;
};

} // namespace vellora
