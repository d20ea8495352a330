#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/audio/SpscRing.h"
#include "platform/audio/WakeupFd.h"

#include <QtGlobal>
#include <atomic>
#include <deque>
#include <mutex>
#include <vector>

namespace vellora {

// Something that happened to a segment while it was being played.
struct SpeechStreamEvent {
    enum Kind : quint8 { Started, Word, Finished };
    Kind kind = Started;
    quint64 segment = 0;
    int textPosition = 0; // Word: as given to addWord
    int length = 0;
    qint64 sample = 0;
};

// The sound of one speech engine: a queue of utterances (segments) of 22,050 Hz
// mono samples. A segment is opened when it is spoken, filled while it is being
// synthesized and closed at the end. It starts when its first sample is played
// (at once for an empty segment), reaches each word when the word's first sample
// is played, and finishes when its last sample has been played. pause() holds
// everything, flush() drops everything.
//
// The audio thread only records what happened into a fixed ring and signals an
// eventfd; it neither allocates, nor frees, nor calls anyone. The one thread that
// consumes the events (the engine's) watches eventFd(), takes the events and
// releases the samples of played segments. Should that thread fall a ring behind,
// playing waits rather than losing an event.
class SpeechStream final : public AudioSource {
public:
    static constexpr int SourceRate = 22050;
    static constexpr std::size_t EventCapacity = 256;

    SpeechStream() = default;
    ~SpeechStream() override = default;

    // --- feeding; any thread but the audio thread ---
    quint64 openSegment();
    // Adds samples to an open segment; false when the segment was flushed.
    bool append(quint64 segment, const qint16 *samples, int count);
    // A word whose first sample is sample, counted from the segment's first one.
    bool addWord(quint64 segment, int textPosition, int length, qint64 sample);
    void close(quint64 segment);
    bool isLive(quint64 segment) const;

    // No event of a flushed segment is taken afterwards, even one already recorded.
    void flush();
    void setPaused(bool paused);
    bool isPaused() const;
    // Volume applied while playing: 1 is as synthesized.
    void setGain(float gain);
    // Segments not yet finished playing.
    int pendingSegments() const;

    // --- the events; on the one consuming thread ---
    // Readable while events may be waiting.
    int eventFd() const { return m_wakeup.fd(); }
    // Call before taking the events that woke you.
    void clearWakeup() { m_wakeup.clear(); }
    bool takeEvent(SpeechStreamEvent &event);
    // Frees the samples of finished segments here rather than on the audio thread.
    void releasePlayed();

    void mixInto(float *out, int frames) override;
    // Unpaused with a segment still to be played.
    bool hasSound() const override;

private:
    struct WordMark {
        int textPosition;
        int length;
        qint64 sample;
    };
    struct Segment {
        quint64 id = 0;
        std::vector<std::vector<qint16>> chunks; // as appended, so appending never moves samples
        std::vector<WordMark> words;
        qint64 total = 0;  // samples appended
        qint64 played = 0; // samples played
        std::size_t chunk = 0;
        std::size_t offset = 0; // in chunks[chunk]
        std::size_t nextWord = 0;
        bool open = true;
        bool started = false;
        bool finished = false; // played out; released later by the consuming thread
    };

    Segment *findLocked(quint64 id);
    bool mixSegmentLocked(Segment &segment, float *out, int frames, int &frame, bool &recorded);
    bool recordWordsLocked(Segment &segment, qint64 upToSample, bool &recorded);

    mutable std::mutex m_mutex;
    std::deque<Segment> m_segments;
    quint64 m_nextId = 1;
    std::atomic<quint64> m_firstLive{1}; // segments below were flushed
    bool m_paused = false;
    float m_gain = 1.0f;
    float m_previous = 0.0f; // last sample played, for interpolation

    SpscRing<SpeechStreamEvent, EventCapacity> m_events;
    WakeupFd m_wakeup;
};

} // namespace vellora
