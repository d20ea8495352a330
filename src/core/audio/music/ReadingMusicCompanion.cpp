/*
 * Sits between reading and the two music sources: music segments go to the marker handler, pause
 * and resume go to both sources, and a stop closes both. At the end of the text holdsEndOfText()
 * decides whether reading waits; while it waits, each awaited source is told through setEndHeld()
 * to report its end. heldMusicOver and heldTrackOver then send finishHeldEnd once nothing awaited
 * still plays. The two await options are read from the settings at construction and written back
 * whenever they change.
 */
#include "core/audio/music/ReadingMusicCompanion.h"

#include "core/audio/music/BackgroundMusic.h"
#include "core/audio/music/MusicAwait.h"
#include "core/audio/music/MusicMarkerHandler.h"
#include "core/shell/Settings.h"

namespace vellora {

QString ReadingMusicCompanion::waitingMessage()
{
    return QStringLiteral("  已朗读完，还没播放完背景音乐，正在等播放完背景音乐！");
}

ReadingMusicCompanion::ReadingMusicCompanion(Settings &settings, MusicMarkerHandler &markers,
                                             BackgroundMusic &playlist, QObject *parent)
    : QObject(parent), m_settings(settings), m_markers(markers), m_playlist(playlist),
      m_awaitInserted(settings.get(keys::AfterInsertedMusicPlayed)),
      m_awaitPlaylist(settings.get(keys::AfterMusicPlayed))
{
    connect(&m_markers, &MusicMarkerHandler::readOn, this, &ReadingMusicCompanion::readOnAfterMusic);
    connect(&m_markers, &MusicMarkerHandler::endPass, this, &ReadingMusicCompanion::endPassAfterMusic);
    connect(&m_markers, &MusicMarkerHandler::heldMusicOver, this, &ReadingMusicCompanion::heldMusicOver);
    connect(&m_playlist, &BackgroundMusic::heldTrackOver, this, &ReadingMusicCompanion::heldTrackOver);
}

MusicStep ReadingMusicCompanion::handleMusicSegment(const QString &segment, bool normalSingleSentence)
{
    return m_markers.handle(segment, normalSingleSentence);
}

bool ReadingMusicCompanion::holdsEndOfText()
{
    // With neither option on, nothing is closed, stopped or held.
    if (!m_awaitInserted && !m_awaitPlaylist)
        return false;
    const EndOfTextAction action =
        decideEndOfText(m_awaitInserted, m_awaitPlaylist, m_markers.active(), m_playlist.active());
    if (action.closeMarkerMusic)
        m_markers.close();
    if (action.stopPlaylist)
        m_playlist.stop();
    if (action.showMessage)
        emit statusMessage(waitingMessage());
    // Also clears any earlier hold when the decision is not to wait.
    setWaiting(action.wait);
    return action.wait;
}

void ReadingMusicCompanion::setWaiting(bool waiting)
{
    m_waiting = waiting;
    // Each source is held only by its own option: with inserted music awaited and the playlist
    // not, only the marker handler ends at its next range end.
    m_markers.setEndHeld(m_waiting && m_awaitInserted);
    m_playlist.setEndHeld(m_waiting && m_awaitPlaylist);
}

void ReadingMusicCompanion::finish()
{
    // The holds are dropped before the signal, so a music end that arrives later no longer
    // finishes anything.
    setWaiting(false);
    emit finishHeldEnd();
}

void ReadingMusicCompanion::heldMusicOver()
{
    // The playlist, when it still plays and is waited for, ends the reading with its
    // track; a playlist nobody waits for would hold the end for ever.
    if (m_waiting && !(m_awaitPlaylist && m_playlist.active()))
        finish();
}

void ReadingMusicCompanion::heldTrackOver()
{
    if (!m_waiting)
        return;
    // The awaited marker music is still playing, so the playlist is stopped and the wait goes on
    // until heldMusicOver.
    if (m_awaitInserted && m_markers.active())
        m_playlist.stop(); // the marker's music ends the reading
    else
        finish();
}

void ReadingMusicCompanion::setAwaitInsertedMusic(bool on)
{
    if (on == m_awaitInserted)
        return;
    m_awaitInserted = on;
    m_settings.set(keys::AfterInsertedMusicPlayed, on);
    emit awaitOptionsChanged();
    // Turning an option off while waiting ends the wait at once; otherwise the holds are
    // recomputed, so turning one on mid-wait also holds that source.
    if (!on && m_waiting)
        finish();
    else
        setWaiting(m_waiting);
}

void ReadingMusicCompanion::setAwaitPlaylistMusic(bool on)
{
    if (on == m_awaitPlaylist)
        return;
    m_awaitPlaylist = on;
    m_settings.set(keys::AfterMusicPlayed, on);
    emit awaitOptionsChanged();
    if (!on && m_waiting)
        finish();
    else
        setWaiting(m_waiting);
}

void ReadingMusicCompanion::readingStarted()
{
    // A new pass no longer holds an end of the text.
    setWaiting(false);
    // Only the playlist needs to know that a new pass has started.
    m_playlist.readingStarted();
}

void ReadingMusicCompanion::setReadingInProgress(bool reading)
{
    m_playlist.setReadingInProgress(reading);
}

void ReadingMusicCompanion::readingPaused(bool paused)
{
    if (paused) {
        m_markers.pauseWithReading();
        m_playlist.pauseWithReading();
    } else {
        m_markers.resumeWithReading();
        m_playlist.resumeWithReading();
    }
}

void ReadingMusicCompanion::readingStopped()
{
    // Whoever stopped it, nothing waits any more: a later music end must not stop the
    // next reading.
    setWaiting(false);
    // Both sources go silent as well, so music does not outlast the stopped reading.
    m_markers.close();
    m_playlist.stop();
}

void ReadingMusicCompanion::closeMarkerMusic()
{
    m_markers.close();
}

} // namespace vellora
