#pragma once

#include "platform/audio/AudioSource.h"

#include <QtGlobal>
#include <array>
#include <atomic>
#include <cstddef>

namespace vellora {

// Decoded music on its way to the audio thread: a run of frames of the file, tagged
// with the seek it belongs to.
struct MusicBlock {
    static constexpr int Frames = 1024; // one device buffer

    quint64 generation = 0; // the play or seek that asked for it
    qint64 firstFrame = 0;  // frame of the file (at the mixer's rate) of samples[0]
    int frames = 0;
    bool last = false; // the file ends with this block
    float samples[Frames * AudioSource::Channels] = {};
};

// Blocks between exactly one decoding thread and the audio thread, without locks and
// without copies: the producer fills the block back() gives in place and hands it over
// with push(); the consumer mixes front() in place and gives it back with pop(). The
// indices only grow and wrap over the slots by masking.
template<std::size_t Capacity>
class MusicBlockRing {
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");

public:
    // Producer: the next block to fill, or null while the ring is full.
    MusicBlock *back() noexcept
    {
        const std::size_t tail = m_tail.load(std::memory_order_relaxed);
        if (tail - m_head.load(std::memory_order_acquire) == Capacity)
            return nullptr;
        return &m_slots[tail & (Capacity - 1)];
    }
    void push() noexcept { m_tail.store(m_tail.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

    // Consumer: the oldest block, or null while the ring is empty.
    MusicBlock *front() noexcept
    {
        const std::size_t head = m_head.load(std::memory_order_relaxed);
        if (head == m_tail.load(std::memory_order_acquire))
            return nullptr;
        return &m_slots[head & (Capacity - 1)];
    }
    void pop() noexcept { m_head.store(m_head.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

    // Counts of blocks ever taken and ever given, read from either side.
    std::size_t popped() const noexcept { return m_head.load(std::memory_order_acquire); }
    std::size_t pushed() const noexcept { return m_tail.load(std::memory_order_acquire); }
    std::size_t size() const noexcept { return pushed() - popped(); }

    // Empties the ring; only while neither side uses it.
    void clear() noexcept { m_head.store(m_tail.load()); }

    static constexpr std::size_t capacity() { return Capacity; }

private:
    std::array<MusicBlock, Capacity> m_slots{};
    alignas(64) std::atomic<std::size_t> m_head{0};
    alignas(64) std::atomic<std::size_t> m_tail{0};
};

} // namespace vellora
