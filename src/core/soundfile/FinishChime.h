#pragma once

#include <QList>

namespace vellora {

// Plays the short sound that says a generation has finished.
class ChimePlayer {
public:
    virtual ~ChimePlayer() = default;
    virtual void play() = 0;
};

class NullChimePlayer final : public ChimePlayer {
public:
    void play() override {}
};

// The chime itself: two soft tones, a fifth apart, each with a gentle rise and fall
// so neither clicks; mono samples in -1..1 at sampleRate.
QList<float> finishChimeSamples(int sampleRate);

} // namespace vellora
