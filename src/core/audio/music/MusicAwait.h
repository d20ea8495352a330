#pragma once

namespace vellora {

// What happens when the text ends while an await option is on. insertedMusic is the
// option to finish inserted background music ("播放完插入背景音乐啊"), playlistMusic the
// one to finish the playlist's track ("播放完音乐啊"); markerPlaying and playlistPlaying
// say whose music is still going.
struct EndOfTextAction {
    bool wait = false;           // reading holds its end until the music is over
    bool showMessage = false;    // the waiting message goes to the status line
    bool stopPlaylist = false;   // the playlist is not waited for: it stops now
    bool closeMarkerMusic = false; // the marker's music is not waited for: it closes now

    bool operator==(const EndOfTextAction &) const = default;
};

EndOfTextAction decideEndOfText(bool insertedMusic, bool playlistMusic, bool markerPlaying, bool playlistPlaying);

} // namespace vellora
