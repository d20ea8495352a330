#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

namespace vellora {

// Interleaved stereo float frames from exactly one producer thread (the audio thread)
// to one consumer thread, copied in bulk, without locks and without allocating after
// construction. The indices only grow; the capacity is a power of two, so they wrap
// over the slots by masking.
class FrameRing {
public:
    static constexpr int Channels = 2;

    // capacityFrames is rounded up to a power of two.
    explicit FrameRing(std::size_t capacityFrames);
    FrameRing(const FrameRing &) = delete;
    FrameRing &operator=(const FrameRing &) = delete;

    // Producer: copies as many of count frames as there is room for (nothing is
    // overwritten); returns how many.
    std::size_t push(const float *frames, std::size_t count) noexcept;
    // Consumer: copies up to max frames into out; returns how many.
    std::size_t pop(float *out, std::size_t max) noexcept;
    // Producer: frames that fit now.
    std::size_t room() const noexcept;
    std::size_t capacity() const noexcept { return m_capacity; }
    // Empties it; only while neither side uses it.
    void reset() noexcept;

private:
    std::size_t m_capacity;
    std::unique_ptr<float[]> m_samples;
    // Apart, so the two threads do not fight over one cache line.
    alignas(64) std::atomic<std::size_t> m_head{0}; // next frame to read; written by the consumer
    alignas(64) std::atomic<std::size_t> m_tail{0}; // next frame to write; written by the producer
};

} // namespace vellora
