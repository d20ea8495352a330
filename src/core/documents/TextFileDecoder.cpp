#include "core/documents/TextFileDecoder.h"

#include "core/common/CharsetConversion.h"
#include "core/documents/Utf8Plausibility.h"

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

DecodedTextFile convertOrKeep(QByteArray bytes, const char *from, TextEncoding found)
{
    QByteArray out;
    if (CharsetConversion::convert(bytes, from, "GB18030", out))
        return {std::move(out), found};
    return {std::move(bytes), TextEncoding::Gb18030};
}

// Whole code units only, after the mark; an unpaired surrogate becomes "?".
DecodedTextFile fromUtf16(const QByteArray &bytes, const char *byteOrder, TextEncoding found)
{
    const qsizetype units = (bytes.size() - 2) / 2;
    return {CharsetConversion::convertLenient(QByteArrayView(bytes).sliced(2, units * 2), byteOrder, "GB18030",
                                              "?", 2),
            found};
}

bool isGb18030(QByteArrayView bytes)
{
    QByteArray unused;
    return CharsetConversion::convert(bytes, "GB18030", "UTF-8", unused);
}

// UTF-8 when the bytes are valid UTF-8 and do not read better as GB18030; otherwise
// they stay as they are.
DecodedTextFile fromUntagged(QByteArray bytes)
{
    const bool marked = bytes.startsWith("\xEF\xBB\xBF");
    const QByteArrayView body = QByteArrayView(bytes).sliced(marked ? 3 : 0);
    if (isAscii(body)) {
        // ASCII is the same in UTF-8 and GB18030: no conversion, no copy.
        if (!marked)
            return {std::move(bytes), TextEncoding::Gb18030};
        bytes.remove(0, 3);
        return {std::move(bytes), TextEncoding::Utf8WithMark};
    }
    QByteArray out;
    if (!CharsetConversion::convert(body, "UTF-8", "GB18030", out) || out.isEmpty())
        return {std::move(bytes), TextEncoding::Gb18030};
    if (marked)
        return {std::move(out), TextEncoding::Utf8WithMark};
    // Valid both ways (short GB18030 texts often are): the UTF-8 reading has to look
    // like text. The cheap test comes first: most UTF-8 Chinese is not GB18030.
    if (isGb18030(body) && !Utf8Plausibility::isPlausible(QString::fromUtf8(body)))
        return {std::move(bytes), TextEncoding::Gb18030};
    return {std::move(out), TextEncoding::Utf8};
}

} // namespace

DecodedTextFile DecodeTextFileAndEncoding(QByteArray bytes)
{
    if (startsWith(bytes, 0xFF, 0xFE))
        return fromUtf16(bytes, "UTF-16LE", TextEncoding::Utf16Le);
    if (startsWith(bytes, 0xFE, 0xFF))
        return fromUtf16(bytes, "UTF-16BE", TextEncoding::Utf16Be);
    // Big5 holds no simplified characters: the document stays GB18030 from here on.
    if (startsWith(bytes, 0xA1, 0x6D))
        return convertOrKeep(std::move(bytes), "BIG5", TextEncoding::Gb18030);
    return fromUntagged(std::move(bytes));
}

QByteArray DecodeTextFile(QByteArray bytes)
{
    return DecodeTextFileAndEncoding(std::move(bytes)).text;
}

} // namespace vellora
