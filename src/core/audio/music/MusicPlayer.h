#pragma once

#include <QObject>
#include <QString>

namespace vellora {

// One player of music files: the marker's, the background playlist's or the preview's.
// Times are milliseconds from the start of the file. All calls and the signal belong
// to the thread that owns the player (the user-interface thread).
//
// Where playing stops is the player's own business: it stops on the sample at end()
// and says so with reachedEnd(), so nobody polls its position to find the end.
class MusicPlayer : public QObject {
    Q_OBJECT
public:
    enum class State { Empty = 0, Playing = 1, Stopped = 2, Paused = 3 };

    using QObject::QObject;

    // Closes whatever is open, then opens the file; false leaves the player empty. The
    // end is the file's end until setEnd() says otherwise.
    virtual bool open(const QString &path) = 0;
    // Stops and closes: the player is empty afterwards.
    virtual void close() = 0;
    virtual State state() const = 0;
    // Length of the open file; 0 when empty.
    virtual qint64 lengthMs() const = 0;
    // The position being heard; -1 when nothing is open.
    virtual qint64 positionMs() const = 0;
    // Where playing stops (and reachedEnd() is sent); values past the file's end mean the
    // file's end. Kept until the next open().
    virtual void setEnd(qint64 ms) = 0;
    virtual qint64 end() const = 0;
    // Plays from ms; -1 plays from the current position. From at or past end() the
    // player stops at once and reachedEnd() follows (never inside this call).
    virtual void playFrom(qint64 ms) = 0;
    // Pauses when playing, resumes when paused; nothing otherwise.
    virtual void togglePause() = 0;
    // Each channel 0..100; a value outside leaves that channel as it is.
    virtual void setVolume(int left, int right) = 0;

signals:
    // Playing came to end(): the player is stopped there (state Stopped, position end()).
    void reachedEnd();
};

// No sound output: nothing opens.
class NullMusicPlayer final : public MusicPlayer {
public:
    using MusicPlayer::MusicPlayer;
    bool open(const QString &) override { return false; }
    void close() override {}
    State state() const override { return State::Empty; }
    qint64 lengthMs() const override { return 0; }
    qint64 positionMs() const override { return -1; }
    void setEnd(qint64) override {}
    qint64 end() const override { return 0; }
    void playFrom(qint64) override {}
    void togglePause() override {}
    void setVolume(int, int) override {}
};

} // namespace vellora
