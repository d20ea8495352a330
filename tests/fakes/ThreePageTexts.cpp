#include "fakes/ThreePageTexts.h"

#include "core/documents/EditorText.h"

namespace vellora::test {

QByteArray threePageText()
{
    // 中文 24 times, "ab" and the line break: 100 bytes.
    const QByteArray line = QByteArray("\xD6\xD0\xCE\xC4").repeated(24) + QByteArray("ab\r\n");
    return line.repeated(25000);
}

QByteArray threePageSentences()
{
    // 16 bytes a line: seven characters of two bytes and "\r\n".
    return EditorText::toDocumentBytes(QStringLiteral("今天天气很好。\n")).repeated(2500000 / 16);
}

} // namespace vellora::test
