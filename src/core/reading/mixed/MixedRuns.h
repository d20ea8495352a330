#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace vellora {

class Settings;

// What a run of a mixed sentence is read as.
enum class RunKind {
    Chinese = 1, // Chinese characters, digits, punctuation: everything but Latin letters
    Letters = 2, // starts with a Latin letter
};

// A piece of a sentence spoken by one voice.
struct Run {
    QString text;
    RunKind kind = RunKind::Chinese;

    bool operator==(const Run &other) const = default;
};
using RunList = QList<Run>;

// How the cutter treats a character. The class is the one the character's GBK lead
// byte gives; the full-width forms (GBK row 0xA3) and the 0xA9 row count as symbols,
// every other non-ASCII character as "other".
enum class CharClass { Letter, Digit, Symbol, Other };

// The class of a GBK character by its first byte (a byte below 0x80 is a whole character).
CharClass charClassOfGbkLead(unsigned char lead);
// The same class decided on the Unicode code point; a character outside GBK is "other".
CharClass charClassOf(char32_t codePoint);

// The number rule and the digits after letters, as stored under "长于x的数字读成序号",
// "长于x的数字" and "数字读成英文".
struct NumberRule {
    bool longNumbersAsDigits = false; // digit strings longer than threshold become Chinese digits
    int threshold = 4;
    bool digitsAfterLettersStayLetters = false; // digits after letters join the letter run

    static NumberRule fromSettings(const Settings &settings);
};

// "0".."9" -> "零", "一" .. "九"; any other character is returned as it is.
QChar chineseDigit(QChar digit);
// Every ASCII digit of text replaced by its Chinese digit.
QString toChineseDigits(QStringView text);

// Cuts a sentence for mixed reading into runs of Latin letters and runs of everything
// else. Symbols stay with the run before them (a leading symbol opens a Chinese run);
// digits stay in a Chinese run before them and otherwise open a Chinese run of their
// own (or, with digitsAfterLettersStayLetters, join a letter run); a digit string
// inside a Chinese run longer than the threshold, and not the integer part of a
// decimal number, is rewritten as Chinese digits.
RunList splitIntoRuns(QStringView sentence, const NumberRule &rule);

} // namespace vellora
