/*
 * Builds the finish chime as mono float samples: two sine tones played one after the other, each
 * shaped by a short linear rise and a fade that reaches zero at the tone's end.
 */
#include "core/soundfile/FinishChime.h"

#include <cmath>
#include <numbers>

namespace vellora {

QList<float> finishChimeSamples(int sampleRate)
{
    struct Tone {
        double hz;
        double seconds;
    };
    const Tone tones[] = {{880.0, 0.16}, {1318.5, 0.30}};
    constexpr double Loudness = 0.25;
    QList<float> samples;
    for (const Tone &tone : tones) {
        // Each tone's sample count is its length times the rate, truncated; at 22050 Hz the tones
        // take 3528 and 6615 samples.
        const int count = int(tone.seconds * sampleRate);
        for (int i = 0; i < count; ++i) {
            const double t = double(i) / sampleRate;
            // A quick rise, then an exponential fade to silence at the tone's end.
            const double rise = std::min(1.0, t / 0.01);
            // The exponential fade is multiplied by a linear taper, so the last sample of each
            // tone is near zero and the next tone starts without a jump.
            const double fall = std::exp(-5.0 * t / tone.seconds) * (1.0 - double(i) / count);
            samples.append(float(Loudness * rise * fall * std::sin(2.0 * std::numbers::pi * tone.hz * t)));
        }
    }
    return samples;
}

} // namespace vellora
