/*
 * Tracks which sentence of the walker's current cut comes next, through m_started, an index into
 * its sentence list, and keeps the last sentence taken in m_current. cutAt and textEdited reset
 * the index to 0. takeNext reads the sentence at the index and advances it by one. stepBack moves
 * the index back, or at the head of a list cuts the stretch before the position.
 */
#include "core/reading/position/SentenceTrack.h"

#include "core/reading/control/ReadingEditor.h"

#include <algorithm>

namespace vellora {

void SentenceTrack::cutAt(const ReadingEditor &editor, int position, int limit, ChunkEnd endRule)
{
    m_walker.cutAt(editor, position, limit, endRule);
    m_started = 0;
}

void SentenceTrack::stepBack(const ReadingEditor &editor, int position)
{
    // The index points past the current sentence; going back two lands on the one before it, or
    // three when m_musicHandled is set. Below 3 that could go under zero.
    if (m_started < 3) {
        // The current sentence is the first of its list: the stretch before it ends
        // with the sentence wanted.
        m_walker.cutBefore(editor, position);
        const int count = m_walker.boundaryCount();
        // Example: 5 boundaries give index 3. With fewer than 2 boundaries the index starts at 0.
        m_started = count >= 2 ? count - 2 : 0;
    } else {
        m_started -= m_musicHandled ? 3 : 2;
    }
}

int SentenceTrack::nextChunkStart() const
{
    const SentenceList &list = m_walker.list();
    // The last boundary's offset is where the next chunk begins; with no boundaries it is the end
    // of the current sentence.
    return list.boundaryCount() > 0 ? list.boundary(list.boundaryCount() - 1).offset
                                    : m_current.start + m_current.length;
}

const PositionedSentence &SentenceTrack::takeNext(const ReadingEditor &editor, bool includeTail)
{
    const SentenceList &list = m_walker.list();
    const int k = m_started;
    const SentenceRange range = list.sentence(k, includeTail);
    m_started += 1;
    m_current.start = range.start;
    m_current.length = range.length;
    m_current.spokenLength = range.spokenLength;
    // The pause is the one on the boundary that closes sentence k.
    m_current.pause = list.closingBoundary(k).pauseSeconds;
    m_current.text = editor.textRange(range.start, range.spokenLength);
    m_current.valid = true;
    m_current.music = list.isMusicSegment(k);
    return m_current;
}

void SentenceTrack::textEdited(const TextEdit &edit)
{
    m_walker.clear();
    m_started = 0;
    if (edit.replacesAll()) {
        clear();
        return;
    }
    const int end = m_current.start + m_current.length;
    const int spokenEnd = m_current.start + m_current.spokenLength;
    // touched means the edit's removed range overlaps the sentence; inside means the edit starts
    // strictly within it. Either one marks the copy invalid.
    const bool touched = edit.position < end && edit.position + edit.removed > m_current.start;
    const bool inside = edit.position > m_current.start && edit.position < end;
    m_current.start = edit.map(m_current.start);
    m_current.length = std::max(0, edit.mapEnd(end) - m_current.start);
    // The spoken length is mapped the same way and clamped so it never exceeds the new length.
    m_current.spokenLength = std::clamp(edit.mapEnd(spokenEnd) - m_current.start, 0, m_current.length);
    if (touched || inside)
        m_current.valid = false;
}

void SentenceTrack::cutAfterCurrent(const ReadingEditor &editor, int limit, ChunkEnd endRule)
{
    const int end = m_current.start + m_current.length;
    cutAt(editor, end, limit, endRule);
    // Nothing follows the sentence: the cut holds only an empty one, which is not read.
    if (end >= limit)
        m_started = std::max(0, m_walker.boundaryCount() - 1);
}

void SentenceTrack::clear()
{
    m_walker.clear();
    m_started = 0;
    // The pause stays: a pass that ends before anything is positioned waits it.
    const double pause = m_current.pause;
    m_current = PositionedSentence();
    m_current.pause = pause;
}

} // namespace vellora
