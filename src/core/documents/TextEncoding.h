#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace vellora {

// The encoding a document file was found in, so that a save writes it back the same
// way and other programs still read it. Documents are held in GB18030 whatever it is.
enum class TextEncoding {
    Gb18030,      // GBK/GB18030, plain ASCII, Big5 (held and saved as GB18030) and new text
    Utf8,         // UTF-8 without mark
    Utf8WithMark, // UTF-8 after EF BB BF
    Utf16Le,      // UTF-16 little-endian after FF FE
    Utf16Be,      // UTF-16 big-endian after FE FF
};

// A short name for messages: "GB18030", "UTF-8", …
QString textEncodingName(TextEncoding encoding);

// GB18030 document bytes as a file in `encoding`, with its byte-order mark where it has
// one. Bytes that are not GB18030 (a GBK file that was never valid) cannot occur in a
// document held for another encoding; should they, each becomes "?".
QByteArray EncodeTextFile(QByteArrayView gb18030, TextEncoding encoding);

} // namespace vellora
