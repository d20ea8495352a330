#pragma once

#include "platform/audio/MixerTap.h"
#include "platform/recording/LevelHistory.h"

#include <QtGlobal>
#include <atomic>

namespace vellora {

class SegmentWriter;

// What the audio thread does with each block while recording: unless paused, the block
// goes to the writer, its samples to the level history, and what the writer took counts
// as recorded. Fed by the mixer, or by a capture device's callback.
class RecordingTap final : public MixerTap {
public:
    explicit RecordingTap(SegmentWriter &writer) : m_writer(writer) {}

    void mixed(const float *frames, int count) override;

    // From the owner: taking is false while paused.
    void setTaking(bool taking) { m_taking.store(taking, std::memory_order_release); }
    // A new recording: nothing recorded, nothing heard. Only while nothing feeds it.
    void reset();

    qint64 recordedFrames() const { return m_recordedFrames.load(std::memory_order_relaxed); }
    const LevelHistory &levels() const { return m_levels; }

private:
    SegmentWriter &m_writer;
    LevelHistory m_levels;
    std::atomic<bool> m_taking{false};
    std::atomic<qint64> m_recordedFrames{0};
};

} // namespace vellora
