#include "core/documents/PageLayout.h"

#include <algorithm>

namespace vellora {

namespace {

// First line break in [from, limit); a "\n" whose "\r" lies before `from` belongs to a
// break that started earlier and is skipped. Returns -1 when there is none.
qsizetype findLineBreak(QByteArrayView text, qsizetype from, qsizetype limit)
{
    const char *data = text.data();
    for (qsizetype i = from; i < limit; ++i) {
        const char c = data[i];
        if (c == '\r')
            return i;
        if (c == '\n' && !(i > 0 && i == from && data[i - 1] == '\r'))
            return i;
    }
    return -1;
}

// The first GB18030 character boundary at or after `offset`, walking from a known
// boundary. Lead bytes 81..FE start a two-byte character, or a four-byte one when the
// second byte is a digit; anything else is one byte.
qsizetype characterBoundary(QByteArrayView text, qsizetype knownBoundary, qsizetype offset)
{
    const auto *data = reinterpret_cast<const unsigned char *>(text.data());
    qsizetype i = knownBoundary;
    while (i < offset) {
        const unsigned char c = data[i];
        qsizetype width = 1;
        if (c >= 0x81 && c <= 0xFE && i + 1 < text.size())
            width = (data[i + 1] >= 0x30 && data[i + 1] <= 0x39) ? 4 : 2;
        i += width;
    }
    return std::min(i, text.size());
}

} // namespace

QList<qsizetype> PageLayout::split(QByteArrayView text, qsizetype threshold)
{
    QList<qsizetype> bounds{0};
    const qsizetype length = text.size();
    while (true) {
        const qsizetype last = bounds.last();
        const qsizetype offset = last + threshold;
        if (offset >= length) {
            bounds.append(length);
            break;
        }
        const qsizetype limit = std::min(length, offset + threshold);
        qsizetype cut = findLineBreak(text, offset, limit);
        if (cut < 0 && limit == length) {
            bounds.append(length);
            break;
        }
        if (cut < 0) {
            cut = characterBoundary(text, last, offset);
            // Never between the "\r" and "\n" of one line break: the page would end in a
            // lone "\r" and an edit of it would write the break twice.
            if (cut > last + 1 && cut < length && text[cut] == '\n' && text[cut - 1] == '\r')
                --cut;
        }
        if (cut >= length) {
            bounds.append(length);
            break;
        }
        bounds.append(cut);
    }
    return bounds;
}

PageButtonNumbers PageLayout::buttonNumbers(int currentPage, int pageCount)
{
    PageButtonNumbers result;
    const int first = currentPage <= 4 ? 1 : currentPage - 3;
    for (int slot = 0; slot < 5; ++slot) {
        const int number = first + slot;
        result.numbers[size_t(slot)] = number <= pageCount ? number : 0;
        if (number <= pageCount && number == currentPage)
            result.currentSlot = slot;
    }
    return result;
}

void PageLayout::splice(QByteArray &whole, qsizetype start, qsizetype length, QByteArrayView page)
{
    whole.replace(start, length, page);
}

} // namespace vellora
