/*
 * Converts between raw command-line bytes and QString while keeping every byte that is not part of
 * valid UTF-8 as one lone low surrogate, so encode() gives back exactly the bytes decode() got.
 * decode() uses sequenceLength() to find each invalid byte and passes each valid run to fromUtf8
 * in one piece. encode(), hasUndecodableBytes() and readable() use isKeptByte() to find those
 * units again.
 */
#include "platform/unix/ArgumentBytes.h"

namespace vellora::argument_bytes {
namespace {

// A byte b from 0x80 to 0xFF becomes FirstKeptByte + (b - 0x80); for example, 0xB5 becomes U+DCB5.
// Bytes below 0x80 are always valid, so the range holds exactly 128 units.
constexpr char16_t FirstKeptByte = 0xDC80;
constexpr char16_t LastKeptByte = 0xDCFF;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at bytes[at], or 0 when there is none. Overlong
// forms and encoded surrogates are not valid: an encoded U+DC80 must not pass for a kept byte.
qsizetype sequenceLength(QByteArrayView bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // low and high narrow the second byte. E0 needs A0..BF, which rules out overlong forms. ED
    // needs 80..9F, which rules out surrogates. F0 needs 90..BF, and F4 needs 80..8F, which stops
    // at U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        // C0, C1, F5..FF and a stray continuation byte as a lead are each kept alone.
        return 0;
    }
    // A sequence cut short by the end of the input gives 0, so its lead is kept and each following
    // byte is tried again as a lead.
    if (at + length > bytes.size() || byte(1) < low || byte(1) > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i)
        if (!isContinuation(byte(i)))
            return 0;
    return length;
}

bool isKeptByte(QStringView text, qsizetype i)
{
    const char16_t unit = text[i].unicode();
    // A low surrogate after a high one is the second half of a real four-byte character, not a
    // kept byte.
    return unit >= FirstKeptByte && unit <= LastKeptByte && (i == 0 || !text[i - 1].isHighSurrogate());
}

} // namespace

QString decode(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    qsizetype runStart = 0;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype length = sequenceLength(bytes, at);
        if (length > 0) {
            at += length;
            continue;
        }
        // The valid run before the bad byte is flushed first, so the output order matches the
        // input.
        text += QString::fromUtf8(bytes.sliced(runStart, at - runStart));
        text += QChar(char16_t(FirstKeptByte + (static_cast<unsigned char>(bytes[at]) - 0x80)));
        runStart = ++at;
    }
    text += QString::fromUtf8(bytes.sliced(runStart));
    return text;
}

QByteArray encode(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isKeptByte(text, i))
            continue;
        bytes += text.sliced(runStart, i - runStart).toUtf8();
        // This reverses the mapping in decode(), so U+DCB5 becomes the byte 0xB5.
        bytes += char(0x80 + (text[i].unicode() - FirstKeptByte));
        runStart = i + 1;
    }
    bytes += text.sliced(runStart).toUtf8();
    return bytes;
}

bool hasUndecodableBytes(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (isKeptByte(text, i))
            return true;
    return false;
}

QString readable(QStringView text)
{
    QString result = text.toString();
    for (qsizetype i = 0; i < result.size(); ++i)
        if (isKeptByte(text, i))
            result[i] = QChar::ReplacementCharacter;
    return result;
}

} // namespace vellora::argument_bytes
