#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace vellora {

// Conversion between document bytes (GB18030 with "\r\n" line breaks) and the text the
// editor holds (one "\n" per line break, so a line break is one editor position).
//
// Line breaks: "\r\n", a lone "\n" and a lone "\r" of a file each become one "\n" in the
// editor, and every editor line break is written back as "\r\n". Nothing is lost: each
// line break of the file stays a line break; files are written with Windows line
// breaks. Pages that were not edited are written back byte for byte (see PageLayout).
class EditorText {
public:
    // GB18030 bytes to editor text. Bytes that are not GB18030 become U+FFFD.
    static QString fromDocumentBytes(QByteArrayView bytes);
    // Editor text to GB18030 bytes. "\n" and the editor's paragraph separator U+2029
    // become "\r\n"; an unpaired surrogate becomes "?".
    static QByteArray toDocumentBytes(QStringView text);
};

} // namespace vellora
