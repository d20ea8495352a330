#pragma once

#include <QtGlobal>

namespace vellora {

// A colour as the settings store it: the Windows value 0x00BBGGRR written in decimal.
// Kept as plain red/green/blue here; the widgets turn it into a QColor.
struct RgbColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const RgbColour &) const = default;

    // Bits above the 24 colour bits (a value written by hand) are ignored.
    static RgbColour fromWindowsValue(qint64 value)
    {
        const quint32 bits = quint32(value) & 0xFFFFFFu;
        return {int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF)};
    }
    int toWindowsValue() const { return (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16; }
};

} // namespace vellora
