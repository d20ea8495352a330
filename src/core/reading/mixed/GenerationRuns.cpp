/*
 * Plans and applies the voice switches, silences and converted numbers used when text is turned
 * into sound files. GenerationPlanner walks the scanned characters once and records Insertions at
 * text positions. It adds a switch when a run of the other kind opens, a pause for a matching
 * symbol and a Digits entry when a long digit string ends. buildMixedMarkup sorts these and copies
 * the text around them into markup, while splitIntoSegments cuts the text at them into pieces for
 * one voice each.
 */
#include "core/reading/mixed/GenerationRuns.h"

#include "core/reading/mixed/CharacterScan.h"

#include <algorithm>
#include <cmath>

namespace vellora {

namespace {

// What the generation cutter plans at a position of the text.
struct Insertion {
    enum Kind { ChineseRun = 1, LettersRun = 2, Pause = 3, Digits = 4 };
    qsizetype at = 0;
    Kind kind = ChineseRun;
    QString found; // the text at `at` that the insertion replaces
    double pauseSeconds = 0;
};

class GenerationPlanner {
public:
    GenerationPlanner(const NumberRule &rule, const QList<PauseSymbol> *pauses) : m_rule(rule), m_withPauses(pauses)
    {
        // Only symbols with a pause take part; the music markers never do.
        if (pauses)
            for (const PauseSymbol &symbol : *pauses)
                if (const double seconds = pauseSecondsOf(symbol.pauseTime);
                    seconds > 0 && !PauseSymbolTable::isMarkerSymbol(symbol.symbol))
                    m_pauses.append({symbol.symbol, seconds});
    }

    QList<Insertion> plan(QStringView text)
    {
        for (const ScannedCharacter &character : scanCharacters(text)) {
            const QStringView found = text.sliced(character.at, character.length);
            // take runs before planPause, so a run switch at a character is planned ahead of its
            // silence.
            take(character, found);
            if (m_withPauses)
                planPause(character.at, found);
        }
        flush();
        return std::move(m_planned);
    }

private:
    enum class Label { None, Letters, Chinese };

    void take(const ScannedCharacter &character, QStringView found)
    {
        switch (character.charClass) {
        case CharClass::Letter:
            flush();
            openRun(Label::Letters, character.at, found);
            return;
        case CharClass::Symbol:
            // A "." does not end a number: after digits it marks a decimal, and it restarts the
            // count. The mark holds until the next flush, so "3.14159" is never converted.
            if (found == u".") {
                if (m_digitCount > 0)
                    m_decimalMark = true;
                m_digitCount = 0;
                m_digits.clear();
            } else {
                flush();
            }
            return;
        case CharClass::Digit:
            // With digitsAfterLettersStayLetters on, a digit opens a Chinese run only before any
            // run exists, since the label never returns to None; digits after letters then stay in
            // the letter run uncounted. With it off, a digit opens a Chinese run unless one is
            // current.
            if (m_rule.digitsAfterLettersStayLetters ? m_label == Label::None : m_label != Label::Chinese)
                openRun(Label::Chinese, character.at, found);
            if (m_rule.longNumbersAsDigits && m_label == Label::Chinese) {
                if (m_digitCount == 0)
                    m_digitStart = character.at;
                m_digits += found;
                ++m_digitCount;
            }
            return;
        case CharClass::Other:
            flush();
            openRun(Label::Chinese, character.at, found);
            return;
        }
    }

    void openRun(Label label, qsizetype at, QStringView found)
    {
        if (m_label == label)
            return;
        m_label = label;
        const auto kind = label == Label::Letters ? Insertion::LettersRun : Insertion::ChineseRun;
        m_planned.append({at, kind, found.toString(), 0});
    }

    void planPause(qsizetype at, QStringView found)
    {
        for (const Pause &pause : m_pauses) {
            if (pause.symbol == found) {
                m_planned.append({at, Insertion::Pause, found.toString(), pause.seconds});
                return;
            }
        }
    }

    void flush()
    {
        // Only a digit string longer than the threshold and not part of a decimal becomes a Digits
        // insertion; e.g. with threshold 4, "12345" converts but "2024" does not. It is appended
        // when the string ends, after the switch its first digit may have opened.
        if (m_rule.longNumbersAsDigits && m_digitCount > 0 && m_digitCount > m_rule.threshold && !m_decimalMark)
            m_planned.append({m_digitStart, Insertion::Digits, m_digits, 0});
        m_digitCount = 0;
        m_decimalMark = false;
        m_digits.clear();
    }

    struct Pause {
        QString symbol;
        double seconds;
    };

    const NumberRule &m_rule;
    bool m_withPauses;
    QList<Pause> m_pauses;
    QList<Insertion> m_planned;
    Label m_label = Label::None;
    int m_digitCount = 0;
    qsizetype m_digitStart = 0;
    QString m_digits;
    bool m_decimalMark = false;
};

} // namespace

QString voiceSwitchMarkup(const QString &voice, const QString &volume, const QString &rate)
{
    return QStringLiteral("<voice required=\"NAME=") + voice + QStringLiteral("\"/><volume level=\"") + volume
           + QStringLiteral("\"/><rate absspeed=\"") + rate + QStringLiteral("\"/>");
}

// 0.57 * 1000 can come out just under 570, which floor alone would turn into 569; the added 1e-6
// lifts it back to 570.
QString silenceMarkup(double seconds)
{
    // A pause text such as "0.57" is meant as 570 ms, whatever its binary value.
    const auto ms = qint64(std::floor(seconds * 1000.0 + 1e-6));
    return QStringLiteral("<silence msec=\"") + QString::number(ms) + QStringLiteral("\"/>");
}

QString buildMixedMarkup(QStringView text, const MixedMarkupOptions &options)
{
    QList<Insertion> planned = GenerationPlanner(options.numbers, &options.pauses).plan(text);
    // Planned in increasing position; kept in planning order where two share one.
    std::stable_sort(planned.begin(), planned.end(),
                     [](const Insertion &a, const Insertion &b) { return a.at < b.at; });
    // One pass over the text: a run's switch goes in front of its first character, a
    // silence or a converted number replaces what it found. Where two meet at one
    // place the switch comes first, as planned; a replacement never overlaps another.
    QString marked;
    marked.reserve(text.size() + planned.size() * (options.chineseSwitch.size() + 8));
    qsizetype copied = 0;
    for (const Insertion &insertion : planned) {
        // An insertion that falls inside text a silence or number has already replaced is dropped.
        if (insertion.at < copied)
            continue;
        marked += text.sliced(copied, insertion.at - copied);
        copied = insertion.at;
        switch (insertion.kind) {
        case Insertion::ChineseRun:
            marked += options.chineseSwitch;
            break;
        case Insertion::LettersRun:
            marked += options.lettersSwitch;
            break;
        case Insertion::Pause:
            // The symbol is consumed from the source either way and written back in front of its
            // silence only when kept; e.g. a "，" with a 0.5 s pause becomes "，<silence
            // msec="500"/>".
            if (options.keepPauseSymbol)
                marked += insertion.found;
            marked += silenceMarkup(insertion.pauseSeconds);
            copied += insertion.found.size();
            break;
        case Insertion::Digits:
            marked += toChineseDigits(insertion.found);
            copied += insertion.found.size();
            break;
        }
    }
    marked += text.sliced(copied);
    return marked;
}

RunList splitIntoSegments(QStringView text, const NumberRule &numbers)
{
    // With no pause list, only switches and Digits insertions cut the text, and everything before
    // the first insertion is left out.
    const QList<Insertion> planned = GenerationPlanner(numbers, nullptr).plan(text);
    RunList segments;
    // Example with long numbers on and threshold 4: "12345ab" plans ChineseRun at 0, Digits at 0
    // and LettersRun at 5, giving pieces "", "一二三四五" and "ab". The empty piece is skipped, and the
    // other two become one Chinese and one Letters segment.
    for (qsizetype i = 0; i < planned.size(); ++i) {
        const Insertion &start = planned.at(i);
        const qsizetype end = i + 1 < planned.size() ? planned.at(i + 1).at : text.size();
        QString piece = text.sliced(start.at, end - start.at).toString();
        RunKind kind = RunKind::Chinese;
        if (start.kind == Insertion::LettersRun) {
            kind = RunKind::Letters;
        } else if (start.kind == Insertion::Digits) {
            // Only the counted digits, not later short numbers of the same piece.
            piece.replace(0, start.found.size(), toChineseDigits(start.found));
        }
        // A Digits piece counts as Chinese and so joins a Chinese segment before it.
        if (!segments.isEmpty() && segments.last().kind == kind)
            segments.last().text += piece;
        else if (!piece.isEmpty())
            segments.append(Run{piece, kind});
    }
    return segments;
}

} // namespace vellora
