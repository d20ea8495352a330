#pragma once

#include "core/documents/TextEncoding.h"

#include <QByteArray>

namespace vellora {

// Recognises the encoding of a text file by its first two bytes and converts it to
// GB18030, the encoding in which documents are held.
//
//   FF FE              UTF-16LE with mark: converted without loss (a character GBK lacks
//                      stays itself), the mark dropped; an unpaired surrogate becomes "?"
//   FE FF              UTF-16BE with mark, the same way
//   A1 6D              Big5 ("《" in Big5)
//   E6 9C, E6 B0, E3 80  UTF-8 without mark (common Chinese lead bytes)
//   anything else      UTF-8 is tried; when the bytes are not UTF-8 they are already
//                      GBK/GB18030 and stay as they are
//
// A tagged conversion that fails keeps the bytes as they are, like the untagged case:
// a GBK text that merely starts with a UTF-8-looking pair must not open empty, or the
// next save would wipe it. A UTF-8 mark (EF BB BF) in front of valid UTF-8 is dropped
// from the text and remembered as the encoding.
//
// The encoding found is the one a save writes back (see TextEncoding): UTF-8 (with its
// mark when it had one) and UTF-16 stay so; GBK/GB18030, plain ASCII, Big5 and bytes
// that failed their tagged conversion are GB18030.
//
// The argument is taken by value so a caller can move the raw bytes in; when they stay
// unchanged no copy of a large file is made.
struct DecodedTextFile {
    QByteArray text; // GB18030
    TextEncoding encoding = TextEncoding::Gb18030;
};
DecodedTextFile DecodeTextFileAndEncoding(QByteArray bytes);

// The text alone.
QByteArray DecodeTextFile(QByteArray bytes);

} // namespace vellora
