#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace vellora {

// Character-set conversion between named sets through the C library's iconv.
class CharsetConversion {
public:
    // Converts the whole input. Returns false (and leaves `out` empty) when the input
    // is not valid in `from`, or when one of the sets is unknown.
    static bool convert(QByteArrayView in, const char *from, const char *to, QByteArray &out);

    // Converts and never fails on bad input: every sequence that cannot be converted
    // is replaced by `replacement` (already in `to`), skipping `badUnit` input bytes.
    static QByteArray convertLenient(QByteArrayView in, const char *from, const char *to,
                                     QByteArrayView replacement, int badUnit);
};

} // namespace vellora
