#pragma once

#include <QStringView>

namespace vellora {

// The usual text-to-number rule of the program's files: blanks are skipped, then the
// longest leading decimal number (sign, digits, fraction, exponent) is taken; text
// without a leading number is 0.
double leadingNumber(QStringView text);

// leadingNumber truncated toward zero and clamped to the int range.
int truncatedInteger(QStringView text);

} // namespace vellora
