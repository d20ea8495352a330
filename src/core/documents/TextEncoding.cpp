/*
 * Names the encodings for messages and turns GB18030 document text into a file's bytes in a saved
 * encoding. Every branch other than GB18030 goes through converted, which puts the byte-order mark
 * in front.
 */
#include "core/documents/TextEncoding.h"

#include "core/common/CharsetConversion.h"

namespace vellora {

QString textEncodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Gb18030:
        return QStringLiteral("GB18030");
    case TextEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case TextEncoding::Utf8WithMark:
        return QStringLiteral("UTF-8 (BOM)");
    case TextEncoding::Utf16Le:
        return QStringLiteral("UTF-16LE");
    case TextEncoding::Utf16Be:
        return QStringLiteral("UTF-16BE");
    }
    // Reached only for a value outside the enum.
    return QString();
}

namespace {

QByteArray converted(QByteArrayView mark, QByteArrayView gb18030, const char *to, QByteArrayView questionMark)
{
    // questionMark is passed in the target encoding's byte form: one byte for UTF-8, two bytes in
    // the matching byte order for UTF-16.
    return mark.toByteArray() + CharsetConversion::convertLenient(gb18030, "GB18030", to, questionMark, 1);
}

} // namespace

QByteArray EncodeTextFile(QByteArrayView gb18030, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Gb18030:
        break;
    case TextEncoding::Utf8:
        return converted({}, gb18030, "UTF-8", "?");
    case TextEncoding::Utf8WithMark:
        return converted("\xEF\xBB\xBF", gb18030, "UTF-8", "?");
    case TextEncoding::Utf16Le:
        return converted("\xFF\xFE", gb18030, "UTF-16LE", QByteArrayView("?\0", 2));
    case TextEncoding::Utf16Be:
        return converted("\xFE\xFF", gb18030, "UTF-16BE", QByteArrayView("\0?", 2));
    }
    // GB18030 needs no conversion and is only copied.
    return gb18030.toByteArray();
}

} // namespace vellora
