#pragma once

#include <QByteArray>
#include <QStringView>

namespace vellora {

// Compiles "key reading..." lines into the block PinyinTable reads in place.
// wordLines: "银行 yin2 hang2" per line, basic-plane words of 2..31 characters with
// one syllable per character (others are left out; the first reading of a word
// wins); characterLines: "行 xing2" per line. neutralWords: words, separated by
// blanks, whose last syllable is spoken in the neutral tone (关系 guan1 xi5); their
// reading is the word's own or, without one, that of their characters.
QByteArray compilePinyinTable(QStringView wordLines, QStringView characterLines, QStringView neutralWords = {});

} // namespace vellora
