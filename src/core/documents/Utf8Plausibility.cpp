#include "core/documents/Utf8Plausibility.h"

#include <QChar>

#include <array>
#include <optional>

namespace vellora {

namespace {

template <typename Visit>
void forEachCodePoint(QStringView text, Visit visit)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        visit(c);
    }
}

bool isAsciiLetter(char32_t c)
{
    return c < 0x80 && (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
}

struct LetterCounts {
    bool asciiLetter = false;
    bool asciiLetterOrDigit = false;
    std::array<int, QChar::ScriptCount> perScript{};

    explicit LetterCounts(QStringView text)
    {
        forEachCodePoint(text, [this](char32_t c) {
            if (c < 0x80) {
                const bool letter = isAsciiLetter(c);
                asciiLetter = asciiLetter || letter;
                asciiLetterOrDigit = asciiLetterOrDigit || letter || (c >= '0' && c <= '9');
            }
            if (QChar::isLetter(c))
                ++perScript[QChar::script(c)];
        });
    }
};

// A person's text in UTF-8 does not hold these; GB18030 bytes read as UTF-8 often do.
bool neverInText(char32_t c)
{
    return (c >= 0x80 && c <= 0x9F) || QChar::category(c) == QChar::Other_NotAssigned || QChar::isNonCharacter(c);
}

// A combining mark needs a character before it; a mark of one script (Hebrew points,
// Arabic vowels) a letter of that script.
bool combines(char32_t mark, std::optional<char32_t> base)
{
    if (!base || QChar::isSpace(*base) || QChar::category(*base) == QChar::Other_Control)
        return false;
    const QChar::Script script = QChar::script(mark);
    return script == QChar::Script_Inherited || script == QChar::Script_Common || script == QChar::script(*base);
}

bool isEastAsianOrShared(QChar::Script script)
{
    switch (script) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Bopomofo:
    case QChar::Script_Latin:
    case QChar::Script_Common:
    case QChar::Script_Inherited:
        return true;
    default:
        return false;
    }
}

// Whether the rest of the text backs up a non-ASCII character that is not a mark.
bool backedUp(char32_t c, const LetterCounts &counts)
{
    if (c >= 0xA0 && c <= 0xBF)
        return counts.asciiLetterOrDigit;
    if (QChar::category(c) == QChar::Other_PrivateUse || (c >= 0x20000 && c < 0x40000))
        return false;
    if (!QChar::isLetter(c))
        return c >= 0x800;
    const QChar::Script script = QChar::script(c);
    if (c >= 0x800 && isEastAsianOrShared(script))
        return true;
    if (script == QChar::Script_Latin)
        return counts.asciiLetter;
    return counts.perScript[script] >= 3;
}

} // namespace

bool Utf8Plausibility::isPlausible(QStringView utf8Reading)
{
    const LetterCounts counts(utf8Reading);
    bool anyBackedUp = false;
    bool impossible = false;
    std::optional<char32_t> base;
    forEachCodePoint(utf8Reading, [&](char32_t c) {
        if (impossible)
            return;
        if (c < 0x80) {
            base = c;
            return;
        }
        if (neverInText(c) || (QChar::isMark(c) && !combines(c, base))) {
            impossible = true;
            return;
        }
        if (QChar::isMark(c)) {
            // An accent written apart from its ASCII letter (e + U+0301) is Latin text.
            anyBackedUp = anyBackedUp || isAsciiLetter(*base);
            return; // the mark belongs to its base, which stays the one a next mark sees
        }
        base = c;
        anyBackedUp = anyBackedUp || backedUp(c, counts);
    });
    return !impossible && anyBackedUp;
}

} // namespace vellora
