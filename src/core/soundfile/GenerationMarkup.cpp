#include "core/soundfile/GenerationMarkup.h"

#include "core/reading/mixed/GenerationRuns.h"
#include "core/reading/roles/RoleMarkers.h"

#include <algorithm>

namespace vellora {

namespace {

struct PauseInsertion {
    qsizetype at = 0;
    QString found; // the symbol as it stands in the text
    double seconds = 0;
};

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A "." with a digit on both sides is a decimal point, not the end of a sentence.
bool isDecimalPoint(QStringView text, qsizetype at, QStringView symbol)
{
    return symbol == u"." && at > 0 && at + 1 < text.size() && isAsciiDigit(text[at - 1])
           && isAsciiDigit(text[at + 1]);
}

} // namespace

QString buildPauseMarkup(QStringView text, const QList<PauseSymbol> &pauses, bool keepPauseSymbol)
{
    QList<PauseInsertion> planned;
    for (const PauseSymbol &symbol : pauses) {
        const double seconds = pauseSecondsOf(symbol.pauseTime);
        if (seconds <= 0 || symbol.symbol.isEmpty() || PauseSymbolTable::isMarkerSymbol(symbol.symbol))
            continue;
        for (qsizetype at = text.indexOf(symbol.symbol, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(symbol.symbol, at + symbol.symbol.size(), Qt::CaseInsensitive)) {
            if (!isDecimalPoint(text, at, symbol.symbol))
                planned.append({at, text.sliced(at, symbol.symbol.size()).toString(), seconds});
        }
    }
    // Symbols found at one place keep the table's order.
    std::stable_sort(planned.begin(), planned.end(),
                     [](const PauseInsertion &a, const PauseInsertion &b) { return a.at < b.at; });

    // Each insertion replaces its symbol once, found again from its place shifted by
    // what the earlier ones added; so of two symbols at one place (or overlapping ones)
    // the second is looked for behind the first one's silence.
    QString marked = text.toString();
    qsizetype offset = 0;
    for (const PauseInsertion &insertion : planned) {
        const qsizetype at = marked.indexOf(insertion.found, insertion.at + offset);
        if (at < 0)
            continue;
        const QString replacement =
            (keepPauseSymbol ? insertion.found : QString()) + silenceMarkup(insertion.seconds);
        marked.replace(at, insertion.found.size(), replacement);
        offset += replacement.size() - insertion.found.size();
    }
    return marked;
}

std::optional<QString> buildRoleMarkup(QStringView text, const QList<RoleRow> &roles, const QList<PauseSymbol> &pauses,
                                       bool keepPauseSymbol)
{
    struct Found {
        qsizetype at;
        qsizetype length;
        int row;
    };
    QList<Found> markers;
    const auto overlapsTaken = [&markers](qsizetype at, qsizetype length) {
        return std::any_of(markers.cbegin(), markers.cend(), [&](const Found &taken) {
            return at < taken.at + taken.length && taken.at < at + length;
        });
    };
    for (int row = 0; row < roles.size(); ++row) {
        const QString &name = roles.at(row).name;
        if (!roleTakesPart(name))
            continue;
        const QString marker = name + RoleMarkerColon;
        for (qsizetype at = text.indexOf(marker); at >= 0;) {
            if (overlapsTaken(at, marker.size())) {
                at = text.indexOf(marker, at + 1);
                continue;
            }
            markers.append({at, marker.size(), row});
            at = text.indexOf(marker, at + marker.size());
        }
    }
    if (markers.isEmpty())
        return std::nullopt;
    std::sort(markers.begin(), markers.end(), [](const Found &a, const Found &b) { return a.at < b.at; });

    // The pauses are marked piece by piece between the markers, so no pause symbol
    // (not even a line break) can reach into where a voice switch goes.
    QString marked = buildPauseMarkup(text.first(markers.first().at), pauses, keepPauseSymbol);
    for (qsizetype i = 0; i < markers.size(); ++i) {
        const Found &marker = markers.at(i);
        const RoleRow &role = roles.at(marker.row);
        const qsizetype start = marker.at + marker.length;
        const qsizetype end = i + 1 < markers.size() ? markers.at(i + 1).at : text.size();
        marked += voiceSwitchMarkup(role.voice, role.volume, role.rate);
        marked += buildPauseMarkup(text.sliced(start, end - start), pauses, keepPauseSymbol);
    }
    return marked;
}

} // namespace vellora
