#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace vellora {

// Character-set conversion between named sets through the C library's iconv. GB18030
// converts every Unicode character both ways and back to itself: the C library lacks
// codes for 24 characters GBK had put in private use, which come from
// Gb18030PrivateUseTable instead (see there).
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
