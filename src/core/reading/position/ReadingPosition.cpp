/*
 * Ties the progress value to the editor's selection and highlight and to the sentence track. step
 * takes sentences one at a time from the track's current chunk; when the chunk is used up, it
 * moves the bar to the next chunk's start and cuts again there, until the last chunk ends the run.
 * An edit is handled in three steps: the bar's maximum follows the new length, the track remaps
 * its current sentence, and then the bar is placed. Page turns go through m_pages, which points at
 * the default-constructed m_noPages until setPageTurner supplies another turner.
 */
#include "core/reading/position/ReadingPosition.h"

#include "core/reading/control/ReadingEditor.h"
#include "core/shell/Settings.h"

namespace vellora {

ReadingPosition::ReadingPosition(ReadingEditor &editor, ReadingPanel &panel, Settings &settings,
                                 const PauseSymbolTable &table)
    : m_editor(editor), m_settings(settings), m_progress(panel), m_scroller(editor, settings), m_track(table)
{
}

bool ReadingPosition::hasText() const
{
    return m_editor.textLength() > 0;
}

void ReadingPosition::reset()
{
    const int length = m_editor.textLength();
    // The new maximum must be in place before the caret move reports the selection.
    m_progress.reset(length);
    m_editor.select(length, 0);
}

bool ReadingPosition::checkTextLength()
{
    // When the length still matches, nothing changes and false is returned.
    if (m_editor.textLength() == m_progress.maximum())
        return false;
    const int kept = m_progress.value();
    reset();
    // reset put the value at 0; the old value is restored here, and setValue clamps it to the new
    // maximum.
    m_progress.setValue(kept);
    return true;
}

void ReadingPosition::textEdited(const TextEdit &edit, bool reading, int limit, ChunkEnd endRule)
{
    // Read before follow, which may clamp the value to the shorter text.
    const int before = m_progress.value();
    m_progress.follow(m_editor.textLength());
    m_track.textEdited(edit);
    if (edit.replacesAll()) {
        unhighlight();
        // After the whole text is replaced there is no sentence to keep, so the bar goes to the
        // start.
        m_progress.setValue(0);
    } else if (reading) {
        // The bar and the highlight stay on the sentence being spoken, wherever the
        // change moved it.
        const PositionedSentence &current = m_track.current();
        m_progress.setValue(current.start);
        if (current.spokenLength > 0)
            m_editor.highlight(current.start, current.spokenLength);
        else
            unhighlight();
    } else if (before >= edit.oldLength) {
        // A run that reached the end begins again at the start, also after an edit.
        m_progress.setValue(m_progress.maximum());
    } else if (edit.position <= before) {
        // An edit at or before the position moves it; the mapped position goes to the start of its
        // sentence. An edit after the position leaves the value alone.
        m_progress.setValue(sentenceStartAt(edit.map(before)));
    }
    // This runs after the track has remapped its current sentence, so the recut starts from where
    // that sentence now ends.
    if (reading)
        m_track.cutAfterCurrent(m_editor, limit, endRule);
}

void ReadingPosition::clear()
{
    unhighlight();
    m_progress.reset(0);
    m_track.clear();
}

ReadingPosition::Step ReadingPosition::step(int limit, ChunkEnd endRule)
{
    // With the chunk used up, either the run ends or the next chunk is cut at nextChunkStart and
    // the caller steps again.
    if (m_track.chunkDone()) {
        if (m_track.lastChunk())
            return Step::RunEnd;
        m_progress.setValue(m_track.nextChunkStart());
        cutHere(limit, endRule);
        return Step::ChunkCut;
    }
    unhighlight();
    // The setting decides whether the symbols at the sentence's end are part of the spoken text.
    const PositionedSentence &sentence = m_track.takeNext(m_editor, m_settings.flag(QStringLiteral("朗读时包含尾部符号")));
    if (m_editor.hasFocus())
        m_editor.moveFocusAway();
    m_progress.setValue(sentence.start);
    m_editor.select(sentence.start, sentence.spokenLength);
    m_editor.highlight(sentence.start, sentence.spokenLength);
    return Step::Positioned;
}

void ReadingPosition::cutHere(int limit, ChunkEnd endRule)
{
    m_track.cutAt(m_editor, m_progress.value(), limit, endRule);
}

void ReadingPosition::stepBack()
{
    m_track.stepBack(m_editor, m_progress.value());
}

bool ReadingPosition::goToRunEnd(int limit, ChunkEnd endRule)
{
    // A selection, and a role's line, end where they end, not at the text's end.
    if (endRule == ChunkEnd::SelectionEnd || endRule == ChunkEnd::RoleLineEnd) {
        // Such a run ends at limit with no page turn, so this always returns false.
        m_progress.setValue(limit);
        return false;
    }
    m_progress.setValue(m_progress.maximum());
    // Otherwise the bar sits at the text's end, and a later page, if there is one, continues the
    // pass.
    return turnToLaterPage();
}

void ReadingPosition::placeAt(int start, int length)
{
    m_progress.setValue(start);
    m_editor.select(start, length);
}

void ReadingPosition::moveByHand(int value, bool runInProgress)
{
    // An unchanged value keeps the read marks and the selection's visibility; the one-position
    // selection is placed in either case.
    if (value != m_progress.value()) {
        // "单句朗读" left the selection hidden at its stop; a place chosen by hand shows it.
        if (!runInProgress)
            m_editor.setSelectionShown(true);
        m_track.markUnread();
    }
    placeAt(value, 1);
}

void ReadingPosition::unhighlight()
{
    m_editor.clearHighlight();
}

bool ReadingPosition::onLastSentenceOfPage() const
{
    // Example: value 90, current length 10 and maximum 100 give 100 == 100, so this is the last
    // sentence.
    return m_progress.atEnd() || m_progress.value() + m_track.current().length == m_progress.maximum();
}

bool ReadingPosition::onLastSentenceOfRun(int limit, ChunkEnd endRule) const
{
    const int end = m_progress.value() + m_track.current().length;
    // With a selection, a sentence reaching or passing the selection's end also ends the run.
    return end == m_progress.maximum() || (endRule == ChunkEnd::SelectionEnd && end >= limit);
}

bool ReadingPosition::turnToLaterPage()
{
    // When there is no later page, nothing turns and the caller goes on within this page.
    if (!m_pages->hasLaterPage())
        return false;
    m_pages->turnToNextPage();
    return true;
}

bool ReadingPosition::turnToEarlierPage()
{
    if (!m_pages->hasEarlierPage())
        return false;
    m_pages->turnToPreviousPage();
    return true;
}

void ReadingPosition::follow()
{
    m_scroller.follow(m_progress.value(), m_editor.selectionLength());
}

void ReadingPosition::jump()
{
    m_scroller.jumpTo(m_progress.value(), m_editor.selectionLength());
}

void ReadingPosition::followOrJump()
{
    if (m_scroller.scrollingAllowed())
        follow();
    else
        jump();
}

} // namespace vellora
