/*
 * Spells strings of ASCII digits as Mandarin. Digits can be read one by one (optionally with 幺 for
 * 1), as cardinals, as decimals, or with 两 for a counted 2. cardinal cuts the digits into groups
 * of four from the right, lets groupWords spell each group, and adds 万, 亿 or 万亿 after each group.
 * It also inserts a single 零 wherever zeros lie between two groups.
 */
#include "core/reading/mandarin/ChineseNumbers.h"

#include <array>

namespace vellora::chinese_numbers {

namespace {

constexpr std::array<char16_t, 10> Digits = {u'零', u'一', u'二', u'三', u'四', u'五', u'六', u'七', u'八', u'九'};
constexpr int MaxCardinalDigits = 16;

QChar digitChar(QChar digit, bool yao = false)
{
    // Characters other than ASCII digits are returned unchanged.
    const int value = digit.unicode() - u'0';
    if (value < 0 || value > 9)
        return digit;
    return yao && value == 1 ? QChar(u'幺') : QChar(Digits[size_t(value)]);
}

// One group of four digits (value 1..9999). leading: the group opens the number.
QString groupWords(int value, bool leading)
{
    static constexpr std::array<char16_t, 4> units = {u'千', u'百', u'十', 0};
    QString out;
    bool gap = false;
    bool started = false;
    for (int place = 0, divisor = 1000; place < 4; ++place, divisor /= 10) {
        const int digit = value / divisor % 10;
        if (digit == 0) {
            // A zero sets a gap only once a digit has been written. Inner zeros then give a single
            // 零, and trailing zeros give nothing: 1050 becomes 一千零五十, and 1500 becomes 一千五百.
            gap = started;
            continue;
        }
        if (gap)
            out += u'零';
        gap = false;
        // Only the opening group drops the 一 of a leading ten: 15 becomes 十五. A later group keeps
        // it, so 100015 becomes 十万零一十五.
        const bool tenOpening = leading && !started && place == 2 && digit == 1;
        if (!tenOpening)
            out += digit == 2 && place == 0 ? QChar(u'两') : QChar(Digits[size_t(digit)]);
        if (units[size_t(place)])
            out += QChar(units[size_t(place)]);
        started = true;
    }
    return out;
}

} // namespace

QString digitByDigit(QStringView digits, bool yao)
{
    QString out;
    out.reserve(digits.size());
    for (const QChar c : digits)
        out += digitChar(c, yao);
    return out;
}

QString cardinal(QStringView digits)
{
    if (digits.isEmpty())
        return {};
    // Numbers with a leading zero, and numbers longer than 16 digits, are read digit by digit:
    // "007" becomes 零零七.
    if ((digits.size() > 1 && digits.front() == u'0') || digits.size() > MaxCardinalDigits)
        return digitByDigit(digits);
    if (digits.size() == 1)
        return digitByDigit(digits);

    // Groups of four from the right: units, 万, 亿, 万亿.
    static const std::array<QString, 4> groupUnits = {QString(), QStringLiteral("万"), QStringLiteral("亿"),
                                                      QStringLiteral("万亿")};
    const qsizetype groups = (digits.size() + 3) / 4;
    QString out;
    bool pendingZero = false;
    for (qsizetype g = groups - 1; g >= 0; --g) {
        const qsizetype end = digits.size() - g * 4;
        const qsizetype start = std::max<qsizetype>(0, end - 4);
        const int value = digits.sliced(start, end - start).toInt();
        if (value == 0) {
            pendingZero = !out.isEmpty();
            continue;
        }
        // A 零 goes before a group when an all-zero group came before it or when the group is below
        // 1000. For 10005 the groups are 1 and 5, giving 一万零五.
        if (!out.isEmpty() && (pendingZero || value < 1000))
            out += u'零';
        pendingZero = false;
        // A first group of exactly 2 above the units group is 两: 20000 becomes 两万.
        const bool loneTwo = value == 2 && g > 0 && out.isEmpty();
        out += loneTwo ? QStringLiteral("两") : groupWords(value, out.isEmpty());
        out += groupUnits[size_t(g)];
    }
    return out.isEmpty() ? QStringLiteral("零") : out;
}

QString decimal(QStringView integerDigits, QStringView fractionDigits)
{
    // A leading zero of an integer part is still a cardinal: 0.5 is 零点五.
    QString out = integerDigits.size() > 1 && integerDigits.front() == u'0'
                      ? digitByDigit(integerDigits)
                      : cardinal(integerDigits.isEmpty() ? QStringView(u"0") : integerDigits);
    if (!fractionDigits.isEmpty())
        out += u'点' + digitByDigit(fractionDigits);
    return out;
}

QString counted(QStringView digits)
{
    return digits == u"2" ? QStringLiteral("两") : cardinal(digits);
}

} // namespace vellora::chinese_numbers
