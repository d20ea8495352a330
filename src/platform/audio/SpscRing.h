#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace vellora {

// A fixed-capacity queue between exactly one producer thread and one consumer
// thread, without locks and without allocating after construction: the audio
// thread can hand things to the user-interface thread through it. The indices
// only grow; Capacity is a power of two, so they wrap over the slots by masking.
template<typename T, std::size_t Capacity>
class SpscRing {
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");

public:
    // Producer: false when full (nothing is overwritten).
    bool push(const T &item) noexcept
    {
        const std::size_t tail = m_tail.load(std::memory_order_relaxed);
        if (tail - m_head.load(std::memory_order_acquire) == Capacity)
            return false;
        m_slots[tail & (Capacity - 1)] = item;
        m_tail.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Consumer: false when empty.
    bool pop(T &item) noexcept
    {
        const std::size_t head = m_head.load(std::memory_order_relaxed);
        if (head == m_tail.load(std::memory_order_acquire))
            return false;
        item = m_slots[head & (Capacity - 1)];
        m_head.store(head + 1, std::memory_order_release);
        return true;
    }

    // Producer: room for at least count more items.
    bool hasRoomFor(std::size_t count) const noexcept
    {
        return Capacity - (m_tail.load(std::memory_order_relaxed) - m_head.load(std::memory_order_acquire)) >= count;
    }

    static constexpr std::size_t capacity() { return Capacity; }

private:
    std::array<T, Capacity> m_slots{};
    // Apart, so the two threads do not fight over one cache line.
    alignas(64) std::atomic<std::size_t> m_head{0}; // next slot to read; written by the consumer
    alignas(64) std::atomic<std::size_t> m_tail{0}; // next slot to write; written by the producer
};

} // namespace vellora
