/*
 * Replaces, in GB18030 bytes, every byte match of the find bytes that starts on a character
 * boundary, building the result in one pass. QByteArrayMatcher finds each candidate. A character
 * walk, kept by characterLength, is carried forward only up to each candidate, so the text is
 * stepped through once. Cancel and progress are looked at only when a match lies at least
 * CheckEvery bytes past the last look, and once more after the search.
 */
#include "core/editing/Gb18030Replace.h"

#include <QByteArrayMatcher>

namespace vellora {

namespace {

constexpr qsizetype CheckEvery = 1 << 20; // bytes between looks at cancel and progress

bool isLead(uchar b)
{
    return b >= 0x81 && b <= 0xFE;
}

bool isDigit(uchar b)
{
    return b >= 0x30 && b <= 0x39;
}

} // namespace

qsizetype Gb18030Replace::characterLength(QByteArrayView text, qsizetype at)
{
    const auto *p = reinterpret_cast<const uchar *>(text.data()) + at;
    const qsizetype left = text.size() - at;
    // A byte that is not a lead byte is one character, and so is a lead byte in the last position.
    if (!isLead(p[0]) || left < 2)
        return 1;
    const uchar second = p[1];
    if ((second >= 0x40 && second <= 0x7E) || (second >= 0x80 && second <= 0xFE))
        return 2;
    // Four-byte form is digit, lead, digit after a lead byte: 0x81 0x30 0x81 0x30 gives 4. With
    // fewer than four bytes left it counts as 1.
    if (isDigit(second) && left >= 4 && isLead(p[2]) && isDigit(p[3]))
        return 4;
    return 1;
}

std::optional<Gb18030Replace::Result> Gb18030Replace::replaceAll(QByteArrayView text, QByteArrayView find,
                                                                 QByteArrayView replacement,
                                                                 const std::atomic_bool *cancel,
                                                                 const Progress &progress)
{
    Result result;
    // Nothing can match, so the text comes back whole with count 0.
    if (find.isEmpty() || text.size() < find.size()) {
        result.text = text.toByteArray();
        return result;
    }
    const QByteArrayMatcher matcher(find.data(), find.size());
    result.text.reserve(replacement.size() > find.size() ? text.size() + text.size() / 4 : text.size());
    qsizetype boundary = 0; // the start of a character, never past a match candidate
    qsizetype copied = 0;   // text before this is in the result
    qsizetype nextCheck = CheckEvery;
    qsizetype from = 0;
    int lastPercent = -1;
    for (;;) {
        const qsizetype match = matcher.indexIn(text.data(), text.size(), from);
        if (match < 0)
            break;
        if (match >= nextCheck) {
            if (cancel && cancel->load(std::memory_order_relaxed))
                return std::nullopt;
            nextCheck = match + CheckEvery;
            // Example: a match at byte 5,000,000 of a 10,000,000-byte text reports 50; the same
            // percent is not reported twice.
            const int percent = int(match * 100 / text.size());
            if (progress && percent != lastPercent)
                progress(lastPercent = percent);
        }
        // boundary only moves forward, which works because matches come in rising order. It steps
        // past match when the match begins inside a character.
        while (boundary < match)
            boundary += characterLength(text, boundary);
        // Example: two-byte characters A1 B2 and C3 D4, find B2 C3. The match at 1 makes boundary
        // step from 0 to 2, so it is skipped and the search goes on from 2.
        if (boundary != match) {
            from = match + 1;
            continue;
        }
        result.text.append(text.sliced(copied, match - copied)).append(replacement);
        ++result.count;
        // The search resumes after the replaced bytes, so replaced matches never overlap.
        copied = from = boundary = match + find.size();
    }
    if (cancel && cancel->load(std::memory_order_relaxed))
        return std::nullopt;
    result.text.append(text.sliced(copied));
    if (progress)
        progress(100);
    return result;
}

} // namespace vellora
