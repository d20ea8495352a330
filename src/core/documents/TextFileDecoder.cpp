#include "core/documents/TextFileDecoder.h"

#include "core/common/CharsetConversion.h"

#include <algorithm>

namespace vellora {

namespace {

bool startsWith(const QByteArray &bytes, unsigned char first, unsigned char second)
{
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == first &&
           static_cast<unsigned char>(bytes[1]) == second;
}

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

QByteArray convertOrKeep(QByteArray bytes, QByteArrayView in, const char *from)
{
    QByteArray out;
    if (CharsetConversion::convert(in, from, "GB18030", out))
        return out;
    return bytes;
}

// Whole code units only, after the mark; an unpaired surrogate becomes "?".
QByteArray fromUtf16(const QByteArray &bytes, const char *byteOrder)
{
    const qsizetype units = (bytes.size() - 2) / 2;
    return CharsetConversion::convertLenient(QByteArrayView(bytes).sliced(2, units * 2), byteOrder, "GB18030",
                                             "?", 2);
}

// Untagged: UTF-8 when the bytes are valid UTF-8, otherwise they stay as they are.
QByteArray fromUntagged(QByteArray bytes)
{
    const bool marked = bytes.startsWith("\xEF\xBB\xBF");
    const QByteArrayView body = QByteArrayView(bytes).sliced(marked ? 3 : 0);
    if (isAscii(body)) {
        // ASCII is the same in UTF-8 and GB18030: no conversion, no copy.
        if (marked)
            bytes.remove(0, 3);
        return bytes;
    }
    QByteArray out;
    if (CharsetConversion::convert(body, "UTF-8", "GB18030", out) && !out.isEmpty())
        return out;
    return bytes;
}

} // namespace

QByteArray DecodeTextFile(QByteArray bytes)
{
    if (startsWith(bytes, 0xFF, 0xFE))
        return fromUtf16(bytes, "UTF-16LE");
    if (startsWith(bytes, 0xFE, 0xFF))
        return fromUtf16(bytes, "UTF-16BE");
    if (startsWith(bytes, 0xA1, 0x6D))
        return convertOrKeep(bytes, bytes, "BIG5");
    if (startsWith(bytes, 0xE6, 0x9C) || startsWith(bytes, 0xE6, 0xB0) || startsWith(bytes, 0xE3, 0x80))
        return convertOrKeep(bytes, bytes, "UTF-8");
    return fromUntagged(std::move(bytes));
}

} // namespace vellora
