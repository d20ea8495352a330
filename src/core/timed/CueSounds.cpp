#include "core/timed/CueSounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vellora {

namespace {

struct Note {
    double hz; // 0: a rest
    double seconds;
};

// Each note rises quickly and fades to silence at its end, so nothing clicks; a touch of
// the octave above makes the sine sound less bare.
void appendNotes(QList<float> &samples, const Note *notes, int noteCount, double loudness, int sampleRate)
{
    for (int n = 0; n < noteCount; ++n) {
        const Note &note = notes[n];
        const int count = int(note.seconds * sampleRate);
        for (int i = 0; i < count; ++i) {
            if (note.hz <= 0) {
                samples.append(0.0f);
                continue;
            }
            const double t = double(i) / sampleRate;
            const double rise = std::min(1.0, t / 0.012);
            const double fall = std::exp(-3.0 * t / note.seconds) * (1.0 - double(i) / count);
            const double phase = 2.0 * std::numbers::pi * note.hz * t;
            const double tone = 0.85 * std::sin(phase) + 0.15 * std::sin(2.0 * phase);
            samples.append(float(loudness * rise * fall * tone));
        }
    }
}

} // namespace

QList<float> promptSoundSamples(int sampleRate)
{
    const Note notes[] = {{659.3, 0.18}, {987.8, 0.32}}; // E5, B5
    QList<float> samples;
    appendNotes(samples, notes, int(std::size(notes)), 0.3, sampleRate);
    return samples;
}

QList<float> reminderMelodySamples(int sampleRate)
{
    // C major, up and down again: C5 E5 G5 C6 G5 E5 C5 and a breath.
    const Note notes[] = {{523.3, 0.3}, {659.3, 0.3}, {784.0, 0.3}, {1046.5, 0.6}, {784.0, 0.3},
                          {659.3, 0.3}, {523.3, 0.6}, {0, 0.5}};
    QList<float> samples;
    appendNotes(samples, notes, int(std::size(notes)), 0.25, sampleRate);
    return samples;
}

} // namespace vellora
