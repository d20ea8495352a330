/*
 * Splits text into runs that alternate between Latin and other text, in one left-to-right pass. A
 * Latin run starts at a Latin letter and extends over further letters and over any ASCII character
 * except CR and LF. Its trailing blanks go to the following run. For example, "你好Hello, world. 再见"
 * gives "你好", "Hello, world." and " 再见".
 */
#include "core/reading/speech/LatinRuns.h"

namespace vellora {

namespace {

bool isLatinLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= 0x00C0 && u <= 0x024F && u != 0x00D7 && u != 0x00F7);
}

bool continuesLatinRun(QChar c)
{
    return isLatinLetter(c) || (c.unicode() < 0x80 && c != u'\r' && c != u'\n');
}

} // namespace

QList<ScriptRun> splitLatinRuns(const QString &text)
{
    QList<ScriptRun> runs;
    // Empty pieces are dropped, and a piece of the same kind as the last run is joined to it, so
    // runs always alternate in kind.
    const auto add = [&](QString piece, bool latin) {
        if (piece.isEmpty())
            return;
        if (!runs.isEmpty() && runs.last().latin == latin)
            runs.last().text += piece;
        else
            runs.append({std::move(piece), latin});
    };
    qsizetype i = 0;
    qsizetype otherStart = 0;
    while (i < text.size()) {
        if (!isLatinLetter(text[i])) {
            ++i;
            continue;
        }
        add(text.mid(otherStart, i - otherStart), false);
        qsizetype end = i;
        while (end < text.size() && continuesLatinRun(text[end]))
            ++end;
        // Trailing blanks belong to what follows, not to the English phrase.
        qsizetype latinEnd = end;
        while (latinEnd > i && text[latinEnd - 1].isSpace())
            --latinEnd;
        add(text.mid(i, latinEnd - i), true);
        otherStart = latinEnd;
        i = end;
    }
    add(text.mid(otherStart), false);
    return runs;
}

} // namespace vellora
