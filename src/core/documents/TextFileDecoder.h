#pragma once

#include "core/documents/TextEncoding.h"

#include <QByteArray>

namespace vellora {

// Recognises the encoding of a text file by its first bytes and converts it to
// GB18030, the encoding in which documents are held.
//
//   FF FE              UTF-16LE with mark: converted without loss (a character GBK lacks
//                      stays itself), the mark dropped; an unpaired surrogate becomes "?"
//   FE FF              UTF-16BE with mark, the same way
//   A1 6D              Big5 ("《" in Big5)
//   EF BB BF           UTF-8 with mark, when the rest is valid UTF-8: the mark is dropped
//                      from the text and remembered as the encoding
//   anything else      UTF-8 when the bytes are valid UTF-8 and are not better read as
//                      GB18030; otherwise they are already GBK/GB18030 and stay as they are
//
// Short GB18030 texts are often valid UTF-8 too (小 is D0 A1, Cyrillic С in UTF-8). When
// the bytes are valid both ways, the UTF-8 reading is kept only if it looks like text
// (see Utf8Plausibility); so a file this program saved in GB18030 opens as what was
// saved, while UTF-8 files of Chinese, English or other languages open as UTF-8.
//
// A conversion that fails keeps the bytes as they are: a GBK text that merely starts
// with a UTF-8-looking pair must not open empty, or the next save would wipe it.
//
// The encoding found is the one a save writes back (see TextEncoding): UTF-8 (with its
// mark when it had one) and UTF-16 stay so; GBK/GB18030, plain ASCII, Big5 and bytes
// that failed their conversion are GB18030.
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
