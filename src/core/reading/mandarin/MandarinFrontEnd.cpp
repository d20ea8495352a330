#include "core/reading/mandarin/MandarinFrontEnd.h"

#include "core/reading/mandarin/ChineseNumbers.h"
#include "core/reading/speech/LatinRuns.h"

#include <QHash>

#include <algorithm>
#include <numeric>
#include <optional>

namespace vellora {

namespace cn = chinese_numbers;

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isHan(char32_t u)
{
    return (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x20000 && u <= 0x3FFFF)
        || (u >= 0xF900 && u <= 0xFAFF);
}

// Full-width digits, letters and the signs that go with numbers count as their
// ASCII forms; every one is a single unit, so positions stay.
QString foldFullWidth(QStringView text)
{
    QString out = text.toString();
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t u = out[i].unicode();
        const bool digitOrLetter = (u >= 0xFF10 && u <= 0xFF19) || (u >= 0xFF21 && u <= 0xFF3A) || (u >= 0xFF41 && u <= 0xFF5A);
        if (digitOrLetter || u == 0xFF05 || u == 0xFF0B || u == 0xFF0D || u == 0xFF0E || u == 0xFF0F || u == 0xFF1D)
            out[i] = QChar(char16_t(u - 0xFEE0));
        else if (u == 0xFF5E || u == 0x301C)
            out[i] = u'~';
        else if (u == 0x2212)
            out[i] = u'-';
    }
    // A full-width colon between digits is a time's or a ratio's.
    for (qsizetype i = 1; i + 1 < out.size(); ++i)
        if (out[i] == u'：' && isDigit(out[i - 1]) && isDigit(out[i + 1]))
            out[i] = u':';
    return out;
}

// Pinyin written with tone marks: the Mandarin voice reads it, English cannot.
bool looksLikeMarkedPinyin(QStringView run)
{
    static const QString marked = QStringLiteral("āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜü");
    static const QString pinyinOnly = QStringLiteral("ǎěǐǒǔǚāēīōūǖǘǜ");
    bool hasOwnMark = false;
    for (const QChar c : run) {
        if (pinyinOnly.contains(c))
            hasOwnMark = true;
        else if (!isAsciiLetter(c) && !marked.contains(c) && !c.isSpace() && !QStringLiteral(",.'-!?").contains(c))
            return false;
    }
    return hasOwnMark;
}

struct Unit {
    const char16_t *latin;
    const char16_t *chinese;
};
// Units written after a number; the longest first where one begins another.
constexpr Unit Units[] = {
    {u"km/h", u"公里每小时"}, {u"kg", u"千克"}, {u"km", u"公里"}, {u"cm", u"厘米"}, {u"mm", u"毫米"},
    {u"mg", u"毫克"}, {u"ml", u"毫升"}, {u"mL", u"毫升"}, {u"m", u"米"}, {u"g", u"克"}, {u"L", u"升"},
};

// Measure words after which 2 is 两.
const QString &measureWords()
{
    static const QString words = QStringLiteral("个位次件本只条张天周岁名种层辆台家双对斤点份句口年月倍遍分秒");
    return words;
}

// Words that end in 一, where it keeps its own tone.
bool endsWordWithYi(QChar before)
{
    static const QString starts = QStringLiteral("统唯万同单之第初十合专划均逐其归");
    return starts.contains(before);
}

bool isNumeral(QChar c)
{
    static const QString numerals = QStringLiteral("零一二三四五六七八九十百千万亿两幺第");
    return numerals.contains(c);
}

// Collects the runs and where their characters come from.
class RunBuilder {
public:
    void add(const QString &text, bool latin, int sourceStart, int sourceEnd)
    {
        if (text.isEmpty())
            return;
        PreparedRun &run = runFor(latin);
        run.text += text;
        int *source = grow(run.sourceOf, text.size() + 1);
        std::fill_n(source, text.size(), sourceStart);
        source[text.size()] = sourceEnd;
    }
    // One pinyin syllable for the characters from sourceStart to sourceEnd, after a
    // space when it follows another.
    void addSyllable(QLatin1String syllable, bool afterAnother, int sourceStart, int sourceEnd)
    {
        PreparedRun &run = runFor(false);
        if (afterAnother)
            run.text += u' ';
        run.text += syllable;
        const qsizetype added = syllable.size() + (afterAnother ? 1 : 0);
        int *source = grow(run.sourceOf, added + 1);
        std::fill_n(source, added, sourceStart);
        source[added] = sourceEnd;
    }
    // Text kept as it was: each character points to itself.
    void addVerbatim(QStringView text, bool latin, int sourceStart)
    {
        if (text.isEmpty())
            return;
        PreparedRun &run = runFor(latin);
        run.text += text;
        int *source = grow(run.sourceOf, text.size() + 1);
        std::iota(source, source + text.size() + 1, sourceStart);
    }
    QList<PreparedRun> take() { return std::move(m_runs); }

private:
    static int *grow(QList<int> &list, qsizetype by)
    {
        const qsizetype old = list.size();
        list.resize(old + by);
        return list.data() + old;
    }
    // The run that text of this kind joins, its end mark taken off for what follows.
    PreparedRun &runFor(bool latin)
    {
        if (m_runs.isEmpty() || m_runs.last().latin != latin)
            m_runs.append({QString(), latin, {}});
        PreparedRun &run = m_runs.last();
        if (!run.sourceOf.isEmpty())
            run.sourceOf.removeLast();
        return run;
    }

    QList<PreparedRun> m_runs;
};

struct Replacement {
    qsizetype length = 0;
    QString text;
};

class Preparer {
public:
    Preparer(QStringView text, const PinyinTable &table) : m_text(foldFullWidth(text)), m_table(table) {}

    QList<PreparedRun> run()
    {
        qsizetype rawStart = 0;
        qsizetype i = 0;
        while (i < m_text.size()) {
            if (const std::optional<Replacement> found = replacementAt(i)) {
                flushRaw(rawStart, i);
                m_out.add(found->text, false, int(i), int(i + found->length));
                i += found->length;
                rawStart = i;
            } else {
                ++i;
            }
        }
        flushRaw(rawStart, m_text.size());
        return m_out.take();
    }

private:
    QChar at(qsizetype i) const { return i >= 0 && i < m_text.size() ? m_text[i] : QChar(); }

    qsizetype digitsEnd(qsizetype i) const
    {
        while (i < m_text.size() && isDigit(m_text[i]))
            ++i;
        return i;
    }

    // Digits that belong to a Latin word: G20, COVID-19, iPhone 15.
    bool joinedToLatin(qsizetype i) const
    {
        if (isAsciiLetter(at(i - 1)) || isDigit(at(i - 1)) || at(i - 1) == u'.')
            return true;
        return (at(i - 1) == u'-' || at(i - 1) == u' ') && isAsciiLetter(at(i - 2));
    }

    std::optional<Replacement> replacementAt(qsizetype i)
    {
        const QChar c = m_text[i];
        if (c.unicode() >= 0x3400 && c.unicode() <= 0x9FFF)
            return std::nullopt; // no rule starts at a Chinese character
        if (auto digits = afterKeyword(i))
            return digits;
        if (auto op = operatorAt(i))
            return op;
        if (isDigit(c) || ((c == u'-' || c == u'+' || c == u'±') && isDigit(at(i + 1)))
            || (QStringLiteral("¥￥$€£").contains(c) && isDigit(at(i + 1)))) {
            if (joinedToLatin(i))
                return std::nullopt;
            return number(i);
        }
        return symbolAt(i);
    }

    // Digits after 电话, 手机, 号码, 密码, QQ, 编号: said one by one, 1 as 幺.
    std::optional<Replacement> afterKeyword(qsizetype i) const
    {
        if (!isDigit(at(i)) || isDigit(at(i - 1)))
            return std::nullopt;
        qsizetype k = i;
        while (k > 0 && (m_text[k - 1].isSpace() || m_text[k - 1] == u':' || m_text[k - 1] == u'：' || m_text[k - 1] == u'是'))
            --k;
        static const QStringList keywords = {QStringLiteral("电话"), QStringLiteral("手机"), QStringLiteral("号码"),
                                             QStringLiteral("密码"), QStringLiteral("QQ"), QStringLiteral("编号"),
                                             QStringLiteral("手机号"), QStringLiteral("电话号")};
        const QStringView before = QStringView(m_text).first(k);
        if (!std::any_of(keywords.begin(), keywords.end(), [&](const QString &w) { return before.endsWith(w); }))
            return std::nullopt;
        return digitString(i);
    }

    // A telephone-like string: digits, with hyphens and blanks between them.
    Replacement digitString(qsizetype i) const
    {
        QString out;
        qsizetype end = i;
        while (end < m_text.size()) {
            if (isDigit(m_text[end])) {
                out += cn::digitByDigit(QStringView(m_text).sliced(end, 1), true);
                ++end;
            } else if ((m_text[end] == u'-' || m_text[end] == u' ') && isDigit(at(end + 1))) {
                out += u' ';
                ++end;
            } else {
                break;
            }
        }
        return {end - i, out};
    }

    std::optional<Replacement> number(qsizetype i)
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
            currency = c == u'$' ? QStringLiteral("美元") : c == u'€' ? QStringLiteral("欧元") : c == u'£' ? QStringLiteral("英镑") : QStringLiteral("元");
            ++i;
        }
        const qsizetype intEnd = digitsEnd(i);
        const QStringView first = QStringView(m_text).sliced(i, intEnd - i);
        const bool plain = start == i;

        if (plain) {
            if (auto r = date(i, intEnd))
                return r;
            if (auto r = time(i, intEnd))
                return r;
            if (auto r = telephone(i, intEnd))
                return r;
            if (first.size() == 4 && at(intEnd) == u'年')
                return Replacement{intEnd - i, cn::digitByDigit(first)};
            if (auto r = fractionOrRatio(i, intEnd))
                return r;
        }

        // The number itself: thousands separators, a fraction.
        QString integer = first.toString();
        qsizetype end = intEnd;
        if (first.size() <= 3) {
            while (at(end) == u',' && digitsEnd(end + 1) == end + 4) {
                integer += QStringView(m_text).sliced(end + 1, 3);
                end += 4;
            }
        }
        QString fraction;
        if (at(end) == u'.' && isDigit(at(end + 1))) {
            const qsizetype fracEnd = digitsEnd(end + 1);
            fraction = QStringView(m_text).sliced(end + 1, fracEnd - end - 1).toString();
            end = fracEnd;
        }
        QString spoken = fraction.isEmpty() ? cn::cardinal(integer) : cn::decimal(integer, fraction);

        // A range: 3~5, 50-60 (only upwards, so that a difference is not read as one).
        if (plain && fraction.isEmpty() && (at(end) == u'~' || at(end) == u'-') && isDigit(at(end + 1))) {
            const qsizetype secondEnd = digitsEnd(end + 1);
            const QStringView second = QStringView(m_text).sliced(end + 1, secondEnd - end - 1);
            const bool upwards = second.size() <= 9 && integer.size() <= 9 && integer.toLongLong() < second.toLongLong();
            if (!isDigit(at(secondEnd)) && at(secondEnd) != u'.' && at(secondEnd) != u'-' && (at(end) == u'~' || upwards)) {
                const QString firstSpoken = spoken;
                const QString secondSpoken = cn::cardinal(second);
                const qsizetype afterRange = secondEnd;
                QString unit;
                const qsizetype unitEnd = suffix(afterRange, unit);
                if (unit == u"百分之" || unit == u"千分之")
                    return Replacement{unitEnd - start, unit + firstSpoken + u'到' + unit + secondSpoken};
                return Replacement{unitEnd - start, firstSpoken + u'到' + secondSpoken + unit};
            }
        }

        QString unit;
        end = suffix(end, unit);
        if (unit == u"百分之" || unit == u"千分之") {
            spoken = unit + spoken;
            unit.clear();
        }
        if (!currency.isEmpty() && unit.isEmpty() && at(end) != u'元')
            unit = currency;
        if (negative) {
            const bool temperature = unit.endsWith(u"度") || at(end) == u'度';
            prefix = temperature ? QStringLiteral("零下") : QStringLiteral("负");
        }
        if (plain && fraction.isEmpty() && unit.isEmpty() && integer == u"2" && measureWords().contains(at(end))
            && at(start - 1) != u'第')
            spoken = QStringLiteral("两");
        return Replacement{end - start, prefix + spoken + unit};
    }

    // What follows a number: a percent sign, a degree, a unit of measure. Returns
    // where the number's text ends.
    qsizetype suffix(qsizetype end, QString &unit) const
    {
        const QChar c = at(end);
        if (c == u'%') {
            unit = QStringLiteral("百分之");
            return end + 1;
        }
        if (c == u'‰') {
            unit = QStringLiteral("千分之");
            return end + 1;
        }
        if (c == u'℃' || (c == u'°' && at(end + 1) == u'C')) {
            unit = QStringLiteral("摄氏度");
            return end + (c == u'℃' ? 1 : 2);
        }
        if (c == u'℉' || (c == u'°' && at(end + 1) == u'F')) {
            unit = QStringLiteral("华氏度");
            return end + (c == u'℉' ? 1 : 2);
        }
        if (c == u'°') {
            unit = QStringLiteral("度");
            return end + 1;
        }
        const qsizetype gap = at(end) == u' ' ? 1 : 0;
        for (const Unit &u : Units) {
            const QStringView latin(u.latin);
            if (QStringView(m_text).sliced(std::min(end + gap, m_text.size())).startsWith(latin)
                && !isAsciiLetter(at(end + gap + latin.size()))) {
                unit = QString::fromUtf16(u.chinese);
                return end + gap + latin.size();
            }
        }
        return end;
    }

    // 2024-01-15, 2024/1/15, 2024.1.15 -> 二零二四年一月十五日
    std::optional<Replacement> date(qsizetype i, qsizetype yearEnd) const
    {
        const QChar sep = at(yearEnd);
        if (yearEnd - i != 4 || (sep != u'-' && sep != u'/' && sep != u'.'))
            return std::nullopt;
        const qsizetype monthEnd = digitsEnd(yearEnd + 1);
        if (monthEnd - yearEnd - 1 < 1 || monthEnd - yearEnd - 1 > 2 || at(monthEnd) != sep)
            return std::nullopt;
        const qsizetype dayEnd = digitsEnd(monthEnd + 1);
        if (dayEnd - monthEnd - 1 < 1 || dayEnd - monthEnd - 1 > 2 || isDigit(at(dayEnd)))
            return std::nullopt;
        const QStringView text(m_text);
        const int month = text.sliced(yearEnd + 1, monthEnd - yearEnd - 1).toInt();
        const int day = text.sliced(monthEnd + 1, dayEnd - monthEnd - 1).toInt();
        if (month < 1 || month > 12 || day < 1 || day > 31)
            return std::nullopt;
        return Replacement{dayEnd - i, cn::digitByDigit(text.sliced(i, 4)) + u'年' + cn::cardinal(QString::number(month))
                                           + u'月' + cn::cardinal(QString::number(day)) + u'日'};
    }

    // 12:30 -> 十二点三十分, 09:05 -> 九点零五分, 12:00 -> 十二点整
    std::optional<Replacement> time(qsizetype i, qsizetype hourEnd) const
    {
        if (hourEnd - i > 2 || at(hourEnd) != u':')
            return std::nullopt;
        const qsizetype minuteEnd = digitsEnd(hourEnd + 1);
        if (minuteEnd - hourEnd - 1 != 2)
            return std::nullopt;
        const QStringView text(m_text);
        const int hour = text.sliced(i, hourEnd - i).toInt();
        const int minute = text.sliced(hourEnd + 1, 2).toInt();
        if (hour > 24 || minute > 59)
            return std::nullopt;
        qsizetype end = minuteEnd;
        int second = -1;
        if (at(end) == u':' && digitsEnd(end + 1) == end + 3) {
            second = text.sliced(end + 1, 2).toInt();
            if (second > 59)
                return std::nullopt;
            end += 3;
        }
        if (isDigit(at(end)))
            return std::nullopt;
        QString out = cn::counted(QString::number(hour)) + u'点';
        const auto twoDigits = [](int value) {
            return value < 10 ? u'零' + cn::cardinal(QString::number(value)) : cn::cardinal(QString::number(value));
        };
        if (minute == 0 && second <= 0)
            out += u'整';
        else if (minute > 0 || second > 0)
            out += twoDigits(minute) + u'分';
        if (second > 0)
            out += twoDigits(second) + u'秒';
        return Replacement{end - i, out};
    }

    // Mobile numbers (11 digits from 13..19) and numbers with an area code (010-12345678).
    std::optional<Replacement> telephone(qsizetype i, qsizetype end) const
    {
        if (end - i == 11 && at(i) == u'1' && at(i + 1) >= u'3' && !isDigit(at(end)) && at(end) != u'.')
            return digitString(i);
        if (at(i) == u'0' && (end - i == 3 || end - i == 4) && at(end) == u'-') {
            const qsizetype localEnd = digitsEnd(end + 1);
            if (localEnd - end - 1 >= 7 && localEnd - end - 1 <= 8)
                return digitString(i);
        }
        return std::nullopt;
    }

    // 1/2 -> 二分之一; 16:9 (not a time) -> 十六比九.
    std::optional<Replacement> fractionOrRatio(qsizetype i, qsizetype end) const
    {
        const QChar sep = at(end);
        if ((sep != u'/' && sep != u':') || !isDigit(at(end + 1)))
            return std::nullopt;
        const qsizetype secondEnd = digitsEnd(end + 1);
        if (isDigit(at(secondEnd)) || at(secondEnd) == sep || at(secondEnd) == u'.')
            return std::nullopt;
        const QStringView text(m_text);
        const QStringView first = text.sliced(i, end - i);
        const QStringView second = text.sliced(end + 1, secondEnd - end - 1);
        if (sep == u'/')
            return Replacement{secondEnd - i, cn::cardinal(second) + QStringLiteral("分之") + cn::cardinal(first)};
        return Replacement{secondEnd - i, cn::cardinal(first) + u'比' + cn::cardinal(second)};
    }

    // + - × ÷ = ± ≥ ≤ between two numbers.
    std::optional<Replacement> operatorAt(qsizetype i) const
    {
        static const QHash<QChar, QString> words = {
            {u'+', QStringLiteral("加")},   {u'×', QStringLiteral("乘")},       {u'*', QStringLiteral("乘")},
            {u'÷', QStringLiteral("除以")}, {u'=', QStringLiteral("等于")},     {u'≥', QStringLiteral("大于等于")},
            {u'≤', QStringLiteral("小于等于")}, {u'>', QStringLiteral("大于")}, {u'<', QStringLiteral("小于")},
            {u'-', QStringLiteral("减")},   {u'/', QStringLiteral("除以")},     {u'≠', QStringLiteral("不等于")},
        };
        // Blanks before the sign go with it.
        const qsizetype start = i;
        while (i < m_text.size() && m_text[i] == u' ')
            ++i;
        const auto word = i < m_text.size() ? words.constFind(m_text[i]) : words.cend();
        if (word == words.cend())
            return std::nullopt;
        qsizetype before = i;
        while (before > 0 && m_text[before - 1] == u' ')
            --before;
        qsizetype after = i + 1;
        while (after < m_text.size() && m_text[after] == u' ')
            ++after;
        if (!isDigit(at(before - 1)) || !(isDigit(at(after)) || (at(after) == u'-' && isDigit(at(after + 1)))))
            return std::nullopt;
        // Without blanks, a hyphen or a slash belongs to a range, a date or a fraction.
        if ((m_text[i] == u'-' || m_text[i] == u'/') && (before == i || after == i + 1))
            return std::nullopt;
        if (joinedToLatin(digitsStart(before)))
            return std::nullopt;
        return Replacement{after - start, *word};
    }

    qsizetype digitsStart(qsizetype end) const
    {
        while (end > 0 && isDigit(m_text[end - 1]))
            --end;
        return end;
    }

    // &, circled and Roman numerals; decorations and emoji say nothing.
    std::optional<Replacement> symbolAt(qsizetype i) const
    {
        const char16_t u = m_text[i].unicode();
        if (u == u'&')
            return Replacement{1, QStringLiteral("和")};
        if (u >= 0x2460 && u <= 0x2473)
            return Replacement{1, cn::cardinal(QString::number(u - 0x2460 + 1))};
        if (u >= 0x2160 && u <= 0x216B)
            return Replacement{1, cn::cardinal(QString::number(u - 0x2160 + 1))};
        if (u >= 0x2170 && u <= 0x217B)
            return Replacement{1, cn::cardinal(QString::number(u - 0x2170 + 1))};
        static const QString decorations = QStringLiteral("★☆●○◆◇■□▲△▼▽※→←↑↓♪♫♥♡✓✔✗✘◎❤");
        if (decorations.contains(m_text[i]) || (u >= 0x2600 && u <= 0x27BF) || u == 0xFE0F || u == 0x200D)
            return Replacement{1, QString()};
        if (QChar::isHighSurrogate(u) && QChar::isLowSurrogate(at(i + 1).unicode())) {
            const char32_t codePoint = QChar::surrogateToUcs4(u, at(i + 1).unicode());
            if (codePoint >= 0x1F000 && codePoint <= 0x1FAFF)
                return Replacement{2, QString()};
        }
        return std::nullopt;
    }

    // Text no rule above changed: Latin runs as they are, Chinese through the
    // polyphone words and the sandhi of 一 and 不.
    void flushRaw(qsizetype from, qsizetype to)
    {
        if (to <= from)
            return;
        qsizetype offset = from;
        for (const ScriptRun &piece : splitLatinRuns(QStringView(m_text).sliced(from, to - from).toString())) {
            if (piece.latin && !looksLikeMarkedPinyin(piece.text))
                m_out.addVerbatim(piece.text, true, int(offset));
            else if (piece.latin)
                m_out.addVerbatim(piece.text, false, int(offset));
            else
                addChinese(piece.text, int(offset));
            offset += piece.text.size();
        }
    }

    struct Slot {
        qsizetype at = 0;       // in the chunk
        qsizetype length = 1;   // UTF-16 units
        char32_t character = 0;
        QLatin1String syllable; // spoken as pinyin when not empty; points into the table
        bool wordEnd = false;   // the last syllable of a table word
    };

    int toneOfSlot(const Slot &slot) const
    {
        return slot.syllable.isEmpty() ? m_table.characterTone(slot.character) : toneOf(slot.syllable);
    }

    // The first syllable of a reading, taken off it.
    static QLatin1String takeSyllable(QLatin1String &reading)
    {
        const qsizetype space = reading.indexOf(u' ');
        const QLatin1String syllable = space < 0 ? reading : reading.left(space);
        reading = space < 0 ? QLatin1String() : reading.sliced(space + 1);
        return syllable;
    }

    // Chinese text goes through in phrases that end after a character of no word that
    // is not Han (mostly punctuation): what the sandhi looks at never crosses such a
    // character, and the cells of one phrase at a time stay small.
    void addChinese(const QString &chunk, int sourceStart)
    {
        m_emitted = {0, false};
        m_cells.clear();
        for (qsizetype j = 0; j < chunk.size();) {
            // After a numeral a measure word counts (两个人 is 两个 人, not 两 个人).
            const bool countedMeasure = j > 0 && isNumeral(chunk[j - 1]) && chunk[j - 1] != u'第'
                                     && measureWords().contains(chunk[j]);
            const PinyinTable::Match word = countedMeasure ? PinyinTable::Match{} : m_table.longestWordAt(chunk, j);
            if (word.length > 0) {
                QLatin1String reading = word.reading;
                for (qsizetype k = 0; k < word.length; ++k)
                    m_cells.append({j + k, 1, chunk[j + k].unicode(), takeSyllable(reading), k == word.length - 1});
                j += word.length;
                continue;
            }
            Slot slot{j, 1, chunk[j].unicode(), {}, false};
            if (chunk[j].isHighSurrogate() && j + 1 < chunk.size() && chunk[j + 1].isLowSurrogate()) {
                slot.length = 2;
                slot.character = QChar::surrogateToUcs4(chunk[j], chunk[j + 1]);
                // The voice knows no character beyond the basic plane: it would spell the code.
                if (isHan(slot.character))
                    slot.syllable = m_table.characterReading(slot.character);
            }
            m_cells.append(slot);
            j += slot.length;
            if (!isHan(slot.character))
                finishPhrase(chunk, sourceStart);
        }
        finishPhrase(chunk, sourceStart);
        m_out.addVerbatim(QStringView(chunk).sliced(m_emitted.verbatimFrom), false, sourceStart + int(m_emitted.verbatimFrom));
    }

    void finishPhrase(const QString &chunk, int sourceStart)
    {
        applySandhi();
        for (const Slot &slot : std::as_const(m_cells)) {
            if (slot.syllable.isEmpty()) {
                m_emitted.lastWasPinyin = false;
                continue;
            }
            m_out.addVerbatim(QStringView(chunk).sliced(m_emitted.verbatimFrom, slot.at - m_emitted.verbatimFrom), false,
                              sourceStart + int(m_emitted.verbatimFrom));
            const int source = sourceStart + int(slot.at);
            m_out.addSyllable(slot.syllable, m_emitted.lastWasPinyin, source, source + int(slot.length));
            m_emitted.lastWasPinyin = true;
            m_emitted.verbatimFrom = slot.at + slot.length;
        }
        m_cells.clear();
    }

    void applySandhi()
    {
        for (qsizetype k = 0; k < m_cells.size(); ++k) {
            Slot &slot = m_cells[k];
            if (slot.character != U'不' && slot.character != U'一')
                continue;
            const Slot *next = k + 1 < m_cells.size() ? &m_cells[k + 1] : nullptr;
            const int nextTone = next && isHan(next->character) ? toneOfSlot(*next) : 0;
            if (slot.character == U'不') {
                if (nextTone == 4)
                    slot.syllable = QLatin1String("bu2");
                continue;
            }
            const QChar before = k > 0 && m_cells[k - 1].character < 0x10000 ? QChar(char16_t(m_cells[k - 1].character)) : QChar();
            const QChar after = next && next->character < 0x10000 ? QChar(char16_t(next->character)) : QChar();
            const bool keepsOwnTone = slot.wordEnd || nextTone == 0 || nextTone == 5 || isNumeral(before) || isNumeral(after)
                                   || QStringLiteral("月号日").contains(after) || (k > 0 && next && m_cells[k - 1].character == next->character)
                                   || endsWordWithYi(before);
            if (keepsOwnTone)
                slot.syllable = slot.wordEnd ? slot.syllable : QLatin1String();
            else
                slot.syllable = nextTone == 4 ? QLatin1String("yi2") : QLatin1String("yi4");
        }
    }

    QString m_text;
    const PinyinTable &m_table;
    RunBuilder m_out;
    QList<Slot> m_cells; // of the phrase being prepared
    struct {
        qsizetype verbatimFrom = 0; // characters kept as they are go out together
        bool lastWasPinyin = false;
    } m_emitted;
};

} // namespace

MandarinFrontEnd::MandarinFrontEnd(PinyinTable table) : m_table(std::move(table)) {}

QList<PreparedRun> MandarinFrontEnd::prepare(QStringView text) const
{
    return Preparer(text, m_table).run();
}

QString MandarinFrontEnd::spokenText(QStringView text) const
{
    QString out;
    for (const PreparedRun &run : prepare(text))
        out += run.text;
    return out;
}

} // namespace vellora
