/*
 * Pure string transforms that walk the text one QChar at a time into a new string. breakLength
 * recognises the three line-break forms, so the line tools copy each break in the form it had. The
 * case tools touch only Latin-script letters. The width tools shift by the fixed distance between
 * ASCII and its full-width forms.
 */
#include "core/editing/TextTools.h"

namespace vellora {

namespace {

// Length of the line break at i (0 when there is none).
qsizetype breakLength(const QString &text, qsizetype i)
{
    // Precondition: i < text.size(). "\r\n" is one break of length 2, so it is never taken as two
    // breaks.
    const QChar c = text.at(i);
    if (c == u'\r')
        return i + 1 < text.size() && text.at(i + 1) == u'\n' ? 2 : 1;
    return c == u'\n' ? 1 : 0;
}

bool isLatinLetter(QChar c)
{
    return c.isLetter() && c.script() == QChar::Script_Latin;
}

constexpr char16_t FullWidthOffset = 0xFEE0; // U+FF01 - U+0021
constexpr char16_t IdeographicSpace = 0x3000;

} // namespace

QString TextTools::deleteEmptyLines(const QString &text)
{
    QString result;
    result.reserve(text.size());
    bool afterBreak = true; // at the start of the text no empty line is kept either
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = breakLength(text, i);
        if (length == 0) {
            result.append(text.at(i));
            afterBreak = false;
            ++i;
            continue;
        }
        // A break is kept only right after a non-break character: "a\n\n\nb" becomes "a\nb", and
        // "\n\nx" becomes "x".
        if (!afterBreak)
            result.append(QStringView(text).sliced(i, length));
        afterBreak = true;
        i += length;
    }
    return result;
}

QString TextTools::deleteOccurrences(const QString &text, const QString &pattern)
{
    if (pattern.isEmpty())
        return text;
    QString result = text;
    result.remove(pattern, Qt::CaseInsensitive);
    return result;
}

QString TextTools::deleteLineBreaks(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c != u'\r' && c != u'\n')
            result.append(c);
    }
    return result;
}

QString TextTools::indentFirstLines(const QString &text)
{
    static const QString Indent = QStringLiteral("    ");
    QString result;
    result.reserve(text.size() + text.size() / 8 + 4);
    bool lineStart = true;
    for (qsizetype i = 0; i < text.size();) {
        // The indent goes in before each line's first character, so "a\nb\n" becomes "    a\n
        // b\n". An empty line in the middle, as in "\n\n", gets the indent too.
        if (lineStart)
            result.append(Indent);
        const qsizetype length = breakLength(text, i);
        if (length == 0) {
            result.append(text.at(i));
            lineStart = false;
            ++i;
        } else {
            result.append(QStringView(text).sliced(i, length));
            lineStart = true;
            i += length;
        }
    }
    return result;
}

QString TextTools::insertEmptyLineAfterParagraphs(const QString &text)
{
    QString result;
    result.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = breakLength(text, i);
        if (length == 0) {
            result.append(text.at(i));
            ++i;
        } else {
            const QStringView lineBreak = QStringView(text).sliced(i, length);
            // Each break is doubled in its own form: "a\r\nb" becomes "a\r\n\r\nb", and a final
            // break is doubled as well.
            result.append(lineBreak).append(lineBreak);
            i += length;
        }
    }
    return result;
}

QString TextTools::latinToLower(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        // Each UTF-16 unit is changed on its own, and letters of other scripts stay as they are.
        if (isLatinLetter(c))
            c = c.toLower();
    }
    return result;
}

QString TextTools::latinToUpper(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (isLatinLetter(c))
            c = c.toUpper();
    }
    return result;
}

QString TextTools::toHalfWidth(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        const char16_t u = c.unicode();
        // Example: U+FF21 minus 0xFEE0 is U+0041. The ideographic space becomes an ASCII space.
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(char16_t(u - FullWidthOffset));
        else if (u == IdeographicSpace)
            c = QChar(u' ');
    }
    return result;
}

QString TextTools::toFullWidth(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        const char16_t u = c.unicode();
        // The space 0x20 is outside this range and maps to U+3000 instead of the offset.
        if (u >= 0x21 && u <= 0x7E)
            c = QChar(char16_t(u + FullWidthOffset));
        else if (u == u' ')
            c = QChar(IdeographicSpace);
    }
    return result;
}

} // namespace vellora
