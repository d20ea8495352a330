/*
 * Converts between GB18030 document bytes and editor text, going through UTF-16 in the host's byte
 * order. Reading folds each "\r\n" and each lone "\r" into one "\n". Writing turns each "\n" and
 * U+2029 into "\r\n".
 */
#include "core/documents/EditorText.h"

#include "core/common/CharsetConversion.h"

#include <QSysInfo>

namespace vellora {

namespace {

const char *utf16Host()
{
    return QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
}

QByteArray replacementCharacter()
{
    // Stored in host byte order, so its two bytes match the UTF-16 order that utf16Host names.
    const char16_t replacement = 0xFFFD;
    return QByteArray(reinterpret_cast<const char *>(&replacement), 2);
}

} // namespace

QString EditorText::fromDocumentBytes(QByteArrayView bytes)
{
    const QByteArray utf16 = CharsetConversion::convertLenient(bytes, "GB18030", utf16Host(), replacementCharacter(), 1);
    // Each UTF-16 unit gives at most one character, so this size is enough and is truncated
    // afterwards.
    QString text(utf16.size() / 2, Qt::Uninitialized);
    const auto *in = reinterpret_cast<const char16_t *>(utf16.constData());
    QChar *out = text.data();
    qsizetype length = 0;
    const qsizetype units = utf16.size() / 2;
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t c = in[i];
        if (c == u'\r') {
            // For example, "a\r\nb" gives "a\nb", and "a\rb" gives "a\nb" too.
            if (i + 1 < units && in[i + 1] == u'\n')
                ++i;
            out[length++] = QChar(u'\n');
        } else {
            out[length++] = QChar(c);
        }
    }
    text.truncate(length);
    return text;
}

QByteArray EditorText::toDocumentBytes(QStringView text)
{
    QString withBreaks;
    // Each break becomes two characters, so one extra slot is reserved per break.
    withBreaks.reserve(text.size() + text.count(u'\n') + text.count(QChar::ParagraphSeparator));
    for (const QChar c : text) {
        if (c == u'\n' || c == QChar::ParagraphSeparator)
            withBreaks.append(u"\r\n");
        else
            withBreaks.append(c);
    }
    const QByteArrayView utf16(reinterpret_cast<const char *>(withBreaks.constData()), withBreaks.size() * 2);
    return CharsetConversion::convertLenient(utf16, utf16Host(), "GB18030", "?", 2);
}

} // namespace vellora
