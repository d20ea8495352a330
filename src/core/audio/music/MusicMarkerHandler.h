#pragma once

#include "core/audio/music/MusicMarker.h"
#include "core/reading/control/ReadingPorts.h"

#include <QObject>

namespace vellora {

class MusicPlayer;

// Plays the music markers that reading reaches, one at a time on the marker player: a
// new marker replaces the one before. Where the marker's range ends (the player's
// reachedEnd) it closes, loops, or tells reading to go on, by the marker's kind.
//
// The marker path is only ever handed to the player to be decoded.
class MusicMarkerHandler : public QObject {
    Q_OBJECT
public:
    explicit MusicMarkerHandler(MusicPlayer &player, QObject *parent = nullptr);

    // A music segment reached while reading. Wait: reading waits until readOn() or
    // endPass(); ReadOn: reading goes on now.
    MusicStep handle(const QString &segment, bool normalSingleSentence);

    // The marker's music is playing or paused (it ends by itself later).
    bool active() const { return m_active; }
    // Reading waits for the marker's music to end.
    bool readingWaits() const { return m_readingWaits; }
    const MusicMarker &marker() const { return m_marker; }

    // Closes the marker's music; reading no longer waits for it.
    void close();
    void pauseWithReading();
    void resumeWithReading();

    // The end of the text waits for inserted background music: "-mp3" and "+mp3"
    // then end at their next range end and say so with heldMusicOver().
    void setEndHeld(bool held) { m_endHeld = held; }

signals:
    // The music reading waited for is over: go on with the next sentence.
    void readOn();
    // The music of normal single-sentence reading is over: the pass ends.
    void endPass();
    // Background music ended while the end of the text waited for it.
    void heldMusicOver();

private:
    void rangeEnded();
    // Plays the marker's range; false when its file is missing or cannot be decoded.
    bool play();
    void releaseReading();

    MusicPlayer &m_player;
    MusicMarker m_marker;
    bool m_singleSentence = false;
    bool m_active = false;
    bool m_readingWaits = false;
    bool m_endHeld = false;
};

} // namespace vellora
