#pragma once

#include "core/reading/control/ReadingPorts.h"
#include "core/reading/position/ReadingProgress.h"
#include "core/reading/position/ReadingScroller.h"
#include "core/reading/position/SentenceTrack.h"

namespace vellora {

class ReadingEditor;
class ReadingPanel;
class Settings;

// The reading position and what shows it: the progress bar (its value is the
// position), the sentence positioned there (selected and highlighted in the editor)
// with the chunk it was cut from, the editor scrolled to it, and the page view whose
// page the text is.
class ReadingPosition {
public:
    ReadingPosition(ReadingEditor &editor, ReadingPanel &panel, Settings &settings, const PauseSymbolTable &table);

    void setPageTurner(PageTurner &pages) { m_pages = &pages; }

    int value() const { return m_progress.value(); }
    void setValue(int value) { m_progress.setValue(value); }
    int maximum() const { return m_progress.maximum(); }
    bool atEnd() const { return m_progress.atEnd(); }
    bool hasText() const;

    // ResetProgress: caret to the end of the text, maximum := its length, value := 0.
    void reset();
    // The text length differs from the maximum: reset to it, keeping the value.
    // Returns whether it differed.
    bool checkTextLength();
    // A new document: the bar at 0 of 1, no highlight, nothing cut or positioned.
    void clear();
    // The editor text changed. The bar's maximum follows the text length; a position
    // the change reached or moved goes to the start of its sentence, and 0 when the
    // whole text was replaced. While reading, the sentence being spoken keeps its
    // highlight where it now is and the sentences after it are cut afresh toward limit.
    void textEdited(const TextEdit &edit, bool reading, int limit, ChunkEnd endRule);
    // Where the sentence that holds position begins.
    int sentenceStartAt(int position) const { return m_track.sentenceStartAt(m_editor, position); }

    // What a step did.
    enum class Step {
        Positioned, // the next sentence is positioned: selected, highlighted, the bar on it
        ChunkCut,   // the chunk was used up; the next one is cut where it ended: step again
        RunEnd,     // the last chunk of the run is used up
    };
    Step step(int limit, ChunkEnd endRule);
    // Cuts the chunk at the position toward limit.
    void cutHere(int limit, ChunkEnd endRule);
    // Readies the sentence before the one at the position for the next step.
    void stepBack();
    // The position goes to the run's end; true when the page view turned to its next
    // page there instead (the pass goes on on that page).
    bool goToRunEnd(int limit, ChunkEnd endRule);
    // Puts the position at start and selects length positions there.
    void placeAt(int start, int length);
    // The user put the position at value: the caret goes there and nothing counts as
    // read there. Idle, the editor shows its selection again.
    void moveByHand(int value, bool runInProgress);
    void unhighlight();

    // The sentence at the position is the last of the page ...
    bool onLastSentenceOfPage() const;
    // ... or of the run that ends at limit.
    bool onLastSentenceOfRun(int limit, ChunkEnd endRule) const;
    // The page view shows a later (an earlier) page: it turns to it (true), else nothing.
    bool turnToLaterPage();
    bool turnToEarlierPage();

    void follow();
    void jump();
    // At a start: follow when scrolling is allowed, else jump.
    void followOrJump();

    SentenceTrack &track() { return m_track; }
    const SentenceTrack &track() const { return m_track; }
    ReadingScroller &scroller() { return m_scroller; }

private:
    ReadingEditor &m_editor;
    const Settings &m_settings;
    ReadingProgress m_progress;
    ReadingScroller m_scroller;
    SentenceTrack m_track;
    PageTurner m_noPages;
    PageTurner *m_pages = &m_noPages;
};

} // namespace vellora
