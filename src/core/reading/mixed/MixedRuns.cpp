/*
 * Classifies characters and cuts a sentence into Letters and Chinese runs for reading aloud,
 * turning long digit strings of Chinese runs into Chinese digits. charClassOf sorts ASCII by the
 * same rules as a GBK lead byte and other code points by a table of ranges. ReadingCutter then
 * walks the scanned characters, appending each to the last run or opening a new one. It counts
 * digits so that flush can rewrite the tail of the last run when a long number ends.
 */
#include "core/reading/mixed/MixedRuns.h"

#include "core/reading/mixed/CharacterScan.h"
#include "core/shell/Settings.h"

#include <algorithm>
#include <iterator>

namespace vellora {

namespace {

// Unicode characters whose GBK (GB18030) code begins with 0xA3 (full-width forms and
// the user-defined codes below them) or 0xA9 (box drawing and the GBK/4 additions).
struct CodeRange {
    char32_t first;
    char32_t last;
};
// The ranges must stay sorted by first and must not overlap, since inGbkSymbolRows binary-searches
// them.
constexpr CodeRange GbkSymbolRows[] = {
    {0x2010, 0x2010}, {0x2121, 0x2121}, {0x2500, 0x254B}, {0x2FF0, 0x2FFB}, {0x3006, 0x3007},
    {0x3021, 0x3029}, {0x303E, 0x303E}, {0x309B, 0x309E}, {0x30FC, 0x30FE}, {0x3231, 0x3231},
    {0x32A3, 0x32A3}, {0x338E, 0x338F}, {0x339C, 0x339E}, {0x33A1, 0x33A1}, {0x33C4, 0x33C4},
    {0x33CE, 0x33CE}, {0x33D1, 0x33D2}, {0x33D5, 0x33D5}, {0xE586, 0xE5E5}, {0xE7E2, 0xE7E6},
    {0xE7F4, 0xE80F}, {0xFE30, 0xFE30}, {0xFE49, 0xFE52}, {0xFE54, 0xFE57}, {0xFE59, 0xFE66},
    {0xFE68, 0xFE6B}, {0xFF01, 0xFF03}, {0xFF05, 0xFF5D}, {0xFFE2, 0xFFE5},
};

bool inGbkSymbolRows(char32_t codePoint)
{
    // upper_bound finds the first range starting after the code point, so only the range before it
    // can hold the code point; e.g. 0x2520 lands after {0x2500, 0x254B} and lies inside it.
    const auto after = std::upper_bound(std::begin(GbkSymbolRows), std::end(GbkSymbolRows), codePoint,
                                        [](char32_t value, const CodeRange &range) { return value < range.first; });
    return after != std::begin(GbkSymbolRows) && codePoint <= std::prev(after)->last;
}

constexpr QChar ChineseDigits[] = {u'零', u'一', u'二', u'三', u'四', u'五', u'六', u'七', u'八', u'九'};

// The reading cutter's state while one sentence is split.
class ReadingCutter {
public:
    explicit ReadingCutter(const NumberRule &rule) : m_rule(rule) {}

    RunList split(QStringView sentence)
    {
        for (const ScannedCharacter &character : scanCharacters(sentence))
            take(character, sentence.sliced(character.at, character.length));
        flush();
        return std::move(m_runs);
    }

private:
    enum class Label { None, Letters, Chinese, Digits }; // "字母", "汉字", "数字"

    void take(const ScannedCharacter &character, QStringView text)
    {
        switch (character.charClass) {
        case CharClass::Letter:
            flush();
            if (m_runs.isEmpty() || m_label != Label::Letters)
                open(RunKind::Letters, Label::Letters);
            break;
        case CharClass::Symbol:
            // A "." never flushes and, like every symbol, is appended to the current run. The
            // decimal mark also stops the digits after it from converting, so "3.14159" stays as
            // written.
            if (text == u".") {
                // The integer part of a decimal number is no serial number.
                if (m_digitCount > 0)
                    m_decimalMark = true;
                m_digitCount = 0;
            } else {
                flush();
            }
            // Unlike generation, a symbol opens a Chinese run when no run exists, so leading
            // symbols are read with the first run.
            if (m_runs.isEmpty())
                open(RunKind::Chinese, Label::Chinese);
            break;
        case CharClass::Digit:
            // With digitsAfterLettersStayLetters on, digits join whatever run is last, letters
            // included, where they are not counted. With it off, a digit after letters opens a
            // Chinese run labelled Digits.
            if (m_runs.isEmpty()
                || (!m_rule.digitsAfterLettersStayLetters && m_label != Label::Digits && m_label != Label::Chinese))
                open(RunKind::Chinese, Label::Digits);
            m_runs.last().text += text;
            if (m_rule.longNumbersAsDigits && m_runs.last().kind == RunKind::Chinese) {
                if (m_digitCount == 0)
                    m_digitStart = m_runs.last().text.size() - text.size();
                ++m_digitCount;
            }
            return;
        case CharClass::Other:
            flush();
            // After digits that opened their own run (label Digits), a Chinese character opens a
            // new Chinese run rather than joining that one.
            if (m_runs.isEmpty() || m_label != Label::Chinese)
                open(RunKind::Chinese, Label::Chinese);
            break;
        }
        m_runs.last().text += text;
    }

    void open(RunKind kind, Label label)
    {
        m_runs.append(Run{QString(), kind});
        m_label = label;
    }

    // ConvertLongNumber, then the count starts again.
    void flush()
    {
        // Example with threshold 3: "编号12345" leaves the run "编号12345", and since 5 digits exceed
        // 3, the tail from index 2 becomes "一二三四五".
        if (m_digitCount > 0 && m_digitCount > m_rule.threshold && !m_decimalMark && !m_runs.isEmpty()) {
            // The counted digits are the tail of the last run.
            QString &text = m_runs.last().text;
            for (qsizetype i = m_digitStart; i < text.size(); ++i)
                text[i] = chineseDigit(text.at(i));
        }
        m_digitCount = 0;
        m_decimalMark = false;
    }

    const NumberRule &m_rule;
    RunList m_runs;
    Label m_label = Label::None;
    int m_digitCount = 0;
    qsizetype m_digitStart = 0;
    bool m_decimalMark = false;
};

} // namespace

CharClass charClassOfGbkLead(unsigned char lead)
{
    if ((lead >= 'A' && lead <= 'Z') || (lead >= 'a' && lead <= 'z'))
        return CharClass::Letter;
    if (lead >= '0' && lead <= '9')
        return CharClass::Digit;
    if ((lead >= 0x01 && lead <= 0x7E) || lead == 0xA3 || lead == 0xA9)
        return CharClass::Symbol;
    return CharClass::Other; // NUL, DEL and every other two-byte character
}

CharClass charClassOf(char32_t codePoint)
{
    // An ASCII character is its own single GBK byte, so it takes the lead-byte rules; any other
    // code point is a symbol only inside the range table.
    if (codePoint < 0x80)
        return charClassOfGbkLead(static_cast<unsigned char>(codePoint));
    return inGbkSymbolRows(codePoint) ? CharClass::Symbol : CharClass::Other;
}

NumberRule NumberRule::fromSettings(const Settings &settings)
{
    NumberRule rule;
    rule.longNumbersAsDigits = settings.get(keys::LongNumbersAsDigits);
    rule.threshold = settings.get(keys::LongNumberLength);
    rule.digitsAfterLettersStayLetters = settings.get(keys::NumbersInEnglish);
    return rule;
}

QChar chineseDigit(QChar digit)
{
    const char16_t code = digit.unicode();
    // Anything but an ASCII digit, full-width digits included, comes back unchanged.
    return code >= u'0' && code <= u'9' ? ChineseDigits[code - u'0'] : digit;
}

QString toChineseDigits(QStringView text)
{
    QString converted = text.toString();
    for (QChar &c : converted)
        c = chineseDigit(c);
    return converted;
}

RunList splitIntoRuns(QStringView sentence, const NumberRule &rule)
{
    return ReadingCutter(rule).split(sentence);
}

} // namespace vellora
