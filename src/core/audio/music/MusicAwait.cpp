/*
 * Turns the two await options and what is still playing into one end-of-text action; with neither
 * option on, every flag stays false.
 */
#include "core/audio/music/MusicAwait.h"

namespace vellora {

EndOfTextAction decideEndOfText(bool insertedMusic, bool playlistMusic, bool markerPlaying, bool playlistPlaying)
{
    EndOfTextAction action;
    if (insertedMusic && !playlistMusic) {
        if (markerPlaying) {
            action.wait = true;
            // Only the marker's music is awaited, so a playing playlist is stopped rather than
            // waited for, and the message shows only when no playlist was playing.
            action.stopPlaylist = playlistPlaying;
            action.showMessage = !playlistPlaying;
        }
    } else if (!insertedMusic && playlistMusic) {
        action.closeMarkerMusic = markerPlaying;
        if (playlistPlaying) {
            action.wait = true;
            action.showMessage = !markerPlaying;
        }
    } else if (insertedMusic && playlistMusic) {
        action.wait = markerPlaying || playlistPlaying;
        action.showMessage = action.wait;
    }
    return action;
}

} // namespace vellora
