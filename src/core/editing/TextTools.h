#pragma once

#include <QString>

namespace vellora {

// The editor's clean-up tools ("文本编辑工具") as pure functions on text. A line break is
// "\r\n", a lone "\n" or a lone "\r" (the editor holds "\n"; texts pasted or loaded from
// files may hold the others), and each keeps the form it had.
class TextTools {
public:
    // "删除全部空行": every run of line breaks becomes one break. A line holding only spaces is
    // not empty. Empty lines in front of the first line go as well.
    static QString deleteEmptyLines(const QString &text);
    // "删除选中的同类字符": every occurrence of `pattern`, letters compared without regard to
    // case. An empty pattern changes nothing.
    static QString deleteOccurrences(const QString &text, const QString &pattern);
    // "删除选中段落中的换行符": the line breaks go.
    static QString deleteLineBreaks(const QString &text);
    // "首行缩进": four spaces in front of every line, the first included. The empty remainder
    // after a final line break is no line and stays empty.
    static QString indentFirstLines(const QString &text);
    // "段后插入空行": every line break is doubled.
    static QString insertEmptyLineAfterParagraphs(const QString &text);
    // "选中字符大写转小写" / "选中字符小写转大写": letters of the Latin script only.
    static QString latinToLower(const QString &text);
    static QString latinToUpper(const QString &text);
    // "选中字符全角转半角" / "选中字符半角转全角": the full-width forms of the printable ASCII characters
    // (U+FF01..U+FF5E) and the ideographic space U+3000.
    static QString toHalfWidth(const QString &text);
    static QString toFullWidth(const QString &text);
};

} // namespace vellora
