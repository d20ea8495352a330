#include "core/audio/music/MusicMarkerHandler.h"

#include "core/audio/music/MusicFile.h"
#include "core/audio/music/MusicPlayer.h"

namespace vellora {

MusicMarkerHandler::MusicMarkerHandler(MusicPlayer &player, QObject *parent) : QObject(parent), m_player(player)
{
    connect(&m_player, &MusicPlayer::reachedEnd, this, &MusicMarkerHandler::rangeEnded);
}

MusicStep MusicMarkerHandler::handle(const QString &segment, bool normalSingleSentence)
{
    const MusicMarker marker = MusicMarker::parse(segment);
    // Only the three tags make music segments; anything else leaves the music that
    // plays alone and is passed over.
    if (marker.kind() == MusicMarker::Kind::Other)
        return MusicStep::ReadOn;

    close();
    m_marker = marker;
    m_singleSentence = normalSingleSentence;
    // A file that is missing or cannot be decoded plays nothing and holds nothing up:
    // waiting for it would wait for ever.
    if (!play())
        return MusicStep::ReadOn;
    m_active = true;
    if (m_marker.kind() == MusicMarker::Kind::Once || m_singleSentence) {
        m_readingWaits = true;
        return MusicStep::Wait;
    }
    return MusicStep::ReadOn;
}

bool MusicMarkerHandler::play()
{
    if (!isMusicFile(m_marker.path) || !m_player.open(m_marker.path)) {
        m_player.close();
        return false;
    }
    m_player.setEnd(m_marker.endMs);
    m_player.setVolume(m_marker.volume, m_marker.volume);
    m_player.playFrom(m_marker.startMs);
    return true;
}

void MusicMarkerHandler::close()
{
    m_player.close();
    m_active = false;
    m_readingWaits = false;
}

void MusicMarkerHandler::pauseWithReading()
{
    if (m_player.state() == MusicPlayer::State::Playing)
        m_player.togglePause();
}

void MusicMarkerHandler::resumeWithReading()
{
    if (m_player.state() == MusicPlayer::State::Paused)
        m_player.playFrom(m_player.positionMs());
}

void MusicMarkerHandler::releaseReading()
{
    m_readingWaits = false;
    if (m_singleSentence)
        emit endPass();
    else
        emit readOn();
}

void MusicMarkerHandler::rangeEnded()
{
    // An end the player reported before it was closed or sent elsewhere is stale.
    if (!m_active || m_player.state() != MusicPlayer::State::Stopped)
        return;
    const bool readingWaited = m_readingWaits;
    switch (m_marker.kind()) {
    case MusicMarker::Kind::Once:
        close();
        if (readingWaited)
            releaseReading();
        break;
    case MusicMarker::Kind::Background:
        close();
        if (m_endHeld)
            emit heldMusicOver();
        else if (readingWaited)
            releaseReading();
        break;
    case MusicMarker::Kind::Loop:
        if (m_endHeld) {
            close();
            emit heldMusicOver();
            break;
        }
        if (m_marker.emptyRange()) {
            // Nothing to hear: looping would only restart at once, over and over.
            close();
        } else {
            m_player.setVolume(m_marker.volume, m_marker.volume);
            m_player.playFrom(m_marker.startMs);
        }
        if (readingWaited)
            releaseReading();
        break;
    case MusicMarker::Kind::Other:
        break;
    }
}

} // namespace vellora
