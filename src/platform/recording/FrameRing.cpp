/*
 * A single-producer, single-consumer ring of stereo float frames. Each side loads its own index
 * relaxed and the other side's with acquire, copies, then stores its new index with release. The
 * consumer therefore reads samples only after the tail that covers them is visible, and the
 * producer reuses a slot only after the consumer has copied it out. Indices are stored unmasked,
 * so tail minus head is the fill level, at most the capacity.
 */
#include "platform/recording/FrameRing.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vellora {

namespace {
// Copies count frames between a flat buffer and the ring's slots from index on, in
// at most two pieces (before and after the wrap).
template<typename Copy>
void inTwoPieces(std::size_t index, std::size_t count, std::size_t capacity, Copy copy)
{
    // Example: capacity 8, index 13, count 6. The start is slot 5, so the first piece is 3 frames
    // into slots 5 to 7 and the second is 3 frames into slots 0 to 2.
    const std::size_t start = index & (capacity - 1);
    const std::size_t first = std::min(count, capacity - start);
    copy(start, 0, first);
    if (first < count)
        copy(0, first, count - first);
}
} // namespace

// 0 and 1 become 2, and 1000 becomes 1024; the samples start as zeros.
FrameRing::FrameRing(std::size_t capacityFrames)
    : m_capacity(std::bit_ceil(std::max<std::size_t>(capacityFrames, 2))),
      m_samples(new float[m_capacity * Channels]())
{
}

std::size_t FrameRing::push(const float *frames, std::size_t count) noexcept
{
    const std::size_t tail = m_tail.load(std::memory_order_relaxed);
    const std::size_t used = tail - m_head.load(std::memory_order_acquire);
    const std::size_t n = std::min(count, m_capacity - used);
    inTwoPieces(tail, n, m_capacity, [&](std::size_t slot, std::size_t from, std::size_t frameCount) {
        std::memcpy(&m_samples[slot * Channels], frames + from * Channels, frameCount * Channels * sizeof(float));
    });
    m_tail.store(tail + n, std::memory_order_release);
    return n;
}

std::size_t FrameRing::pop(float *out, std::size_t max) noexcept
{
    const std::size_t head = m_head.load(std::memory_order_relaxed);
    const std::size_t available = m_tail.load(std::memory_order_acquire) - head;
    const std::size_t n = std::min(max, available);
    inTwoPieces(head, n, m_capacity, [&](std::size_t slot, std::size_t to, std::size_t frameCount) {
        std::memcpy(out + to * Channels, &m_samples[slot * Channels], frameCount * Channels * sizeof(float));
    });
    m_head.store(head + n, std::memory_order_release);
    return n;
}

std::size_t FrameRing::room() const noexcept
{
    return m_capacity - (m_tail.load(std::memory_order_relaxed) - m_head.load(std::memory_order_acquire));
}

void FrameRing::reset() noexcept
{
    m_head.store(0);
    m_tail.store(0);
}

} // namespace vellora
