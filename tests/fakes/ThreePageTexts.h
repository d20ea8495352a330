#pragma once

#include <QByteArray>

namespace vellora::test {

// Document files just large enough for three pages (2,500,000 bytes each).

// GB18030 text, a "\r\n" closing every 100 bytes.
QByteArray threePageText();
// The short sentence "今天天气很好。" on every line, as the program writes a document.
QByteArray threePageSentences();

} // namespace vellora::test
