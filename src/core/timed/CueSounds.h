#pragma once

#include <QList>

namespace vellora {

// The timed plan's sounds. The default plays nothing.
class CueSounds {
public:
    virtual ~CueSounds() = default;
    // The short cue before a timed reading starts, played once.
    virtual void playPrompt() {}
    // The reminder melody, played in a loop until stop().
    virtual void playReminderLoop() {}
    // Silences both.
    virtual void stop() {}
};

// The sounds themselves, synthesized: mono samples in -1..1 at sampleRate.
// A short rising two-note cue (about half a second).
QList<float> promptSoundSamples(int sampleRate);
// One pass of a gentle melody of soft tones, ending in a short rest so the loop breathes.
QList<float> reminderMelodySamples(int sampleRate);

} // namespace vellora
