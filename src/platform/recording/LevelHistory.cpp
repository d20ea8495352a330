/*
 * A ring of 16-bit levels indexed by a running count of samples. add() fills the slots first and
 * then publishes the new count with release; recent() reads the count with acquire and walks back
 * from it.
 */
#include "platform/recording/LevelHistory.h"

#include "platform/recording/SampleValues.h"

#include <algorithm>

namespace vellora {

void LevelHistory::add(const float *frames, int count) noexcept
{
    // Only the frames that can still be read back are worth converting.
    const int skipped = std::max(0, count - Capacity);
    quint64 written = m_written.load(std::memory_order_relaxed);
    for (int i = skipped; i < count; ++i) {
        const float mean = (frames[2 * i] + frames[2 * i + 1]) * 0.5f;
        // Slots follow the running count, so each block continues where the last one ended.
        m_samples[(written + quint64(i - skipped)) % Capacity].store(toSigned16(mean), std::memory_order_relaxed);
    }
    written += quint64(count - skipped);
    m_written.store(written, std::memory_order_release);
}

QList<int> LevelHistory::recent(int count) const
{
    const quint64 written = m_written.load(std::memory_order_acquire);
    // Example: 500 samples heard and 2048 asked for gives n = 500.
    const quint64 n = std::min<quint64>({quint64(std::max(count, 0)), quint64(Capacity), written});
    QList<int> levels;
    levels.reserve(qsizetype(n));
    for (quint64 i = written - n; i < written; ++i)
        levels.append(m_samples[i % Capacity].load(std::memory_order_relaxed));
    return levels;
}

void LevelHistory::clear() noexcept
{
    m_written.store(0);
}

} // namespace vellora
