/*
 * Cuts a stretch of editor text into sentences. chunkAt picks the stretch. CutChunk starts with a
 * boundary at the chunk start, adds boundaries for each table symbol's matches, sorts them by
 * position and appends end boundaries, so at least two always remain. SentenceList reads sentence
 * k as the span from boundary k to boundary k+1.
 */
#include "core/reading/segmentation/SentenceList.h"

#include <algorithm>

namespace vellora {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A "." between two digits is a decimal point, not the end of a sentence.
bool isDecimalPoint(const QString &text, int g)
{
    // Example: in "3.14" the dot at index 1 has digits on both sides and is skipped.
    return g > 0 && g + 1 < text.size() && isAsciiDigit(text.at(g - 1)) && isAsciiDigit(text.at(g + 1));
}

void addBoundariesOf(const PauseSymbol &entry, const Chunk &chunk, QList<SentenceBoundary> &boundaries)
{
    const QString &symbol = entry.symbol;
    if (symbol.isEmpty())
        return;
    const bool lineBreak = symbol == QLatin1String("\n");
    // A line-break boundary has length 0 and sits at the break itself, so the break begins the
    // next sentence.
    const int length = lineBreak ? 0 : int(symbol.size());
    // Symbols longer than two positions, such as the six-position marker tags, are paired:
    // alternate matches open and close a segment.
    const bool paired = length > 2;
    const bool dot = symbol == QLatin1String(".");
    const double pause = pauseSecondsOf(entry.pauseTime);

    int occurrences = 0;
    qsizetype openIndex = -1;
    qsizetype from = 0;
    for (;;) {
        // The next search starts one position past each match, so overlapping matches are found as
        // well.
        const qsizetype g = chunk.text.indexOf(symbol, from, Qt::CaseInsensitive);
        if (g < 0)
            break;
        from = g + 1;
        if (dot && isDecimalPoint(chunk.text, int(g)))
            continue;
        const int at = chunk.start + int(g);
        if (!paired) {
            // Example: a "。" at position 10 gives a boundary at 11, after the symbol.
            boundaries.append({at + length, length, pause});
        } else if (occurrences % 2 == 0) {
            openIndex = boundaries.size();
            // An opening tag cuts before itself so that it starts the music segment; the closing
            // match cuts after itself.
            boundaries.append({at, length, pause});
            ++occurrences;
        } else {
            boundaries.append({at + length, length, pause});
            ++occurrences;
        }
    }
    // An opening tag whose closing tag lies beyond the chunk is cut with a later chunk.
    if (paired && occurrences % 2 == 1)
        boundaries.removeAt(openIndex);
}

} // namespace

Chunk chunkAt(const QString &editorText, int position, int limit, int chunkSize, ChunkEnd endRule)
{
    Chunk chunk;
    // Example: with a text of 100 positions, position 95, limit 200 and chunkSize 10, the limit
    // clamps to 100 and the chunk covers 95..100 with last set.
    limit = std::clamp(limit, 0, int(editorText.size()));
    position = std::clamp(position, 0, limit);
    const int length = std::min(chunkSize, limit - position);
    chunk.text = editorText.mid(position, length);
    chunk.start = position;
    chunk.limit = limit;
    chunk.last = position + length >= limit;
    chunk.endRule = endRule;
    chunk.textLength = int(editorText.size());
    return chunk;
}

SentenceRange SentenceList::sentence(int k, bool includeTail) const
{
    SentenceRange range;
    if (k < 0 || k + 1 >= m_boundaries.size())
        return range;
    const SentenceBoundary &open = m_boundaries.at(k);
    const SentenceBoundary &close = m_boundaries.at(k + 1);
    range.start = open.offset;
    range.length = std::max(0, close.offset - open.offset);
    range.spokenLength = range.length;
    if (!includeTail && close.symbolLength == 1)
        range.spokenLength = std::max(0, range.length - 1);
    return range;
}

bool SentenceList::isMusicSegment(int k) const
{
    if (k < 0 || k + 1 >= m_boundaries.size())
        return false;
    return m_boundaries.at(k).symbolLength > 2 && m_boundaries.at(k + 1).symbolLength > 2;
}

SentenceList CutChunk(const PauseSymbolTable &table, const Chunk &chunk)
{
    QList<SentenceBoundary> boundaries;
    boundaries.append({chunk.start, 0, 0.0});
    for (const PauseSymbol &entry : table.entries())
        addBoundariesOf(entry, chunk, boundaries);

    // Stable, so boundaries alike in both keys keep the table's order.
    std::stable_sort(boundaries.begin(), boundaries.end(),
                     [](const SentenceBoundary &a, const SentenceBoundary &b) {
                         if (a.offset != b.offset)
                             return a.offset < b.offset;
                         // At equal offsets the shorter symbol comes first, such as the chunk
                         // start or a line break.
                         return a.symbolLength < b.symbolLength;
                     });

    const int chunkEnd = chunk.start + int(chunk.text.size());
    if (boundaries.size() == 1)
        boundaries.append({chunkEnd, 0, 0.0});
    // A chunk that is followed by another must move the reading on: when its only
    // boundaries sit at its start (a line break as its first character), the next
    // chunk would begin at the same place again and reading would never advance.
    if (!chunk.last && boundaries.last().offset == chunk.start && chunkEnd > chunk.start)
        boundaries.append({chunkEnd, 0, 0.0});

    if (chunk.last) {
        const int lastOffset = boundaries.last().offset;
        switch (chunk.endRule) {
        case ChunkEnd::TextEnd:
            if (lastOffset != chunk.limit)
                boundaries.append({chunk.limit, 0, 0.0});
            break;
        case ChunkEnd::SelectionEnd: {
            // A boundary at the selection end is not enough here; only one at the end of the whole
            // text stops the limit being added.
            const int textEnd = chunk.textLength >= 0 ? chunk.textLength : chunk.limit;
            if (lastOffset != textEnd)
                boundaries.append({chunk.limit, 0, 0.0});
            break;
        }
        case ChunkEnd::RoleLineEnd:
            // For a last chunk the chunk end equals the limit, since the chunk length is capped at
            // limit minus start.
            if (lastOffset != chunk.limit)
                boundaries.append({chunkEnd, 0, 0.0});
            break;
        }
    }
    return SentenceList(std::move(boundaries));
}

} // namespace vellora
