#pragma once

#include "core/audio/music/MusicPlayer.h"
#include "platform/music/MusicFeeder.h"

#include <memory>

class QSocketNotifier;

namespace vellora {

class AudioMixer;
class MusicSource;

// A music player on the program's mixer: its sound is one source beside the voices,
// with a gain per channel (the volume / 100: linear in amplitude), decoded ahead on a
// thread of its own. Positions count the frames really mixed, so the position is the
// one being heard, and playing stops on the exact frame of end(); the end is told by
// the audio thread itself (through an eventfd), never found by polling.
//
// A freshly opened file plays at full volume on both channels, as a newly opened
// media device does. Files are only ever opened to be decoded.
class MixerMusicPlayer final : public MusicPlayer {
    Q_OBJECT
public:
    using Decoding = MusicFeeder::Mode;

    // ByHand: nothing is decoded until decodeAhead() is called; for tests and
    // benchmarks that pull the mixer themselves.
    explicit MixerMusicPlayer(AudioMixer &mixer, Decoding decoding = Decoding::OwnThread, QObject *parent = nullptr);
    ~MixerMusicPlayer() override;

    bool open(const QString &path) override;
    void close() override;
    State state() const override { return m_state; }
    qint64 lengthMs() const override;
    qint64 positionMs() const override;
    void setEnd(qint64 ms) override;
    qint64 end() const override;
    void playFrom(qint64 ms) override;
    void togglePause() override;
    void setVolume(int left, int right) override;

    // Decodes ahead now, as the decoding thread does by itself.
    void decodeAhead();
    // Frames of the file decoded since open(): what a seek skips is not decoded.
    qint64 fileFramesDecoded() const;
    // Why the last open() failed.
    QString errorString() const { return m_error; }

private:
    qint64 positionFrame() const;
    qint64 endFrame() const;
    // Starts a generation that plays from frame.
    void startAt(qint64 frame);
    // Stopped on the end frame, as the end of playing leaves it.
    void settleAtEnd();
    void deliverEnd();

    AudioMixer &m_mixer;
    std::shared_ptr<MusicSource> m_source;
    std::unique_ptr<MusicFeeder> m_feeder;
    QSocketNotifier *m_endNotifier;

    State m_state = State::Empty;
    qint64 m_lengthMs = 0;
    qint64 m_lengthFrames = 0;
    qint64 m_endMs = 0;
    int m_leftVolume = 100;
    int m_rightVolume = 100;
    // Each play, seek, stop and open starts a generation; the audio thread's position
    // and end count only for the current one.
    quint64 m_generation = 0;
    // Where the current generation begins: the position until the audio thread mixes it.
    qint64 m_startFrame = 0;
    // Stopped at the end: the position is end() as it was then.
    qint64 m_stoppedAtMs = -1;
    QString m_error;
};

} // namespace vellora
