#pragma once

namespace vellora {

// Hears everything the mixer plays, block by block, as it is handed to the device.
class MixerTap {
public:
    virtual ~MixerTap() = default;
    // On the audio thread, at the end of each render: count interleaved stereo frames at
    // the mixer's rate, already clipped. Must not block: the device is waiting.
    virtual void mixed(const float *frames, int count) = 0;
};

} // namespace vellora
