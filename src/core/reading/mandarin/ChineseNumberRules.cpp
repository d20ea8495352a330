/*
 * Turns the number, sign or symbol that starts at one position of folded text into Mandarin words.
 * ruleAt tries rules in a fixed order: digits after a keyword, operators, numbers with an optional
 * sign or currency, and then other symbols. For a plain number, number() tries dates, times,
 * telephone numbers, years and fractions or ratios before reading a cardinal or decimal with an
 * optional range and unit. Each rule returns a TextReplacement holding how many characters it
 * consumed and what is spoken for them. The chinese_numbers helpers do the spelling.
 */
#include "core/reading/mandarin/ChineseNumberRules.h"

#include "core/reading/mandarin/ChineseNumbers.h"

#include <QStringList>

#include <algorithm>

namespace vellora {

namespace cn = chinese_numbers;
using mandarin_characters::isAsciiLetter;
using mandarin_characters::isDigit;
using mandarin_characters::measureWords;

namespace {

// A unit's abbreviation as written after a number, and the Chinese words spoken for it.
struct Unit {
    const char16_t *latin;
    const char16_t *chinese;
};
// Units written after a number; the longest first where one begins another.
constexpr Unit Units[] = {
    {u"km/h", u"公里每小时"}, {u"kg", u"千克"}, {u"km", u"公里"}, {u"cm", u"厘米"}, {u"mm", u"毫米"}, {u"mg", u"毫克"},
    {u"ml", u"毫升"},         {u"mL", u"毫升"}, {u"m", u"米"},    {u"g", u"克"},    {u"L", u"升"},
};

} // namespace

// Earlier rules shadow later ones. For example, "电话123" is read digit by digit before number()
// could read it as a cardinal. An operator match at i also comes before '-' or '+' is taken as a
// sign.
std::optional<TextReplacement> ChineseNumberRules::ruleAt(qsizetype i) const
{
    const QChar c = m_text[i];
    if (auto digits = afterKeyword(i))
        return digits;
    if (auto op = m_symbols.operatorAt(i))
        return op;
    // A sign or currency symbol counts only when a digit follows it directly. "-5" starts a
    // number, but "- 5" does not.
    if (isDigit(c) || ((c == u'-' || c == u'+' || c == u'±') && isDigit(m_text.at(i + 1))) ||
        (QStringLiteral("¥￥$€£").contains(c) && isDigit(m_text.at(i + 1)))) {
        // Digits joined to Latin letters get no rule here at all, not even a symbol rule. They are
        // left for the Latin voice.
        if (m_text.joinedToLatin(i))
            return std::nullopt;
        return number(i);
    }
    return m_symbols.symbolAt(i);
}

// Digits after 电话, 手机, 号码, 密码, QQ, 编号: said one by one, 1 as 幺.
std::optional<TextReplacement> ChineseNumberRules::afterKeyword(qsizetype i) const
{
    // The rule starts only at the first digit of a run, so it never fires in the middle of a
    // number.
    if (!isDigit(m_text.at(i)) || isDigit(m_text.at(i - 1)))
        return std::nullopt;
    qsizetype k = i;
    // Steps back over blanks, colons and 是. This lets "号码是 123" and "电话：123" still find their
    // keyword.
    while (k > 0 &&
           (m_text[k - 1].isSpace() || m_text[k - 1] == u':' || m_text[k - 1] == u'：' || m_text[k - 1] == u'是'))
        --k;
    static const QStringList keywords = {QStringLiteral("电话"),   QStringLiteral("手机"),  QStringLiteral("号码"),
                                         QStringLiteral("密码"),   QStringLiteral("QQ"),    QStringLiteral("编号"),
                                         QStringLiteral("手机号"), QStringLiteral("电话号")};
    const QStringView before = m_text.view().first(k);
    if (!std::any_of(keywords.begin(), keywords.end(), [&](const QString &w) { return before.endsWith(w); }))
        return std::nullopt;
    // For example, "密码是 1234" becomes "幺二三四", because 1 is said as 幺.
    return digitString(i);
}

// A telephone-like string: digits, with hyphens and blanks between them.
TextReplacement ChineseNumberRules::digitString(qsizetype i) const
{
    // A hyphen or blank becomes a pause only when a digit follows it. A trailing hyphen ends the
    // string and is not consumed. For example, "010-1234" becomes "零幺零 幺二三四", consuming 8
    // characters.
    QString out;
    qsizetype end = i;
    while (end < m_text.size()) {
        if (isDigit(m_text[end])) {
            out += cn::digitByDigit(m_text.view().sliced(end, 1), true);
            ++end;
        } else if ((m_text[end] == u'-' || m_text[end] == u' ') && isDigit(m_text.at(end + 1))) {
            out += u' ';
            ++end;
        } else {
            break;
        }
    }
    return {end - i, out};
}

std::optional<TextReplacement> ChineseNumberRules::number(qsizetype i) const
{
    const qsizetype start = i;
    QString prefix;
    QString currency;
    bool negative = false;
    const QChar c = m_text[i];
    if (c == u'-') {
        negative = true;
        ++i;
    } else if (c == u'+') {
        prefix = QStringLiteral("正");
        ++i;
    } else if (c == u'±') {
        prefix = QStringLiteral("正负");
        ++i;
    } else if (!isDigit(c)) {
        // Any other currency sign that reaches this branch (¥ or ￥) is read as 元.
        currency = c == u'$' ? QStringLiteral("美元")
            : c == u'€'      ? QStringLiteral("欧元")
            : c == u'£'      ? QStringLiteral("英镑")
                             : QStringLiteral("元");
        ++i;
    }
    const qsizetype intEnd = m_text.digitsEnd(i);
    const QStringView first = m_text.view().sliced(i, intEnd - i);
    // plain is true only when no sign or currency was consumed. Dates, times, telephone numbers,
    // years and fractions are tried only then.
    const bool plain = start == i;

    if (plain) {
        if (auto r = date(i, intEnd))
            return r;
        if (auto r = time(i, intEnd))
            return r;
        if (auto r = telephone(i, intEnd))
            return r;
        // A four-digit year before 年 is read digit by digit: "2024年" becomes "二零二四". The 年 is not
        // consumed and is read as text.
        if (first.size() == 4 && m_text.at(intEnd) == u'年')
            return TextReplacement{intEnd - i, cn::digitByDigit(first)};
        if (auto r = fractionOrRatio(i, intEnd))
            return r;
    }

    // The number itself: thousands separators, a fraction.
    QString integer = first.toString();
    qsizetype end = intEnd;
    // Thousands separators are joined only when the first group has at most three digits and each
    // comma is followed by exactly three digits. "1,234,567" is read as 1234567. In "1,23" the
    // comma ends the number.
    if (first.size() <= 3) {
        while (m_text.at(end) == u',' && m_text.digitsEnd(end + 1) == end + 4) {
            integer += m_text.view().sliced(end + 1, 3);
            end += 4;
        }
    }
    QString fraction;
    // A dot followed by a digit starts a fraction: "3.14" becomes 三点一四.
    if (m_text.at(end) == u'.' && isDigit(m_text.at(end + 1))) {
        const qsizetype fracEnd = m_text.digitsEnd(end + 1);
        fraction = m_text.view().sliced(end + 1, fracEnd - end - 1).toString();
        end = fracEnd;
    }
    QString spoken = fraction.isEmpty() ? cn::cardinal(integer) : cn::decimal(integer, fraction);

    // A range: 3~5, 50-60 (only upwards, so that a difference is not read as one).
    if (plain && fraction.isEmpty() && (m_text.at(end) == u'~' || m_text.at(end) == u'-') &&
        isDigit(m_text.at(end + 1))) {
        const qsizetype secondEnd = m_text.digitsEnd(end + 1);
        const QStringView second = m_text.view().sliced(end + 1, secondEnd - end - 1);
        const bool upwards = second.size() <= 9 && integer.size() <= 9 && integer.toLongLong() < second.toLongLong();
        // The second number may not be followed by a digit, a dot or a hyphen, so "1-2-3" is not
        // read as a range.
        if (!isDigit(m_text.at(secondEnd)) && m_text.at(secondEnd) != u'.' && m_text.at(secondEnd) != u'-' &&
            (m_text.at(end) == u'~' || upwards)) {
            const QString firstSpoken = spoken;
            const QString secondSpoken = cn::cardinal(second);
            const qsizetype afterRange = secondEnd;
            QString unit;
            // A unit after the second number applies to both numbers. A percent sign goes before
            // each one: "3~5%" becomes 百分之三到百分之五, and "3~5kg" becomes 三到五千克.
            const qsizetype unitEnd = suffix(afterRange, unit);
            if (unit == u"百分之" || unit == u"千分之")
                return TextReplacement{unitEnd - start, unit + firstSpoken + u'到' + unit + secondSpoken};
            return TextReplacement{unitEnd - start, firstSpoken + u'到' + secondSpoken + unit};
        }
    }

    QString unit;
    end = suffix(end, unit);
    // A percent or per-mille unit is spoken in front of the number: "50%" becomes 百分之五十.
    if (unit == u"百分之" || unit == u"千分之") {
        spoken = unit + spoken;
        unit.clear();
    }
    // A currency becomes the unit only when there is no other unit and no 元 follows. "$5" becomes
    // 五美元, but "¥5元" becomes 五 and leaves 元 to be read as text.
    if (!currency.isEmpty() && unit.isEmpty() && m_text.at(end) != u'元')
        unit = currency;
    if (negative) {
        // A negative number is a temperature when a degree unit was read or 度 follows. "-5℃"
        // becomes 零下五摄氏度, while "-5" becomes 负五.
        const bool temperature = unit.endsWith(u"度") || m_text.at(end) == u'度';
        prefix = temperature ? QStringLiteral("零下") : QStringLiteral("负");
    }
    // A bare 2 before a measure word is read as 两, unless 第 precedes it: "2个" becomes 两个, while
    // "第2个" keeps 二.
    if (plain && fraction.isEmpty() && unit.isEmpty() && integer == u"2" && measureWords().contains(m_text.at(end)) &&
        m_text.at(start - 1) != u'第')
        spoken = QStringLiteral("两");
    return TextReplacement{end - start, prefix + spoken + unit};
}

// What follows a number: a percent sign, a degree, a unit of measure. Returns
// where the number's text ends.
qsizetype ChineseNumberRules::suffix(qsizetype end, QString &unit) const
{
    const QChar c = m_text.at(end);
    if (c == u'%') {
        unit = QStringLiteral("百分之");
        return end + 1;
    }
    if (c == u'‰') {
        unit = QStringLiteral("千分之");
        return end + 1;
    }
    // ℃ is one character and °C is two, so the consumed length differs.
    if (c == u'℃' || (c == u'°' && m_text.at(end + 1) == u'C')) {
        unit = QStringLiteral("摄氏度");
        return end + (c == u'℃' ? 1 : 2);
    }
    if (c == u'℉' || (c == u'°' && m_text.at(end + 1) == u'F')) {
        unit = QStringLiteral("华氏度");
        return end + (c == u'℉' ? 1 : 2);
    }
    if (c == u'°') {
        unit = QStringLiteral("度");
        return end + 1;
    }
    // One blank is allowed between a number and a Latin unit, as in "5 kg". If no unit matches,
    // the blank is not consumed.
    const qsizetype gap = m_text.at(end) == u' ' ? 1 : 0;
    // The first match wins, so km/h is tried before km, and kg is tried before g.
    for (const Unit &u : Units) {
        const QStringView latin(u.latin);
        // A unit must not run on into more letters. In "5 meters" the m is followed by e, so it is
        // not read as 米.
        if (m_text.view().sliced(std::min(end + gap, m_text.size())).startsWith(latin) &&
            !isAsciiLetter(m_text.at(end + gap + latin.size()))) {
            unit = QString::fromUtf16(u.chinese);
            return end + gap + latin.size();
        }
    }
    return end;
}

// 2024-01-15, 2024/1/15, 2024.1.15 -> 二零二四年一月十五日
std::optional<TextReplacement> ChineseNumberRules::date(qsizetype i, qsizetype yearEnd) const
{
    const QChar sep = m_text.at(yearEnd);
    // The year must be exactly four digits, followed by '-', '/' or '.'. The month must repeat the
    // same separator.
    if (yearEnd - i != 4 || (sep != u'-' && sep != u'/' && sep != u'.'))
        return std::nullopt;
    const qsizetype monthEnd = m_text.digitsEnd(yearEnd + 1);
    if (monthEnd - yearEnd - 1 < 1 || monthEnd - yearEnd - 1 > 2 || m_text.at(monthEnd) != sep)
        return std::nullopt;
    const qsizetype dayEnd = m_text.digitsEnd(monthEnd + 1);
    // The day has one or two digits and must not run into a third digit.
    if (dayEnd - monthEnd - 1 < 1 || dayEnd - monthEnd - 1 > 2 || isDigit(m_text.at(dayEnd)))
        return std::nullopt;
    const QStringView text = m_text.view();
    const int month = text.sliced(yearEnd + 1, monthEnd - yearEnd - 1).toInt();
    const int day = text.sliced(monthEnd + 1, dayEnd - monthEnd - 1).toInt();
    // An out-of-range month or day, as in "2024-13-01", is not a date, and the later rules are
    // tried instead.
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    // The year is read digit by digit, and the month and day as cardinals: "2024/1/15" becomes
    // 二零二四年一月十五日.
    return TextReplacement{dayEnd - i,
                           cn::digitByDigit(text.sliced(i, 4)) + u'年' + cn::cardinal(QString::number(month)) + u'月' +
                               cn::cardinal(QString::number(day)) + u'日'};
}

// 12:30 -> 十二点三十分, 09:05 -> 九点零五分, 12:00 -> 十二点整
std::optional<TextReplacement> ChineseNumberRules::time(qsizetype i, qsizetype hourEnd) const
{
    // The hour has at most two digits, and the minute must have exactly two. "16:9" therefore
    // fails here and becomes a ratio.
    if (hourEnd - i > 2 || m_text.at(hourEnd) != u':')
        return std::nullopt;
    const qsizetype minuteEnd = m_text.digitsEnd(hourEnd + 1);
    if (minuteEnd - hourEnd - 1 != 2)
        return std::nullopt;
    const QStringView text = m_text.view();
    const int hour = text.sliced(i, hourEnd - i).toInt();
    const int minute = text.sliced(hourEnd + 1, 2).toInt();
    if (hour > 24 || minute > 59)
        return std::nullopt;
    qsizetype end = minuteEnd;
    int second = -1;
    // Seconds are optional and are read only when exactly two digits follow a second colon.
    if (m_text.at(end) == u':' && m_text.digitsEnd(end + 1) == end + 3) {
        second = text.sliced(end + 1, 2).toInt();
        if (second > 59)
            return std::nullopt;
        end += 3;
    }
    if (isDigit(m_text.at(end)))
        return std::nullopt;
    // counted turns an hour of 2 into 两: "2:05" becomes 两点零五分.
    QString out = cn::counted(QString::number(hour)) + u'点';
    const auto twoDigits = [](int value) {
        return value < 10 ? u'零' + cn::cardinal(QString::number(value)) : cn::cardinal(QString::number(value));
    };
    if (minute == 0 && second <= 0)
        out += u'整';
    else if (minute > 0 || second > 0)
        out += twoDigits(minute) + u'分';
    // For example, "09:05:07" becomes 九点零五分零七秒.
    if (second > 0)
        out += twoDigits(second) + u'秒';
    return TextReplacement{end - i, out};
}

// Mobile numbers (11 digits from 13..19) and numbers with an area code (010-12345678).
std::optional<TextReplacement> ChineseNumberRules::telephone(qsizetype i, qsizetype end) const
{
    // A mobile number is 11 digits, starting with 1 followed by a digit from 3 to 9, with no digit
    // or dot after it.
    if (end - i == 11 && m_text.at(i) == u'1' && m_text.at(i + 1) >= u'3' && !isDigit(m_text.at(end)) &&
        m_text.at(end) != u'.')
        return digitString(i);
    // A landline number is an area code of 3 or 4 digits starting with 0, then a hyphen, then 7 or
    // 8 digits. "010-12345678" is read digit by digit, and the hyphen becomes a pause.
    if (m_text.at(i) == u'0' && (end - i == 3 || end - i == 4) && m_text.at(end) == u'-') {
        const qsizetype localEnd = m_text.digitsEnd(end + 1);
        if (localEnd - end - 1 >= 7 && localEnd - end - 1 <= 8)
            return digitString(i);
    }
    return std::nullopt;
}

// 1/2 -> 二分之一; 16:9 (not a time) -> 十六比九.
std::optional<TextReplacement> ChineseNumberRules::fractionOrRatio(qsizetype i, qsizetype end) const
{
    const QChar sep = m_text.at(end);
    if ((sep != u'/' && sep != u':') || !isDigit(m_text.at(end + 1)))
        return std::nullopt;
    const qsizetype secondEnd = m_text.digitsEnd(end + 1);
    // "1/2/3", "1:2:3" and "1/2.5" are rejected as a whole, so no part of them is read as a
    // fraction or ratio.
    if (isDigit(m_text.at(secondEnd)) || m_text.at(secondEnd) == sep || m_text.at(secondEnd) == u'.')
        return std::nullopt;
    const QStringView text = m_text.view();
    const QStringView first = text.sliced(i, end - i);
    const QStringView second = text.sliced(end + 1, secondEnd - end - 1);
    if (sep == u'/')
        return TextReplacement{secondEnd - i, cn::cardinal(second) + QStringLiteral("分之") + cn::cardinal(first)};
    return TextReplacement{secondEnd - i, cn::cardinal(first) + u'比' + cn::cardinal(second)};
}

} // namespace vellora
