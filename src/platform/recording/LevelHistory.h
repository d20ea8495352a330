#pragma once

#include <QList>
#include <QtGlobal>
#include <array>
#include <atomic>

namespace vellora {

// The last samples heard, as 16-bit values of both channels' mean: what the level curve
// draws. Written by the audio thread without locks, read by any thread; a reader racing
// the writer may see a few values of the next block, which a drawn curve does not mind.
class LevelHistory {
public:
    static constexpr int Capacity = 2048;

    // Audio thread: count interleaved stereo frames.
    void add(const float *frames, int count) noexcept;
    // The last count samples (at most Capacity, and no more than were heard), oldest first.
    QList<int> recent(int count) const;
    // Forgets everything; only while add() is not running.
    void clear() noexcept;

private:
    std::array<std::atomic<qint16>, Capacity> m_samples{};
    std::atomic<quint64> m_written{0};
};

} // namespace vellora
