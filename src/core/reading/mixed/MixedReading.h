#pragma once

#include "core/reading/mixed/MixedRuns.h"

namespace vellora {

class Settings;

// Mixed reading as stored: whether it is on ("开启中英文混读") and which kind of run
// the background voice reads ("后台语音设为读英文", "后台语音设为读中文").
struct MixedReading {
    bool on = false;
    bool backgroundReadsLetters = true;
    bool backgroundReadsChinese = false;

    static MixedReading fromSettings(const Settings &settings);
    // A run of this kind is read by the background voice (else by the reading voice).
    bool backgroundReads(RunKind kind) const
    {
        return on && (kind == RunKind::Letters ? backgroundReadsLetters : backgroundReadsChinese);
    }
};

} // namespace vellora
