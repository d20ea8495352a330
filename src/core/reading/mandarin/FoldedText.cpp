/*
 * Folds full-width characters to ASCII in a copy of the text, one unit for one unit, so positions
 * found in the folded text match the original.
 */
#include "core/reading/mandarin/FoldedText.h"

namespace vellora {

QString FoldedText::fold(QStringView text)
{
    QString out = text.toString();
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t u = out[i].unicode();
        const bool digitOrLetter =
            (u >= 0xFF10 && u <= 0xFF19) || (u >= 0xFF21 && u <= 0xFF3A) || (u >= 0xFF41 && u <= 0xFF5A);
        // Full-width forms sit 0xFEE0 above their ASCII forms, so ５ (0xFF15) becomes 5 (0x35).
        if (digitOrLetter || u == 0xFF05 || u == 0xFF0B || u == 0xFF0D || u == 0xFF0E || u == 0xFF0F || u == 0xFF1D)
            out[i] = QChar(char16_t(u - 0xFEE0));
        else if (u == 0xFF5E || u == 0x301C)
            out[i] = u'~';
        else if (u == 0x2212)
            out[i] = u'-';
    }
    // A full-width colon between digits is a time's or a ratio's.
    for (qsizetype i = 1; i + 1 < out.size(); ++i)
        if (out[i] == u'：' && mandarin_characters::isDigit(out[i - 1]) && mandarin_characters::isDigit(out[i + 1]))
            out[i] = u':';
    return out;
}

} // namespace vellora
