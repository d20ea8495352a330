/*
 * Turns signs in folded text into Chinese words: a sign between two numbers, or a lone symbol.
 * Each match gives a length to replace and the words to say, which are empty for silent signs.
 */
#include "core/reading/mandarin/ChineseSymbolRules.h"

#include "core/reading/mandarin/ChineseNumbers.h"

#include <QHash>

namespace vellora {

using mandarin_characters::isDigit;

std::optional<TextReplacement> ChineseSymbolRules::operatorAt(qsizetype i) const
{
    static const QHash<QChar, QString> words = {
        {u'+', QStringLiteral("加")},       {u'×', QStringLiteral("乘")},   {u'*', QStringLiteral("乘")},
        {u'÷', QStringLiteral("除以")},     {u'=', QStringLiteral("等于")}, {u'≥', QStringLiteral("大于等于")},
        {u'≤', QStringLiteral("小于等于")}, {u'>', QStringLiteral("大于")}, {u'<', QStringLiteral("小于")},
        {u'-', QStringLiteral("减")},       {u'/', QStringLiteral("除以")}, {u'≠', QStringLiteral("不等于")},
    };
    // Blanks before the sign go with it.
    const qsizetype start = i;
    // The replacement counts from start, so blanks before the sign vanish with it: in "3 + 4" with
    // i at 1, the sign is at 2, after is 4 and the length is 3.
    while (i < m_text.size() && m_text[i] == u' ')
        ++i;
    const auto word = i < m_text.size() ? words.constFind(m_text[i]) : words.cend();
    if (word == words.cend())
        return std::nullopt;
    qsizetype before = i;
    while (before > 0 && m_text[before - 1] == u' ')
        --before;
    qsizetype after = i + 1;
    while (after < m_text.size() && m_text[after] == u' ')
        ++after;
    // The left side must end in a digit, and the right side must begin with a digit or a minus
    // before one, as in "5 - -2". Past either end, at() gives a null character.
    if (!isDigit(m_text.at(before - 1)) ||
        !(isDigit(m_text.at(after)) || (m_text.at(after) == u'-' && isDigit(m_text.at(after + 1)))))
        return std::nullopt;
    // Without blanks, a hyphen or a slash belongs to a range, a date or a fraction.
    if ((m_text[i] == u'-' || m_text[i] == u'/') && (before == i || after == i + 1))
        return std::nullopt;
    // A left number glued to a Latin word, as in "G20 + 1", stays with the Latin reading.
    if (m_text.joinedToLatin(m_text.digitsStart(before)))
        return std::nullopt;
    return TextReplacement{after - start, *word};
}

std::optional<TextReplacement> ChineseSymbolRules::symbolAt(qsizetype i) const
{
    namespace cn = chinese_numbers;
    const char16_t u = m_text[i].unicode();
    if (u == u'&')
        return TextReplacement{1, QStringLiteral("和")};
    // Circled numbers ① to ⑳ and upper- and lower-case Roman numerals Ⅰ to Ⅻ are said as their
    // value, so ③ becomes cardinal("3").
    if (u >= 0x2460 && u <= 0x2473)
        return TextReplacement{1, cn::cardinal(QString::number(u - 0x2460 + 1))};
    if (u >= 0x2160 && u <= 0x216B)
        return TextReplacement{1, cn::cardinal(QString::number(u - 0x2160 + 1))};
    if (u >= 0x2170 && u <= 0x217B)
        return TextReplacement{1, cn::cardinal(QString::number(u - 0x2170 + 1))};
    static const QString decorations = QStringLiteral("★☆●○◆◇■□▲△▼▽※→←↑↓♪♫♥♡✓✔✗✘◎❤");
    // Decorations, the symbol block, the variation selector and the zero-width joiner are each
    // replaced by nothing, one unit at a time.
    if (decorations.contains(m_text[i]) || (u >= 0x2600 && u <= 0x27BF) || u == 0xFE0F || u == 0x200D)
        return TextReplacement{1, QString()};
    // An emoji beyond the basic plane is dropped whole, with both of its surrogates at once.
    if (QChar::isHighSurrogate(u) && QChar::isLowSurrogate(m_text.at(i + 1).unicode())) {
        const char32_t codePoint = QChar::surrogateToUcs4(u, m_text.at(i + 1).unicode());
        if (codePoint >= 0x1F000 && codePoint <= 0x1FAFF)
            return TextReplacement{2, QString()};
    }
    return std::nullopt;
}

} // namespace vellora
