#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/audio/WakeupFd.h"
#include "platform/music/MusicBlockRing.h"

#include <QtGlobal>
#include <atomic>

namespace vellora {

// One music player's sound in the mixer. A decoding side fills the ring with blocks of
// the file ahead of time; the audio thread mixes them with a gain per channel and counts
// what it mixed, which is the position. Each play or seek is a new generation: blocks of
// older ones are dropped unheard, so nothing queued before a seek is heard after it.
//
// Playing stops on the exact frame set as the end, or after the file's last block; the
// audio thread then makes endFd() readable. A ring that runs dry is heard as silence
// and the position waits for it.
//
// The audio thread takes no lock, allocates nothing and reads no file; its only call
// out is the write(2) of an eventfd.
class MusicSource final : public AudioSource {
public:
    static constexpr std::size_t RingBlocks = 64;
    // Decoded ahead of what is heard, per generation (0.74 s): a seek always finds room
    // for as much again beside the blocks it leaves to be dropped.
    static constexpr std::size_t LeadBlocks = RingBlocks / 2;
    // The decoding side is woken when no more than this is left, not for every block.
    static constexpr std::size_t RefillBelow = LeadBlocks * 3 / 4;
    using Ring = MusicBlockRing<RingBlocks>;

    MusicSource() = default;
    MusicSource(const MusicSource &) = delete;
    MusicSource &operator=(const MusicSource &) = delete;

    // --- the controlling thread ---
    // Plays the blocks of generation (a number above every one before) until endFrame.
    void play(quint64 generation, qint64 endFrame);
    void setEndFrame(qint64 frame) { m_endFrame.store(frame, std::memory_order_release); }
    // Holds or continues mixing, the position unchanged.
    void setRunning(bool running) { m_running.store(running, std::memory_order_release); }
    // 1 is the file as it is.
    void setGains(float left, float right);
    float leftGain() const { return m_leftGain.load(std::memory_order_relaxed); }
    float rightGain() const { return m_rightGain.load(std::memory_order_relaxed); }
    // The frame the audio thread has reached in generation; -1 before it mixed any of it.
    qint64 position(quint64 generation) const;
    // The audio thread came to the end in generation.
    bool hasEnded(quint64 generation) const;
    int endFd() const { return m_ended.fd(); }
    void clearEndWakeup() { m_ended.clear(); }

    // Forgets every queued block; only while neither the audio thread (the source is
    // out of the mixer) nor the decoding side uses it.
    void reset();

    // --- the decoding side ---
    Ring &ring() { return m_ring; }
    // Readable when the ring wants filling (or the controlling side has news).
    int refillFd() const { return m_refill.fd(); }
    void clearRefillWakeup() { m_refill.clear(); }
    void wakeDecoder() { m_refill.signal(); }

    // --- the audio thread ---
    void mixInto(float *out, int frames) override;
    // Running and not at its end; asked on the controlling thread.
    bool hasSound() const override;

private:
    Ring m_ring;
    std::atomic<quint64> m_generation{0};
    std::atomic<qint64> m_endFrame{0};
    std::atomic<bool> m_running{false};
    std::atomic<float> m_leftGain{1.0f};
    std::atomic<float> m_rightGain{1.0f};

    // Written by the audio thread: the position, then the generation it belongs to.
    std::atomic<qint64> m_position{0};
    std::atomic<quint64> m_positionGeneration{0};
    std::atomic<quint64> m_endedGeneration{0};

    int m_offset = 0; // frames of the front block already mixed; audio thread only

    WakeupFd m_ended;
    WakeupFd m_refill;
};

} // namespace vellora
