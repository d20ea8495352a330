#pragma once

#include <QByteArray>
#include <QStringView>

namespace vellora {

// Compiles "key reading..." lines into the block PinyinTable reads in place.
// wordLines: "银行 yin2 hang2" per line, basic-plane words of 2..31 characters with
// one syllable per character (others are left out; the first reading of a word
// wins); characterLines: "行 xing2" per line.
QByteArray compilePinyinTable(QStringView wordLines, QStringView characterLines);

} // namespace vellora
