#pragma once

#include "core/reading/position/TextEdit.h"
#include "core/reading/segmentation/SentenceWalker.h"

#include <QString>

namespace vellora {

class ReadingEditor;

// The sentence the reading loop positioned last.
struct PositionedSentence {
    int start = 0;        // first position ...
    int length = 0;       // ... and full length (an excluded tail symbol included)
    int spokenLength = 0; // what is highlighted and spoken
    double pause = 0;     // pause of its closing symbol, in seconds
    QString text;         // the spoken part, as taken from the editor
    bool valid = false;   // positioned since the text was set or the position was moved by hand
    bool music = false;   // a music marker, from its opening tag through its closing tag
};

// Where the reading loop stands in the text: the chunk cut last, how many of its
// sentences have been started, and the sentence positioned last.
class SentenceTrack {
public:
    explicit SentenceTrack(const PauseSymbolTable &table) : m_walker(table) {}

    // Cuts the chunk that begins at position and runs toward limit; its sentences
    // are taken from the first.
    void cutAt(const ReadingEditor &editor, int position, int limit, ChunkEnd endRule);
    // Readies the sentence before the one at position as the next to take: when that
    // one is the first of its chunk, the stretch that ends at position is cut.
    void stepBack(const ReadingEditor &editor, int position);

    // Every sentence of the chunk has been taken.
    bool chunkDone() const { return m_started + 1 >= m_walker.boundaryCount(); }
    // The chunk reaches the run's limit.
    bool lastChunk() const { return m_walker.lastChunk(); }
    // Where the chunk after this one begins: where its last sentence ends.
    int nextChunkStart() const;
    // Takes the next sentence of the chunk as the positioned one.
    const PositionedSentence &takeNext(const ReadingEditor &editor, bool includeTail);

    // Sentences of the chunk taken so far.
    int taken() const { return m_started; }
    // The next step cuts afresh at the reading position.
    void rewind() { m_started = 0; }
    // As rewind, and nothing counts as read at the reading position.
    void markUnread()
    {
        m_started = 0;
        m_current.valid = false;
    }
    // A new text: nothing cut, nothing positioned.
    void clear();
    // The text changed: the positioned sentence moves with it (when the change reached
    // into it, it counts as not read), and nothing cut before is used again.
    void textEdited(const TextEdit &edit);
    // While reading: the chunk is cut afresh from the end of the positioned sentence,
    // so the next step takes the sentence after it from the text as it is now.
    void cutAfterCurrent(const ReadingEditor &editor, int limit, ChunkEnd endRule);
    // Where the sentence that holds position begins.
    int sentenceStartAt(const ReadingEditor &editor, int position) const
    {
        return m_walker.sentenceStartAt(editor, position);
    }

    // The sentence at position has been read: it is the one positioned last (and not
    // the empty sentence that closes a selection).
    bool hasRead(int position) const { return m_current.valid && m_current.start == position && m_current.length > 0; }
    const PositionedSentence &current() const { return m_current; }

    // A music segment took the place of the sentence last taken (stepping back then
    // skips one more).
    void setMusicHandled(bool handled) { m_musicHandled = handled; }
    bool musicHandled() const { return m_musicHandled; }

private:
    SentenceWalker m_walker;
    int m_started = 0;
    PositionedSentence m_current;
    bool m_musicHandled = false;
};

} // namespace vellora
