#pragma once

#include "core/reading/control/ReadingPorts.h"

#include <QObject>
#include <QString>

namespace vellora {

class BackgroundMusic;
class MusicMarkerHandler;
class Settings;

// The music part as reading sees it: hands music segments to the marker handler,
// holds the end of the text while music the user wants finished still plays
// (WaitingForMusic), and follows reading's starts, pauses and stops with both players.
//
// It never calls back into reading from inside handleMusicSegment() or
// holdsEndOfText(); how reading goes on later comes as readOnAfterMusic(),
// endPassAfterMusic() or finishHeldEnd().
class ReadingMusicCompanion : public QObject, public ReadingMusic {
    Q_OBJECT
public:
    static QString waitingMessage();

    ReadingMusicCompanion(Settings &settings, MusicMarkerHandler &markers, BackgroundMusic &playlist,
                          QObject *parent = nullptr);

    MusicStep handleMusicSegment(const QString &segment, bool normalSingleSentence) override;
    // Asked at the end of the text outside "单句朗读".
    bool holdsEndOfText() override;

    bool waitingForMusic() const { return m_waiting; }
    // "朗读完，还没播放完背景音乐，请播放完背景音乐" (inserted background music) and
    // "朗读完，还没播放完音乐，请播放完音乐" (the playlist).
    bool awaitInsertedMusic() const { return m_awaitInserted; }
    bool awaitPlaylistMusic() const { return m_awaitPlaylist; }

public slots:
    // Unchecking either box while the end of the text waits ends the reading now.
    void setAwaitInsertedMusic(bool on);
    void setAwaitPlaylistMusic(bool on);

    // Each start of a pass.
    void readingStarted();
    // Reading is in progress (from its start to its stop).
    void setReadingInProgress(bool reading);
    void readingPaused(bool paused);
    // A real stop of reading, not an internal one.
    void readingStopped();
    // Single-sentence reading starts, or the position was moved by hand.
    void closeMarkerMusic();

signals:
    // The music reading waited for is over: speak the next sentence.
    void readOnAfterMusic();
    // The music of normal single-sentence reading is over: end the pass.
    void endPassAfterMusic();
    // The held end of the text is over: stop reading.
    void finishHeldEnd();
    void statusMessage(const QString &text);
    void awaitOptionsChanged();

private:
    void setWaiting(bool waiting);
    void finish();
    void heldMusicOver();
    void heldTrackOver();

    Settings &m_settings;
    MusicMarkerHandler &m_markers;
    BackgroundMusic &m_playlist;
    bool m_awaitInserted = false;
    bool m_awaitPlaylist = false;
    bool m_waiting = false;
};

} // namespace vellora
