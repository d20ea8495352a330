#pragma once

#include "core/reading/mandarin/ChineseSymbolRules.h"
#include "core/reading/mandarin/FoldedText.h"

#include <optional>

namespace vellora {

// What Mandarin says for the numbers and signs in text whose full-width forms are
// folded (FoldedText::fold): digits after 电话 or 密码 one by one, telephone
// numbers, years, dates, times, fractions and ratios, ranges, percentages,
// temperatures, currency, units, 两 before a measure word, operators and symbols.
// Digits joined to a Latin word (G20, COVID-19) are left to the Latin voice.
class ChineseNumberRules {
public:
    // The rules only view the text: the caller keeps it alive.
    explicit ChineseNumberRules(QStringView folded) : m_text(folded), m_symbols(folded) { }

    // The replacement of the text starting at i, or none when no rule starts there.
    std::optional<TextReplacement> replacementAt(qsizetype i) const
    {
        const char16_t u = m_text[i].unicode();
        if (u >= 0x3400 && u <= 0x9FFF)
            return std::nullopt; // no rule starts at a Chinese character: the common case, kept inline
        return ruleAt(i);
    }

private:
    std::optional<TextReplacement> ruleAt(qsizetype i) const;
    std::optional<TextReplacement> afterKeyword(qsizetype i) const;
    TextReplacement digitString(qsizetype i) const;
    std::optional<TextReplacement> number(qsizetype i) const;
    qsizetype suffix(qsizetype end, QString &unit) const;
    std::optional<TextReplacement> date(qsizetype i, qsizetype yearEnd) const;
    std::optional<TextReplacement> time(qsizetype i, qsizetype hourEnd) const;
    std::optional<TextReplacement> telephone(qsizetype i, qsizetype end) const;
    std::optional<TextReplacement> fractionOrRatio(qsizetype i, qsizetype end) const;

    FoldedText m_text;
    ChineseSymbolRules m_symbols;
};

} // namespace vellora
