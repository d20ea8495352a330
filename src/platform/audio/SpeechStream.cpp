#include "platform/audio/SpeechStream.h"

#include <algorithm>

namespace vellora {

static_assert(AudioSource::SampleRate == 2 * SpeechStream::SourceRate, "speech is upsampled by two");

quint64 SpeechStream::openSegment(Callback onStart, Callback onEnd)
{
    std::lock_guard lock(m_mutex);
    Segment segment;
    segment.id = m_nextId++;
    segment.onStart = std::move(onStart);
    segment.onEnd = std::move(onEnd);
    m_segments.push_back(std::move(segment));
    return m_segments.back().id;
}

SpeechStream::Segment *SpeechStream::findLocked(quint64 id)
{
    for (Segment &segment : m_segments)
        if (segment.id == id)
            return &segment;
    return nullptr;
}

bool SpeechStream::append(quint64 segment, const qint16 *samples, int count)
{
    std::lock_guard lock(m_mutex);
    Segment *target = findLocked(segment);
    if (!target)
        return false;
    target->samples.insert(target->samples.end(), samples, samples + count);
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
    std::lock_guard lock(m_mutex);
    m_segments.clear();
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
    return int(m_segments.size());
}

void SpeechStream::mixInto(float *out, int frames)
{
    std::vector<Callback> fired;
    {
        std::lock_guard lock(m_mutex);
        if (m_paused)
            return;
        int frame = 0;
        while (!m_segments.empty()) {
            Segment &segment = m_segments.front();
            const bool hasSamples = segment.position < segment.samples.size();
            const bool finishedEmpty = !segment.open && segment.samples.empty();
            if (!segment.started && ((hasSamples && frame + 1 < frames) || finishedEmpty)) {
                segment.started = true;
                if (segment.onStart)
                    fired.push_back(std::move(segment.onStart));
            }
            // Two output frames per input sample; the first is interpolated.
            while (frame + 1 < frames && segment.position < segment.samples.size()) {
                const float sample = segment.samples[segment.position++] * (m_gain / 32768.0f);
                const float middle = (m_previous + sample) * 0.5f;
                out[2 * frame] += middle;
                out[2 * frame + 1] += middle;
                out[2 * frame + 2] += sample;
                out[2 * frame + 3] += sample;
                m_previous = sample;
                frame += 2;
            }
            if (!segment.started || segment.position < segment.samples.size() || segment.open)
                break; // waiting for room in the next buffer, or for the synthesizer
            if (segment.onEnd)
                fired.push_back(std::move(segment.onEnd));
            m_segments.pop_front(); // an empty segment behind it is reached at once
        }
        if (m_segments.empty())
            m_previous = 0.0f;
    }
    for (const Callback &callback : fired)
        callback();
}

} // namespace vellora
