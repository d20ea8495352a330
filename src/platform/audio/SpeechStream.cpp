#include "platform/audio/SpeechStream.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace vellora {

static_assert(AudioSource::SampleRate == 2 * SpeechStream::SourceRate, "speech is upsampled by two");
static_assert(std::atomic<float>::is_always_lock_free && std::atomic<qint64>::is_always_lock_free
                  && std::atomic<quint64>::is_always_lock_free,
              "the audio thread must not wait on a lock");

namespace {
constexpr qint64 NsPerSecond = 1'000'000'000;

// Where on the stream's timeline frame lies in a buffer that begins at startNs.
qint64 timeOfFrame(qint64 startNs, int frame)
{
    return startNs + qint64(frame) * NsPerSecond / AudioSource::SampleRate;
}
} // namespace

qint64 SpeechStream::nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

SpeechStream::Segment::~Segment()
{
    // Freed one by one: a long list would overflow the stack if each freed the next.
    for (Chunk *c = chunks.next.load(); c;) {
        Chunk *following = c->next.load();
        delete c;
        c = following;
    }
    for (WordMark *w = words.next.load(); w;) {
        WordMark *following = w->next.load();
        delete w;
        w = following;
    }
}

SpeechStream::SpeechStream()
{
    m_origin.finished = true;
    m_origin.closed = true;
}

SpeechStream::~SpeechStream() = default;

quint64 SpeechStream::openSegment(qint64 startAtNs)
{
    return open(startAtNs, -1);
}

quint64 SpeechStream::openSegmentAfterPrevious(qint64 gapNs)
{
    return open(0, std::max<qint64>(gapNs, 0));
}

quint64 SpeechStream::open(qint64 startAtNs, qint64 gapNs)
{
    releasePlayed();
    std::lock_guard lock(m_feed);
    m_segments.push_back(std::make_unique<Segment>(m_nextId++, startAtNs, gapNs));
    Segment *segment = m_segments.back().get();
    m_last->next.store(segment, std::memory_order_release);
    m_last = segment;
    return segment->id;
}

SpeechStream::Segment *SpeechStream::findLocked(quint64 id) const
{
    if (id < m_firstLive.load())
        return nullptr;
    // The synthesizer works on the newest segments: look from the back.
    for (auto it = m_segments.rbegin(); it != m_segments.rend(); ++it)
        if ((*it)->id == id)
            return it->get();
    return nullptr;
}

bool SpeechStream::linkLocked(quint64 segment, Chunk *chunk)
{
    Segment *target = findLocked(segment);
    if (!target)
        return false;
    target->lastChunk->next.store(chunk, std::memory_order_release);
    target->lastChunk = chunk;
    // After the link: whoever sees the new total finds the chunk.
    target->total.fetch_add(chunk->count, std::memory_order_release);
    return true;
}

bool SpeechStream::append(quint64 segment, const qint16 *samples, int count)
{
    if (count <= 0)
        return isLive(segment);
    auto chunk = std::make_unique<Chunk>(); // allocated outside the lock
    chunk->count = count;
    chunk->samples.assign(samples, samples + count);
    std::lock_guard lock(m_feed);
    if (!linkLocked(segment, chunk.get()))
        return false;
    chunk.release(); // the segment owns it now
    return true;
}

bool SpeechStream::appendSilence(quint64 segment, qint64 count)
{
    if (count <= 0)
        return isLive(segment);
    auto chunk = std::make_unique<Chunk>();
    chunk->count = count;
    std::lock_guard lock(m_feed);
    if (!linkLocked(segment, chunk.get()))
        return false;
    chunk.release();
    return true;
}

bool SpeechStream::addWord(quint64 segment, int textPosition, int length, qint64 sample)
{
    auto word = std::make_unique<WordMark>();
    word->textPosition = textPosition;
    word->length = length;
    word->sample = sample;
    std::lock_guard lock(m_feed);
    Segment *target = findLocked(segment);
    if (!target)
        return false;
    target->lastWord->next.store(word.get(), std::memory_order_release);
    target->lastWord = word.release();
    return true;
}

void SpeechStream::close(quint64 segment)
{
    std::lock_guard lock(m_feed);
    if (Segment *target = findLocked(segment))
        target->closed.store(true, std::memory_order_release);
}

bool SpeechStream::isLive(quint64 segment) const
{
    std::lock_guard lock(m_feed);
    return findLocked(segment) != nullptr;
}

void SpeechStream::flush()
{
    // The audio thread skips flushed segments from its next buffer on; they are
    // freed once it has passed them.
    std::lock_guard lock(m_feed);
    m_firstLive = m_nextId;
}

void SpeechStream::setPaused(bool paused)
{
    m_paused = paused;
}

bool SpeechStream::isPaused() const
{
    return m_paused;
}

void SpeechStream::setGain(float gain)
{
    m_gain = gain;
}

int SpeechStream::pendingSegments() const
{
    std::lock_guard lock(m_feed);
    const quint64 firstLive = m_firstLive.load();
    return int(std::count_if(m_segments.begin(), m_segments.end(),
                             [firstLive](const auto &s) { return s->id >= firstLive && !s->finished.load(); }));
}

bool SpeechStream::hasSound() const
{
    return !m_paused && pendingSegments() > 0;
}

bool SpeechStream::takeEvent(SpeechStreamEvent &event)
{
    while (m_events.pop(event))
        if (event.segment >= m_firstLive.load())
            return true;
    return false;
}

void SpeechStream::releasePlayed()
{
    std::vector<std::unique_ptr<Segment>> passed; // freed after the lock is given back
    std::lock_guard lock(m_feed);
    const quint64 audioAt = m_audioAt.load(std::memory_order_acquire);
    while (!m_segments.empty() && m_segments.front()->id < audioAt) {
        passed.push_back(std::move(m_segments.front()));
        m_segments.pop_front();
    }
}

bool SpeechStream::recordWords(Segment &segment, qint64 upToSample, bool &recorded)
{
    while (WordMark *word = segment.word->next.load(std::memory_order_acquire)) {
        if (word->sample > upToSample)
            break;
        if (!m_events.push({SpeechStreamEvent::Word, segment.id, word->textPosition, word->length, word->sample, 0}))
            return false;
        recorded = true;
        segment.word = word;
    }
    return true;
}

// Plays segment into out from frame on; true when it has finished, false when
// the buffer is full, it is not due yet, samples are still to come or the ring
// has no room.
bool SpeechStream::mixSegment(Segment &segment, float *out, int frames, int &frame, qint64 nowNs, bool &recorded)
{
    if (!segment.started) {
        const bool closed = segment.closed.load(std::memory_order_acquire);
        const qint64 total = segment.total.load(std::memory_order_acquire);
        if (!closed && total < StartLeadSamples)
            return false; // too little synthesized to play on without a hole
        int startFrame = frame;
        // Timed from the end the listener heard, whenever this one was given.
        const qint64 startAtNs = segment.gapNs >= 0 ? m_lastEndNs + segment.gapNs : segment.startAtNs;
        if (startAtNs > 0) {
            const qint64 ahead = startAtNs - nowNs;
            if (ahead >= timeOfFrame(0, frames))
                return false; // in a later buffer
            if (ahead > 0) {
                qint64 due = (ahead * SampleRate + NsPerSecond / 2) / NsPerSecond;
                due += due & 1; // on a whole source sample: two frames each
                if (due >= frames)
                    return false; // in a later buffer
                startFrame = std::max(frame, int(due));
            }
        }
        if (total > 0 && startFrame + 1 >= frames)
            return false; // no room left in this buffer
        if (!m_events.push({SpeechStreamEvent::Started, segment.id, 0, 0, 0, timeOfFrame(nowNs, startFrame)}))
            return false;
        recorded = true;
        segment.started = true;
        if (startFrame > frame)
            m_previous = 0.0f; // it begins after silence
        frame = startFrame;
    }
    // Two output frames per input sample; the first is interpolated.
    const float scale = m_gain.load(std::memory_order_relaxed) / 32768.0f;
    for (;;) {
        while (frame + 1 < frames) {
            Chunk *chunk = segment.chunk;
            if (segment.offset == chunk->count) {
                Chunk *next = chunk->next.load(std::memory_order_acquire);
                if (!next)
                    break; // the synthesizer has not got this far yet
                segment.chunk = next;
                segment.offset = 0;
                continue;
            }
            if (!recordWords(segment, segment.played, recorded))
                return false;
            const float sample = chunk->samples.empty() ? 0.0f : chunk->samples[size_t(segment.offset)] * scale;
            ++segment.offset;
            ++segment.played;
            const float middle = (m_previous + sample) * 0.5f;
            out[2 * frame] += middle;
            out[2 * frame + 1] += middle;
            out[2 * frame + 2] += sample;
            out[2 * frame + 3] += sample;
            m_previous = sample;
            frame += 2;
        }
        // Everything appended before the close is counted in the total read after it.
        const bool closed = segment.closed.load(std::memory_order_acquire);
        if (segment.played < segment.total.load(std::memory_order_acquire)) {
            if (frame + 1 >= frames)
                return false; // the buffer is full
            continue;         // more has just arrived
        }
        if (!closed) {
            // Waiting for the synthesizer: the rest of this buffer is a hole.
            m_starvedFrames.fetch_add(frames - frame, std::memory_order_relaxed);
            return false;
        }
        break;
    }
    // Words placed at the very end come before the end itself.
    if (!recordWords(segment, std::numeric_limits<qint64>::max(), recorded))
        return false;
    const qint64 endNs = timeOfFrame(nowNs, frame);
    if (!m_events.push({SpeechStreamEvent::Finished, segment.id, 0, 0, 0, endNs}))
        return false;
    recorded = true;
    m_lastEndNs = endNs;
    segment.finished.store(true, std::memory_order_release);
    return true;
}

void SpeechStream::mixAt(float *out, int frames, qint64 nowNs)
{
    if (m_paused.load(std::memory_order_relaxed))
        return;
    const quint64 firstLive = m_firstLive.load(std::memory_order_acquire);
    bool recorded = false;
    bool waiting = false;
    int frame = 0;
    Segment *segment = m_cursor;
    for (;;) {
        const bool playable = segment->id >= firstLive && !segment->finished.load(std::memory_order_relaxed);
        // An empty segment behind a finished one is reached at once.
        if (playable && !mixSegment(*segment, out, frames, frame, nowNs, recorded)) {
            waiting = true;
            break;
        }
        Segment *next = segment->next.load(std::memory_order_acquire);
        if (!next)
            break;
        segment = next;
        m_cursor = segment;
        m_audioAt.store(segment->id, std::memory_order_release); // the ones before may go
    }
    if (!waiting)
        m_previous = 0.0f;
    if (recorded)
        m_wakeup.signal();
}

} // namespace vellora
