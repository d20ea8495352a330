#pragma once

#include "core/reading/segmentation/PauseSymbolTable.h"

#include <QList>
#include <QString>

namespace vellora {

// A place where a sentence ends and the next one begins.
struct SentenceBoundary {
    int offset = 0;            // editor position
    int symbolLength = 0;      // positions of the symbol that made it; 0 for a line break, the chunk start, an added end
    double pauseSeconds = 0.0; // pause of that symbol; 0 for the chunk start and an added end

    int pauseMs() const { return pauseMsOf(pauseSeconds); }
    bool operator==(const SentenceBoundary &other) const = default;
};

// Which final boundary the last chunk of a run gets.
enum class ChunkEnd {
    TextEnd,      // reading to the end of the text: added at the limit unless already there
    SelectionEnd, // "只朗读选中文本": added at the selection end unless the last boundary is the
                  // end of the whole text, even when a boundary already lies at the selection end
    RoleLineEnd,  // role reading: added at the chunk end unless the last boundary is the line's end
};

// The stretch of editor text cut at one time.
struct Chunk {
    QString text;   // editor text from start, at most ChunkSize positions, never beyond limit
    int start = 0;  // editor position of text[0]
    int limit = 0;  // end of the run: end of the text, of the selection or of the role line
    bool last = false; // this chunk reaches the limit
    ChunkEnd endRule = ChunkEnd::TextEnd;
    int textLength = -1; // positions of the whole editor text (SelectionEnd); -1 means limit
};

// Picks the chunk at position: at most chunkSize positions, not beyond limit.
Chunk chunkAt(const QString &editorText, int position, int limit, int chunkSize,
              ChunkEnd endRule = ChunkEnd::TextEnd);

// The part of the editor text that sentence k covers.
struct SentenceRange {
    int start = 0;        // editor position of its first character
    int length = 0;       // full length; the reading position advances by this
    int spokenLength = 0; // what is highlighted and spoken (tail symbol rule)
};

// The sentences of the current chunk: sentence k runs from boundary k to boundary k+1.
class SentenceList {
public:
    SentenceList() = default;
    explicit SentenceList(QList<SentenceBoundary> boundaries) : m_boundaries(std::move(boundaries)) {}

    const QList<SentenceBoundary> &boundaries() const { return m_boundaries; }
    int boundaryCount() const { return int(m_boundaries.size()); }
    int sentenceCount() const { return m_boundaries.size() > 1 ? int(m_boundaries.size()) - 1 : 0; }
    const SentenceBoundary &boundary(int index) const { return m_boundaries.at(index); }
    // The boundary that closes sentence k; its pause is waited after the sentence.
    const SentenceBoundary &closingBoundary(int k) const { return m_boundaries.at(k + 1); }

    // Sentence k's range. Without the tail option a closing symbol of one position is
    // left out of what is spoken and highlighted; two-position symbols always stay in.
    SentenceRange sentence(int k, bool includeTail) const;
    // Both boundaries of sentence k come from a paired (music) marker.
    bool isMusicSegment(int k) const;

private:
    QList<SentenceBoundary> m_boundaries;
};

// Cuts one chunk into sentences with the symbols of table (markers included).
SentenceList CutChunk(const PauseSymbolTable &table, const Chunk &chunk);

} // namespace vellora
