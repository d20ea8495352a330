/*
 * Cuts a generation text into the sentences compatible generation speaks one by one.
 * cutCompatibleSentences finds every occurrence of each pause symbol, sorts them by position and
 * slices the text between them. planCompatibleSentences turns the slices into engine pieces, plain
 * text or markup with voice switches, by reading kind and mixed reading. In role reading
 * roleStretches first finds the role markers, and each stretch behind a marker is cut on its own,
 * its role's voice switch in front of every sentence.
 */
#include "core/soundfile/CompatibleSentences.h"

#include "core/reading/mixed/GenerationRuns.h"
#include "core/reading/roles/RoleMarkers.h"

#include <algorithm>

namespace vellora {

namespace {

// A found pause symbol: its position, its length and the pause it closes with.
struct Boundary {
    qsizetype at = 0;
    qsizetype length = 0;
    double pauseSeconds = 0;
};

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isOnlyLineBreaks(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'\r' || c == u'\n'; });
}

// Text inside markup has &, < and > escaped so it is not taken as a tag: "a<b" becomes "a&lt;b".
QString escapedForMarkup(QStringView text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&')
            escaped += QStringLiteral("&amp;");
        else if (c == u'<')
            escaped += QStringLiteral("&lt;");
        else if (c == u'>')
            escaped += QStringLiteral("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

struct RoleStretch {
    qsizetype from = 0;
    qsizetype to = 0;
    int row = 0;
};

// Where each named role speaks: from behind its marker to the next marker. Of two
// markers that overlap, the earlier row's wins.
QList<RoleStretch> roleStretches(QStringView text, const QList<RoleRow> &roles)
{
    struct Found {
        qsizetype at;
        qsizetype length;
        int row;
    };
    QList<Found> markers;
    for (int row = 0; row < roles.size(); ++row) {
        // Roles that roleTakesPart turns down get no markers.
        if (!roleTakesPart(roles.at(row).name))
            continue;
        const QString marker = roles.at(row).name + RoleMarkerColon;
        // The search moves on by one character, so every occurrence is seen; one overlapping a
        // marker already found, of this row or an earlier one, is dropped.
        for (qsizetype at = text.indexOf(marker); at >= 0; at = text.indexOf(marker, at + 1)) {
            const bool taken = std::any_of(markers.cbegin(), markers.cend(), [&](const Found &other) {
                return at < other.at + other.length && other.at < at + marker.size();
            });
            if (!taken)
                markers.append({at, marker.size(), row});
        }
    }
    std::sort(markers.begin(), markers.end(), [](const Found &a, const Found &b) { return a.at < b.at; });
    QList<RoleStretch> stretches;
    for (qsizetype i = 0; i < markers.size(); ++i) {
        // A stretch runs from behind its marker to the next marker's start, or to the text's end:
        // markers at 0 (length 2) and 10 give the stretch 2 to 10.
        const qsizetype end = i + 1 < markers.size() ? markers.at(i + 1).at : text.size();
        stretches.append({markers.at(i).at + markers.at(i).length, end, markers.at(i).row});
    }
    return stretches;
}

} // namespace

QList<CutSentence> cutCompatibleSentences(QStringView text, const QList<PauseSymbol> &pauses, bool includeSymbol)
{
    QList<Boundary> boundaries;
    for (const PauseSymbol &symbol : pauses) {
        // An empty symbol would match everywhere, and music markers are no sentence ends.
        if (symbol.symbol.isEmpty() || PauseSymbolTable::isMarkerSymbol(symbol.symbol))
            continue;
        // A negative pause counts as 0 seconds.
        const double seconds = std::max(0.0, pauseSecondsOf(symbol.pauseTime));
        const qsizetype length = symbol.symbol.size();
        // The next search starts behind the match, so one symbol's matches never overlap; those of
        // different symbols can.
        for (qsizetype at = text.indexOf(symbol.symbol, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(symbol.symbol, at + length, Qt::CaseInsensitive)) {
            // "3.14" is not cut at its ".", but "end." and ".5" are.
            const bool decimalPoint = symbol.symbol == u"." && at > 0 && at + 1 < text.size()
                                      && isAsciiDigit(text[at - 1]) && isAsciiDigit(text[at + 1]);
            if (!decimalPoint)
                boundaries.append({at, length, seconds});
        }
    }
    // stable_sort keeps the table's order for symbols found at the same position.
    std::stable_sort(boundaries.begin(), boundaries.end(),
                     [](const Boundary &a, const Boundary &b) { return a.at < b.at; });

    QList<CutSentence> sentences;
    // Empty or reversed ranges and slices of nothing but line breaks give no sentence.
    const auto take = [&](qsizetype from, qsizetype to, double pause) {
        if (to <= from)
            return;
        const QStringView sentence = text.sliced(from, to - from);
        if (!isOnlyLineBreaks(sentence))
            sentences.append({sentence.toString(), pause});
    };
    qsizetype from = 0;
    for (const Boundary &boundary : boundaries) {
        // "Hi. Yo" with "." of pause 0.5 gives "Hi." with 0.5 and " Yo" with 0; without
        // includeSymbol the first is "Hi".
        take(from, includeSymbol ? boundary.at + boundary.length : boundary.at, boundary.pauseSeconds);
        // Overlapping symbols never make the next sentence start behind the text.
        from = std::max(from, boundary.at + boundary.length);
    }
    // The text behind the last symbol is a sentence with no pause.
    take(from, text.size(), 0);
    return sentences;
}

CompatiblePlan planCompatibleSentences(QStringView text, ReadingKind kind, const GenerationMarkupSettings &settings,
                                       bool lrc)
{
    const MixedMarkupOptions &options = settings.mixed;
    // An LRC shows the closing symbols, so asking for one keeps them even when the setting drops
    // them.
    const bool includeSymbol = options.keepPauseSymbol || lrc;
    CompatiblePlan plan;

    if (kind == ReadingKind::Role) {
        const QList<RoleStretch> stretches = roleStretches(text, settings.roles);
        // A text with no marker yields a refusal and no sentences.
        if (stretches.isEmpty()) {
            plan.refusal = NoRoleToSpeakRefusal;
            return plan;
        }
        for (const RoleStretch &stretch : stretches) {
            const RoleRow &role = settings.roles.at(stretch.row);
            const QString voice = voiceSwitchMarkup(role.voice, role.volume, role.rate);
            const QStringView part = text.sliced(stretch.from, stretch.to - stretch.from);
            for (const CutSentence &sentence : cutCompatibleSentences(part, options.pauses, includeSymbol))
                plan.sentences.append({{voice + escapedForMarkup(sentence.text), SpeechFilePiece::Markup},
                                       sentence.text,
                                       sentence.pauseSeconds});
        }
        return plan;
    }

    for (const CutSentence &sentence : cutCompatibleSentences(text, options.pauses, includeSymbol)) {
        // Without mixed reading the sentence goes as plain text, with no voice switch.
        if (!settings.mixedReadingOn) {
            plan.sentences.append({{sentence.text, SpeechFilePiece::PlainText}, sentence.text, sentence.pauseSeconds});
            continue;
        }
        const RunList segments = splitIntoSegments(sentence.text, options.numbers);
        // A sentence that splits into no runs, such as one of only symbols, is not spoken.
        if (segments.isEmpty())
            continue;
        QString markup;
        for (const Run &segment : segments)
            markup += (segment.kind == RunKind::Letters ? options.lettersSwitch : options.chineseSwitch)
                      + escapedForMarkup(segment.text);
        plan.sentences.append({{markup, SpeechFilePiece::Markup}, sentence.text, sentence.pauseSeconds});
    }
    return plan;
}

} // namespace vellora
