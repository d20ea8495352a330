#pragma once

namespace vellora {

// Something the mixer plays: speech of one engine, a music player, a prompt sound.
// mixInto runs on the audio thread and must not block for long.
class AudioSource {
public:
    static constexpr int SampleRate = 44100; // mixer rate, frames per second
    static constexpr int Channels = 2;       // interleaved left, right

    virtual ~AudioSource() = default;
    // Adds this source's next frames to out (frames * Channels floats in -1..1).
    virtual void mixInto(float *out, int frames) = 0;
    // False while the source has nothing to play, so the mixer may rest the device.
    // Asked on the thread that controls the mixer.
    virtual bool hasSound() const { return true; }
};

} // namespace vellora
