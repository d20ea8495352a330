/*
 * Drives the background playlist: it selects an entry on the playlist, opens it on the player, and
 * keeps the play button, progress slider, channel volumes and play mode in step, writing each
 * change into the settings. A repeating timer samples the player's position for the slider, and
 * the player's reachedEnd leads through trackEnded to a replay, the next entry, a stop, or
 * heldTrackOver while the end is held. m_lastPlayed remembers which path was last opened, so the
 * play button and readingStarted can tell whether the entry shown differs from it. Reading steers
 * playback through readingStarted, setReadingInProgress, pauseWithReading and resumeWithReading.
 */
#include "core/audio/music/BackgroundMusic.h"

#include "core/audio/music/MusicFile.h"
#include "core/audio/music/MusicPlayer.h"
#include "core/audio/music/MusicPlaylist.h"
#include "core/common/Timer.h"
#include "core/shell/Settings.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace vellora {

namespace {

// Volumes are kept in 0..100: -5 becomes 0 and 130 becomes 100.
int channelVolume(int volume)
{
    return std::clamp(volume, 0, 100);
}

} // namespace

BackgroundMusic::BackgroundMusic(Settings &settings, MusicPlaylist &playlist, MusicPlayer &player,
                                 TimerFactory &timers, QObject *parent)
    : QObject(parent), m_settings(settings), m_playlist(playlist), m_player(player),
      m_progressTimer(timers.createTimer())
{
    // Repeats every ProgressIntervalMs once playEntry starts it, until stop.
    m_progressTimer->setSingleShot(false);
    m_progressTimer->setCallback([this] { showProgress(); });
    connect(&m_player, &MusicPlayer::reachedEnd, this, &BackgroundMusic::trackEnded);

    m_leftEqualsRight = m_settings.get(keys::LeftEqualsRight);
    m_left = channelVolume(m_settings.get(keys::MusicLeftChannel));
    // With the box ticked, the stored right volume is ignored and the left one is used for both
    // channels.
    m_right = m_leftEqualsRight ? m_left : channelVolume(m_settings.get(keys::MusicRightChannel));
    // A mode the box does not offer would neither play nor stop at a track's end.
    const int mode = m_settings.get(keys::BackgroundMusicRecord);
    // A stored mode outside 0..2, such as 7, falls back to NoMusic.
    m_playMode = mode >= NoMusic && mode <= RepeatList ? mode : NoMusic;
    // Selects the stored track number again, so the playlist must already be loaded.
    m_playlist.select(m_settings.get(keys::BackgroundTrackNumber));
}

BackgroundMusic::~BackgroundMusic() = default;

QString BackgroundMusic::playButtonTip() const
{
    return m_showsPause ? QStringLiteral("暂停") : QStringLiteral("播放");
}

void BackgroundMusic::setShowsPause(bool pause)
{
    // Emits playButtonChanged only on a real change.
    if (pause == m_showsPause)
        return;
    m_showsPause = pause;
    emit playButtonChanged();
}

void BackgroundMusic::playEntry()
{
    // With nothing selected the first entry is tried; when the selected path is still empty,
    // nothing changes.
    if (m_playlist.selected() < 0)
        m_playlist.select(0);
    const QString path = m_playlist.selectedPath();
    if (path.isEmpty())
        return;
    // The previous track is closed first, and the path and track number are recorded even when the
    // new file turns out unplayable.
    m_player.close();
    m_lastPlayed = path;
    m_settings.set(keys::BackgroundTrackNumber, m_playlist.selected());
    // A file that cannot be decoded, or holds nothing to hear, leaves the playlist
    // stopped: counting it as playing would hold up the end of the text for ever.
    if (!isMusicFile(path) || !m_player.open(path) || m_player.lengthMs() <= 0) {
        stop();
        return;
    }
    applyChannels();
    // The slider counts 100 ms steps: a 185000 ms track gives a maximum of 1850, capped at the int
    // maximum.
    m_progressMaximum = int(std::min<qint64>(m_player.lengthMs() / 100, std::numeric_limits<int>::max()));
    m_player.playFrom(-1);
    m_active = true;
    m_progressTimer->start(ProgressIntervalMs);
    // Shows the position at once rather than after the first timer tick.
    showProgress();
    setShowsPause(true);
}

void BackgroundMusic::stop()
{
    setShowsPause(false);
    m_player.close();
    m_active = false;
    m_progressTimer->stop();
    m_progressPosition = 0;
    emit progressChanged();
}

void BackgroundMusic::showProgress()
{
    const qint64 position = m_player.positionMs();
    m_progressPosition = position > 0 ? int(std::min<qint64>(position / 100, std::numeric_limits<int>::max())) : 0;
    emit progressChanged();
}

void BackgroundMusic::trackEnded()
{
    // An end the player reported before it was closed or sent elsewhere is stale.
    if (!m_active || m_player.state() != MusicPlayer::State::Stopped)
        return;
    // The slider is refreshed first, so it shows the end before a next track resets it.
    showProgress();
    if (m_endHeld) {
        emit heldTrackOver();
        return;
    }
    // RepeatOne restarts the same entry, RepeatList moves on with wrap-around, and any other mode
    // stops.
    switch (m_playMode) {
    case RepeatOne:
        playEntry();
        break;
    case RepeatList:
        next();
        break;
    default:
        stop();
        break;
    }
}

void BackgroundMusic::pause()
{
    // Pausing goes through togglePause, so it is only called when the player plays:
    // pressPlayButton and pauseWithReading both check for Playing.
    m_player.togglePause();
    setShowsPause(false);
}

void BackgroundMusic::resume()
{
    // Resuming plays again from the current position instead of toggling.
    m_player.playFrom(m_player.positionMs());
    setShowsPause(true);
}

void BackgroundMusic::pressPlayButton()
{
    const MusicPlayer::State state = m_player.state();
    const bool otherEntryShown = m_playlist.selectedPath() != m_lastPlayed;
    // A position of -1 is read as nothing open; then, or when another entry is shown and nothing
    // plays, the shown entry starts from its beginning. Otherwise the button pauses or resumes the
    // open track.
    if (m_player.positionMs() == -1 || (otherEntryShown && state != MusicPlayer::State::Playing))
        playEntry();
    else if (state == MusicPlayer::State::Playing)
        pause();
    else if (state == MusicPlayer::State::Paused)
        resume();
}

void BackgroundMusic::next()
{
    const int count = m_playlist.size();
    // With 3 entries and entry 2 selected, the next is (2+1)%3 = 0; with a single entry the same
    // track restarts.
    if (count > 1)
        m_playlist.select((m_playlist.selected() + 1) % count);
    playEntry();
}

void BackgroundMusic::previous()
{
    const int count = m_playlist.size();
    // From entry 0 the previous one is count-1, e.g. entry 2 of 3.
    if (count > 1)
        m_playlist.select(m_playlist.selected() > 0 ? m_playlist.selected() - 1 : count - 1);
    playEntry();
}

void BackgroundMusic::seek(int sliderPosition)
{
    if (m_player.state() == MusicPlayer::State::Playing)
        m_player.playFrom(qint64(std::max(sliderPosition, 0)) * 100);
}

void BackgroundMusic::applyChannels()
{
    // playEntry calls this again for each newly opened track, so the volumes set while nothing
    // plays are used for the next track.
    m_player.setVolume(m_left, m_right);
}

void BackgroundMusic::setLeftChannel(int volume)
{
    m_left = channelVolume(volume);
    m_settings.set(keys::MusicLeftChannel, m_left);
    if (m_leftEqualsRight) {
        // The follower is written too, so that unticking the box later starts from the
        // volume the slider shows.
        m_right = m_left;
        m_settings.set(keys::MusicRightChannel, m_right);
    }
    applyChannels();
    emit channelsChanged();
}

void BackgroundMusic::setRightChannel(int volume)
{
    m_right = channelVolume(volume);
    m_settings.set(keys::MusicRightChannel, m_right);
    if (m_leftEqualsRight) {
        m_left = m_right;
        m_settings.set(keys::MusicLeftChannel, m_left);
    }
    applyChannels();
    emit channelsChanged();
}

void BackgroundMusic::setLeftEqualsRight(bool equal)
{
    m_leftEqualsRight = equal;
    m_settings.set(keys::LeftEqualsRight, equal);
    // setRightChannel stores both channels, applies them and emits channelsChanged, so this path
    // returns without emitting again.
    if (equal && m_right != m_left) {
        // Ticked, the box holds at once: the right channel takes the left one's volume.
        setRightChannel(m_left);
        return;
    }
    emit channelsChanged();
}

void BackgroundMusic::choosePlayMode(int mode)
{
    // Modes out of range are ignored, with no settings write and no signal.
    if (mode < NoMusic || mode > RepeatList)
        return;
    m_playMode = mode;
    m_settings.set(keys::BackgroundMusicRecord, mode);
    emit playModeChanged();
    // NoMusic stops at once; another mode starts the shown entry only while reading is in progress
    // and nothing plays.
    if (mode == NoMusic)
        stop();
    else if (m_reading && m_player.state() != MusicPlayer::State::Playing)
        playEntry();
}

QString BackgroundMusic::add(const QStringList &paths)
{
    // Only the first path's folder is remembered, e.g. /music/a.mp3 stores /music, even when the
    // playlist refuses that path.
    if (!paths.isEmpty())
        m_settings.set(keys::BackgroundFolder, QFileInfo(paths.first()).path());
    return m_playlist.add(paths);
}

QString BackgroundMusic::addFolder() const
{
    return m_settings.get(keys::BackgroundFolder);
}

void BackgroundMusic::readingStarted()
{
    // With music off, starting to read also stops a track the user started by hand.
    if (m_playMode == NoMusic) {
        stop();
        return;
    }
    // What the player has open keeps playing when it is the entry shown, or plays now.
    const bool keep = m_player.positionMs() != -1
                      && (m_playlist.selectedPath() == m_lastPlayed
                          || m_player.state() == MusicPlayer::State::Playing);
    if (!keep)
        playEntry();
}

void BackgroundMusic::pauseWithReading()
{
    // Only a playing track is paused, so a track the user already paused is not toggled back on.
    if (m_player.state() == MusicPlayer::State::Playing)
        pause();
}

void BackgroundMusic::resumeWithReading()
{
    // Only a paused track is resumed; a stopped playlist stays stopped.
    if (m_player.state() == MusicPlayer::State::Paused)
        resume();
}

} // namespace vellora
