#include "platform/audio/SpeechStream.h"

#include <algorithm>
#include <limits>

namespace vellora {

static_assert(AudioSource::SampleRate == 2 * SpeechStream::SourceRate, "speech is upsampled by two");

quint64 SpeechStream::openSegment()
{
    releasePlayed();
    std::lock_guard lock(m_mutex);
    Segment segment;
    segment.id = m_nextId++;
    m_segments.push_back(std::move(segment));
    return m_segments.back().id;
}

SpeechStream::Segment *SpeechStream::findLocked(quint64 id)
{
    // The synthesizer works on the newest segments: look from the back.
    for (auto it = m_segments.rbegin(); it != m_segments.rend(); ++it)
        if (it->id == id)
            return &*it;
    return nullptr;
}

bool SpeechStream::append(quint64 segment, const qint16 *samples, int count)
{
    if (count <= 0)
        return isLive(segment);
    std::vector<qint16> chunk(samples, samples + count); // allocated outside the lock
    std::lock_guard lock(m_mutex);
    Segment *target = findLocked(segment);
    if (!target)
        return false;
    target->chunks.push_back(std::move(chunk));
    target->total += count;
    return true;
}

bool SpeechStream::addWord(quint64 segment, int textPosition, int length, qint64 sample)
{
    std::lock_guard lock(m_mutex);
    Segment *target = findLocked(segment);
    if (!target)
        return false;
    target->words.push_back({textPosition, length, sample});
    return true;
}

void SpeechStream::close(quint64 segment)
{
    std::lock_guard lock(m_mutex);
    if (Segment *target = findLocked(segment))
        target->open = false;
}

bool SpeechStream::isLive(quint64 segment) const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_segments.begin(), m_segments.end(), [segment](const Segment &s) { return s.id == segment; });
}

void SpeechStream::flush()
{
    std::deque<Segment> dropped;
    {
        std::lock_guard lock(m_mutex);
        dropped.swap(m_segments);
        m_firstLive = m_nextId;
    }
}

void SpeechStream::setPaused(bool paused)
{
    std::lock_guard lock(m_mutex);
    m_paused = paused;
}

bool SpeechStream::isPaused() const
{
    std::lock_guard lock(m_mutex);
    return m_paused;
}

void SpeechStream::setGain(float gain)
{
    std::lock_guard lock(m_mutex);
    m_gain = gain;
}

int SpeechStream::pendingSegments() const
{
    std::lock_guard lock(m_mutex);
    return int(std::count_if(m_segments.begin(), m_segments.end(), [](const Segment &s) { return !s.finished; }));
}

bool SpeechStream::hasSound() const
{
    std::lock_guard lock(m_mutex);
    return !m_paused && std::any_of(m_segments.begin(), m_segments.end(), [](const Segment &s) { return !s.finished; });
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
    std::vector<Segment> played; // freed after the lock is given back
    std::lock_guard lock(m_mutex);
    while (!m_segments.empty() && m_segments.front().finished) {
        played.push_back(std::move(m_segments.front()));
        m_segments.pop_front();
    }
}

bool SpeechStream::recordWordsLocked(Segment &segment, qint64 upToSample, bool &recorded)
{
    while (segment.nextWord < segment.words.size() && segment.words[segment.nextWord].sample <= upToSample) {
        const WordMark &word = segment.words[segment.nextWord];
        if (!m_events.push({SpeechStreamEvent::Word, segment.id, word.textPosition, word.length, word.sample}))
            return false;
        recorded = true;
        ++segment.nextWord;
    }
    return true;
}

// Plays segment into out from frame on; true when it has finished, false when
// the buffer is full, samples are still to come or the ring has no room.
bool SpeechStream::mixSegmentLocked(Segment &segment, float *out, int frames, int &frame, bool &recorded)
{
    if (!segment.started) {
        const bool soundNow = segment.played < segment.total && frame + 1 < frames;
        const bool finishedEmpty = !segment.open && segment.total == 0;
        if (!soundNow && !finishedEmpty)
            return false;
        if (!m_events.push({SpeechStreamEvent::Started, segment.id}))
            return false;
        recorded = true;
        segment.started = true;
    }
    // Two output frames per input sample; the first is interpolated.
    const float scale = m_gain / 32768.0f;
    while (frame + 1 < frames && segment.played < segment.total) {
        if (!recordWordsLocked(segment, segment.played, recorded))
            return false;
        const std::vector<qint16> &chunk = segment.chunks[segment.chunk];
        const float sample = chunk[segment.offset] * scale;
        if (++segment.offset == chunk.size()) {
            ++segment.chunk;
            segment.offset = 0;
        }
        ++segment.played;
        const float middle = (m_previous + sample) * 0.5f;
        out[2 * frame] += middle;
        out[2 * frame + 1] += middle;
        out[2 * frame + 2] += sample;
        out[2 * frame + 3] += sample;
        m_previous = sample;
        frame += 2;
    }
    if (segment.played < segment.total || segment.open)
        return false; // waiting for room in the next buffer, or for the synthesizer
    // Words placed at the very end come before the end itself.
    if (!recordWordsLocked(segment, std::numeric_limits<qint64>::max(), recorded))
        return false;
    if (!m_events.push({SpeechStreamEvent::Finished, segment.id}))
        return false;
    recorded = true;
    segment.finished = true;
    return true;
}

void SpeechStream::mixInto(float *out, int frames)
{
    bool recorded = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_paused)
            return;
        int frame = 0;
        bool waiting = false;
        for (Segment &segment : m_segments) {
            if (segment.finished)
                continue;
            // An empty segment behind a finished one is reached at once.
            if (!mixSegmentLocked(segment, out, frames, frame, recorded)) {
                waiting = true;
                break;
            }
        }
        if (!waiting)
            m_previous = 0.0f;
    }
    if (recorded)
        m_wakeup.signal();
}

} // namespace vellora
