#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/audio/SpscRing.h"
#include "platform/audio/WakeupFd.h"

#include <QtGlobal>
#include <atomic>
#include <deque>
#include <memory>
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
    // Started: when the first sample plays; Finished: when the last one has played;
    // on the stream's timeline (see mixAt).
    qint64 timeNs = 0;
};

// The sound of one speech engine: a queue of utterances (segments) of 22,050 Hz
// mono samples. A segment is opened when it is spoken, filled while it is being
// synthesized and closed at the end. It starts when its first sample is played
// (at once for an empty segment), reaches each word when the word's first sample
// is played, and finishes when its last sample has been played. pause() holds
// everything, flush() drops everything.
//
// A segment starts only with a lead of synthesized sound (StartLeadSamples) or
// once it is complete, so a synthesis thread that is held up for a moment does
// not leave holes in the sound; and not before the time it was opened for, which
// it meets on the exact sample rather than at the next device buffer. Silence is
// kept as a length and costs no memory.
//
// The audio thread takes no lock and neither allocates, nor frees, nor calls
// anyone: the feeding side links finished chunks of samples into lists that the
// audio thread only reads, and it records what happened into a fixed ring and
// signals an eventfd. The one thread that consumes the events (the engine's)
// watches eventFd(), takes the events and frees the segments the audio thread has
// left behind. Should that thread fall a ring behind, playing waits rather than
// losing an event.
class SpeechStream final : public AudioSource {
public:
    static constexpr int SourceRate = 22050;
    static constexpr std::size_t EventCapacity = 256;
    // 300 ms: synthesis runs a few hundred times faster than real time, so the
    // rest follows long before it is needed even on a busy machine.
    static constexpr qint64 StartLeadSamples = SourceRate * 3 / 10;

    // The stream's timeline: the steady clock, in nanoseconds.
    static qint64 nowNs();

    SpeechStream();
    ~SpeechStream() override;
    SpeechStream(const SpeechStream &) = delete;
    SpeechStream &operator=(const SpeechStream &) = delete;

    // --- feeding; any thread but the audio thread ---
    // A segment that plays after the ones before it, and not before startAtNs on the
    // stream's timeline (0: as soon as it can).
    quint64 openSegment(qint64 startAtNs = 0);
    // A segment that starts gapNs after the last sample of the segment played before
    // it, on the exact sample when it is ready by then, else as soon as it can.
    quint64 openSegmentAfterPrevious(qint64 gapNs);
    // Adds samples to an open segment; false when the segment was flushed.
    bool append(quint64 segment, const qint16 *samples, int count);
    // Adds count samples of silence, without storing them.
    bool appendSilence(quint64 segment, qint64 count);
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
    // Frames played as silence inside a segment because its sound had not been
    // synthesized yet: holes the listener heard. For diagnostics.
    qint64 starvedFrames() const { return m_starvedFrames.load(std::memory_order_relaxed); }

    // --- the events; on the one consuming thread ---
    // Readable while events may be waiting.
    int eventFd() const { return m_wakeup.fd(); }
    // Call before taking the events that woke you.
    void clearWakeup() { m_wakeup.clear(); }
    bool takeEvent(SpeechStreamEvent &event);
    // Frees the segments the audio thread is done with, here rather than there.
    void releasePlayed();

    // --- the audio thread ---
    void mixInto(float *out, int frames) override { mixAt(out, frames, nowNs()); }
    // As mixInto, for a buffer whose first frame belongs to time nowNs on the
    // stream's timeline; frame f is nowNs + f / SampleRate seconds.
    void mixAt(float *out, int frames, qint64 nowNs);
    // Unpaused with a segment still to be played.
    bool hasSound() const override;

private:
    // Samples as appended; without samples, a silent run of count.
    struct Chunk {
        std::atomic<Chunk *> next{nullptr};
        qint64 count = 0;
        std::vector<qint16> samples;
    };
    struct WordMark {
        std::atomic<WordMark *> next{nullptr};
        int textPosition = 0;
        int length = 0;
        qint64 sample = 0;
    };
    // Lists that the feeding side links at their ends and the audio thread walks.
    struct Segment {
        Segment(quint64 segmentId, qint64 startAt, qint64 gap) : id(segmentId), startAtNs(startAt), gapNs(gap) {}
        ~Segment();
        Segment(const Segment &) = delete;
        Segment &operator=(const Segment &) = delete;

        const quint64 id;
        const qint64 startAtNs;
        const qint64 gapNs; // after the previous segment's end; negative: startAtNs holds
        Chunk chunks;     // the first, empty, heads the list
        WordMark words;   // likewise
        std::atomic<qint64> total{0}; // samples appended
        std::atomic<bool> closed{false};
        std::atomic<bool> finished{false}; // played out; written by the audio thread
        std::atomic<Segment *> next{nullptr};

        // Feeding side only (under the feeding lock).
        Chunk *lastChunk = &chunks;
        WordMark *lastWord = &words;

        // Audio thread only.
        Chunk *chunk = &chunks;
        qint64 offset = 0; // in chunk
        WordMark *word = &words; // last word recorded
        qint64 played = 0;
        bool started = false;
    };

    quint64 open(qint64 startAtNs, qint64 gapNs);
    Segment *findLocked(quint64 id) const;
    bool linkLocked(quint64 segment, Chunk *chunk);
    bool mixSegment(Segment &segment, float *out, int frames, int &frame, qint64 nowNs, bool &recorded);
    bool recordWords(Segment &segment, qint64 upToSample, bool &recorded);

    // The feeding side's lock; never taken by the audio thread.
    mutable std::mutex m_feed;
    std::deque<std::unique_ptr<Segment>> m_segments; // owns the segments of the list, oldest first
    Segment m_origin{0, 0, -1}; // before every segment, so the list is never empty
    Segment *m_last = &m_origin;
    quint64 m_nextId = 1;

    std::atomic<quint64> m_firstLive{1}; // segments below were flushed
    std::atomic<quint64> m_audioAt{0};   // the audio thread is done with segments below
    std::atomic<bool> m_paused{false};
    std::atomic<float> m_gain{1.0f};
    std::atomic<qint64> m_starvedFrames{0};

    // Audio thread only.
    Segment *m_cursor = &m_origin;
    float m_previous = 0.0f; // last sample played, for interpolation
    qint64 m_lastEndNs = 0;  // when the last segment played had played its last sample

    SpscRing<SpeechStreamEvent, EventCapacity> m_events;
    WakeupFd m_wakeup;
};

} // namespace vellora
