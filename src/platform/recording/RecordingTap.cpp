/*
 * Runs on the audio thread for each block. Recorded time grows only by the frames the writer
 * accepted, so dropped frames never count.
 */
#include "platform/recording/RecordingTap.h"

#include "platform/recording/SegmentWriter.h"

namespace vellora {

void RecordingTap::mixed(const float *frames, int count)
{
    if (count <= 0 || !m_taking.load(std::memory_order_acquire))
        return;
    m_levels.add(frames, count);
    const std::size_t taken = m_writer.push(frames, std::size_t(count));
    m_recordedFrames.fetch_add(qint64(taken), std::memory_order_relaxed);
}

void RecordingTap::reset()
{
    m_taking = false;
    m_recordedFrames = 0;
    m_levels.clear();
}

} // namespace vellora
