/*
 * Mixes queued blocks of the current generation into the mixer's buffer on the audio thread, using
 * only atomics and the ring. The controlling thread sets the generation, the end and the gains
 * through stores. Results go back the same way: the position with its generation, the generation
 * that ended, and wakeups on two eventfds.
 */
#include "platform/music/MusicSource.h"

#include <algorithm>

namespace vellora {

static_assert(std::atomic<float>::is_always_lock_free && std::atomic<qint64>::is_always_lock_free
                  && std::atomic<quint64>::is_always_lock_free,
              "the audio thread must not wait on a lock");

void MusicSource::play(quint64 generation, qint64 endFrame)
{
    // The end before the generation: whoever sees the new generation sees its end.
    m_endFrame.store(endFrame, std::memory_order_release);
    m_generation.store(generation, std::memory_order_release);
    m_running.store(true, std::memory_order_release);
}

void MusicSource::setGains(float left, float right)
{
    m_leftGain.store(left, std::memory_order_relaxed);
    m_rightGain.store(right, std::memory_order_relaxed);
}

void MusicSource::reset()
{
    m_ring.clear();
    m_offset = 0;
}

qint64 MusicSource::position(quint64 generation) const
{
    if (m_positionGeneration.load(std::memory_order_acquire) != generation)
        return -1;
    return m_position.load(std::memory_order_relaxed);
}

bool MusicSource::hasEnded(quint64 generation) const
{
    return m_endedGeneration.load(std::memory_order_acquire) == generation;
}

bool MusicSource::hasSound() const
{
    // Uses the generation now set, so after play() with a new generation, an earlier one that
    // ended no longer counts.
    return m_running.load(std::memory_order_acquire) && !hasEnded(m_generation.load(std::memory_order_acquire));
}

void MusicSource::mixInto(float *out, int frames)
{
    if (!m_running.load(std::memory_order_acquire))
        return;
    const quint64 generation = m_generation.load(std::memory_order_acquire);
    if (m_endedGeneration.load(std::memory_order_relaxed) == generation)
        return;
    const qint64 end = m_endFrame.load(std::memory_order_acquire);
    const float left = m_leftGain.load(std::memory_order_relaxed);
    const float right = m_rightGain.load(std::memory_order_relaxed);
    // A stored position from an older generation counts as none; it is then taken from the first
    // block of this generation.
    qint64 position = m_positionGeneration.load(std::memory_order_relaxed) == generation
                          ? m_position.load(std::memory_order_relaxed)
                          : -1;
    bool ended = false;
    bool popped = false;
    int frame = 0;
    while (frame < frames) {
        MusicBlock *block = m_ring.front();
        if (!block)
            break; // dry: silence, and the position waits
        if (block->generation != generation) {
            m_ring.pop(); // queued before a seek
            m_offset = 0;
            popped = true;
            continue;
        }
        if (position < 0)
            position = block->firstFrame + m_offset;
        if (position >= end) {
            ended = true;
            break;
        }
        // The step ends at whichever comes first: the output, the block or the end frame. Example:
        // with 512 frames asked, a block of 1,024 at offset 900 and the end 50 frames away, 50
        // frames are mixed.
        const int count = int(std::min<qint64>({qint64(frames - frame), qint64(block->frames - m_offset), end - position}));
        const float *in = block->samples + qsizetype(m_offset) * Channels;
        float *target = out + qsizetype(frame) * Channels;
        for (int i = 0; i < count; ++i) {
            // Added, not written, so other sources already in the same buffer stay in it.
            target[2 * i] += in[2 * i] * left;
            target[2 * i + 1] += in[2 * i + 1] * right;
        }
        frame += count;
        m_offset += count;
        position += count;
        if (m_offset == block->frames) {
            const bool last = block->last;
            m_ring.pop();
            m_offset = 0;
            popped = true;
            if (last) {
                ended = true;
                break;
            }
        }
        if (position >= end) {
            ended = true;
            break;
        }
    }
    if (position >= 0) {
        m_position.store(position, std::memory_order_relaxed);
        // Stored after the position with release, so position(), acquiring this generation, reads
        // the position that goes with it.
        m_positionGeneration.store(generation, std::memory_order_release);
    }
    if (ended) {
        m_endedGeneration.store(generation, std::memory_order_release);
        m_ended.signal();
    }
    // Only when a block was freed and at most RefillBelow (24) blocks remain, so the decoding side
    // is not woken on every callback.
    if (popped && m_ring.size() <= RefillBelow)
        m_refill.signal();
}

} // namespace vellora
