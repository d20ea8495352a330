#pragma once

#include "core/reading/segmentation/SentenceList.h"

namespace vellora {

class PauseSymbolTable;
class ReadingEditor;

// The current chunk's SentenceList and where reading stands in it: cuts chunks
// from the editor text and hands out sentence ranges.
class SentenceWalker {
public:
    explicit SentenceWalker(const PauseSymbolTable &table) : m_table(table) {}

    // Cuts the chunk that begins at position and runs at most ChunkSize positions
    // toward limit.
    void cutAt(const ReadingEditor &editor, int position, int limit, ChunkEnd endRule);
    // Cuts the chunk that ends at end: from end - ChunkSize (or 0) up to end; never a last
    // chunk. Its last sentence closes at end.
    void cutBefore(const ReadingEditor &editor, int end);

    // Where the sentence that holds position begins, by the same symbols: right after
    // the last sentence end at or before position (a line break begins its sentence),
    // looking back at most ChunkSize positions.
    int sentenceStartAt(const ReadingEditor &editor, int position) const;

    void clear()
    {
        m_list = SentenceList();
        m_lastChunk = false;
    }

    const SentenceList &list() const { return m_list; }
    bool lastChunk() const { return m_lastChunk; }
    int boundaryCount() const { return m_list.boundaryCount(); }
    int chunkSize() const;

private:
    const PauseSymbolTable &m_table;
    SentenceList m_list;
    bool m_lastChunk = false;
};

} // namespace vellora
