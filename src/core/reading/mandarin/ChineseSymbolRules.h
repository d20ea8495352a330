#pragma once

#include "core/reading/mandarin/FoldedText.h"

#include <optional>

namespace vellora {

// Signs said as Chinese words: arithmetic between two numbers, &, circled and
// Roman numerals; decorations and emoji say nothing.
class ChineseSymbolRules {
public:
    explicit ChineseSymbolRules(QStringView folded) : m_text(folded) { }

    // + - × ÷ = ± ≥ ≤ between two numbers, with the blanks around the sign.
    std::optional<TextReplacement> operatorAt(qsizetype i) const;
    // A sign that is no operator, where it stands on its own.
    std::optional<TextReplacement> symbolAt(qsizetype i) const;

private:
    FoldedText m_text;
};

} // namespace vellora
