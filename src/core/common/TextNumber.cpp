/*
 * Parses the leading decimal number of a text by hand, then lets Qt convert only that span, so
 * trailing text never makes the conversion fail.
 */
#include "core/common/TextNumber.h"

#include <QString>
#include <cmath>
#include <limits>

namespace vellora {

double leadingNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto isDigit = [&](qsizetype at) { return at < n && text[at] >= u'0' && text[at] <= u'9'; };
    // Only spaces and tabs count as blanks.
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    // The span starts at the sign, so "-3" converts as negative.
    const qsizetype start = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    const qsizetype digitsStart = i;
    while (isDigit(i))
        ++i;
    bool anyDigit = i > digitsStart;
    if (i < n && text[i] == u'.') {
        const qsizetype fractionStart = i + 1;
        qsizetype j = fractionStart;
        while (isDigit(j))
            ++j;
        // A dot counts only with a digit on at least one side: "5." and ".5" are numbers, while a
        // lone "." gives 0.
        if (anyDigit || j > fractionStart) {
            anyDigit = true;
            i = j;
        }
    }
    if (!anyDigit)
        return 0.0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        const qsizetype expStart = j;
        while (isDigit(j))
            ++j;
        // An exponent without digits is left out, so "2e" and "2e+" both read as 2.
        if (j > expStart)
            i = j;
    }
    bool ok = false;
    const double value = text.mid(start, i - start).toString().toDouble(&ok);
    // An overflow such as "1e999" gives 0 rather than infinity.
    return ok && std::isfinite(value) ? value : 0.0;
}

int truncatedInteger(QStringView text)
{
    const double value = std::trunc(leadingNumber(text));
    // Values at or past the limits clamp: "3e9" gives 2147483647, and "-7.9" truncates to -7.
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace vellora
