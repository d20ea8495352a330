/*
 * Holds small character tests shared by the Mandarin rules: ASCII-only digits and letters, Han
 * ideographs, and the measure words that count.
 */
#pragma once

#include <QChar>
#include <QString>

namespace vellora::mandarin_characters {

inline bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

inline bool isAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

inline bool isHan(char32_t u)
{
    // Unified ideographs, extension A, planes 2 and 3, and the compatibility ideographs all count
    // as Han.
    return (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x20000 && u <= 0x3FFFF) ||
        (u >= 0xF900 && u <= 0xFAFF);
}

// Measure words after which 2 is 两.
inline const QString &measureWords()
{
    static const QString words = QStringLiteral("个位次件本只条张天周岁名种层辆台家双对斤点份句口年月倍遍分秒");
    return words;
}

} // namespace vellora::mandarin_characters
