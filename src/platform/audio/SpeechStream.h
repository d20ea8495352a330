#pragma once

#include "platform/audio/AudioSource.h"

#include <QtGlobal>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

namespace vellora {

// The sound of one speech engine: a queue of utterances (segments) of 22,050 Hz
// mono samples. A segment is opened when it is spoken, filled while it is being
// synthesized and closed at the end; its start callback runs when its first
// sample is played, its end callback when its last sample has been played (at
// once for an empty segment). Callbacks run on the audio thread, outside the
// stream's lock. pause() holds everything, flush() drops everything.
class SpeechStream final : public AudioSource {
public:
    static constexpr int SourceRate = 22050;
    using Callback = std::function<void()>;

    quint64 openSegment(Callback onStart, Callback onEnd);
    // Adds samples to an open segment; false when the segment was flushed.
    bool append(quint64 segment, const qint16 *samples, int count);
    void close(quint64 segment);
    bool isLive(quint64 segment) const;

    void flush();
    void setPaused(bool paused);
    bool isPaused() const;
    // Volume applied while playing: 1 is as synthesized.
    void setGain(float gain);
    // Segments not yet finished playing.
    int pendingSegments() const;

    void mixInto(float *out, int frames) override;

private:
    struct Segment {
        quint64 id = 0;
        std::vector<qint16> samples;
        size_t position = 0;
        bool open = true;
        bool started = false;
        Callback onStart;
        Callback onEnd;
    };
    Segment *findLocked(quint64 id);

    mutable std::mutex m_mutex;
    std::deque<Segment> m_segments;
    quint64 m_nextId = 1;
    bool m_paused = false;
    float m_gain = 1.0f;
    float m_previous = 0.0f; // last sample played, for interpolation
};

} // namespace vellora
