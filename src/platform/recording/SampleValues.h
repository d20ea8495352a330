#pragma once

#include <QtGlobal>
#include <algorithm>
#include <cmath>

namespace vellora {

// Float samples (-1..1) as integer PCM: scaled by 2^(bits-1), rounded to the nearest
// value and clipped, so that 0.5 is exactly 16384 and 192.
inline qint16 toSigned16(float sample)
{
    return qint16(std::clamp(std::lrint(sample * 32768.0f), -32768L, 32767L));
}

inline quint8 toUnsigned8(float sample)
{
    return quint8(std::clamp(std::lrint(sample * 128.0f) + 128L, 0L, 255L));
}

} // namespace vellora
