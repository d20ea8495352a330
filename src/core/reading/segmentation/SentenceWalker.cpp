#include "core/reading/segmentation/SentenceWalker.h"

#include "core/reading/segmentation/PauseSymbolTable.h"
#include "core/reading/control/ReadingEditor.h"

#include <algorithm>

namespace vellora {

namespace {
// Only the chunk's own text is taken from the editor, so a large text costs no more
// than a small one.
Chunk chunkOf(const ReadingEditor &editor, int position, int limit, int chunkSize, ChunkEnd endRule)
{
    const int textLength = editor.textLength();
    Chunk chunk;
    chunk.limit = std::clamp(limit, 0, textLength);
    chunk.start = std::clamp(position, 0, chunk.limit);
    const int length = std::min(chunkSize, chunk.limit - chunk.start);
    chunk.text = editor.textRange(chunk.start, length);
    chunk.last = chunk.start + length >= chunk.limit;
    chunk.endRule = endRule;
    chunk.textLength = textLength;
    return chunk;
}
} // namespace

int SentenceWalker::chunkSize() const
{
    return m_table.chunkSize();
}

void SentenceWalker::cutAt(const ReadingEditor &editor, int position, int limit, ChunkEnd endRule)
{
    const Chunk chunk = chunkOf(editor, position, limit, m_table.chunkSize(), endRule);
    m_list = CutChunk(m_table, chunk);
    m_lastChunk = chunk.last;
}

int SentenceWalker::sentenceStartAt(const ReadingEditor &editor, int position) const
{
    position = std::clamp(position, 0, editor.textLength());
    const int start = std::max(0, position - m_table.chunkSize());
    Chunk chunk = chunkOf(editor, start, position, m_table.chunkSize(), ChunkEnd::TextEnd);
    chunk.last = false;
    // The stretch ends just before position, so a boundary at position without a
    // symbol is only the one the cut adds to close its stretch.
    int sentenceStart = start;
    const SentenceList list = CutChunk(m_table, chunk);
    for (const SentenceBoundary &boundary : list.boundaries()) {
        const bool addedEnd = boundary.offset == position && boundary.symbolLength == 0;
        if (boundary.offset <= position && !addedEnd)
            sentenceStart = std::max(sentenceStart, boundary.offset);
    }
    return sentenceStart;
}

void SentenceWalker::cutBefore(const ReadingEditor &editor, int end)
{
    const int start = end > m_table.chunkSize() ? end - m_table.chunkSize() : 0;
    Chunk chunk = chunkOf(editor, start, end, m_table.chunkSize(), ChunkEnd::TextEnd);
    chunk.last = false; // stepping back: the list's own end is not the run's end
    m_list = CutChunk(m_table, chunk);
    m_lastChunk = false;
    // The sentence just before end must close at end, also when no symbol lies there.
    QList<SentenceBoundary> boundaries = m_list.boundaries();
    if (!boundaries.isEmpty() && boundaries.last().offset < end) {
        boundaries.append({end, 0, 0.0});
        m_list = SentenceList(boundaries);
    }
}

} // namespace vellora
