#include "core/reading/position/ReadingNavigator.h"

#include "core/reading/control/ReadingController.h"
#include "core/reading/control/ReadingEditor.h"

namespace vellora {

ReadingNavigator::ReadingNavigator(ReadingController &reading, QObject *parent) : QObject(parent), m_reading(reading)
{
    connect(&reading, &ReadingController::newDocumentStarted, this, &ReadingNavigator::clearPendingRestarts);
}

void ReadingNavigator::clearPendingRestarts()
{
    m_restartPending = false;
    m_dragRestartPending = false;
}

void ReadingNavigator::nextSentence()
{
    m_reading.checkTextLength();
    if (m_reading.editor().textLength() == 0)
        return;
    PageTurner &pages = m_reading.pageTurner();
    const ReadingProgress &progress = m_reading.progress();
    const bool lastOfPage = progress.atEnd() || progress.value() + m_reading.state().currentLength == progress.maximum();
    if (lastOfPage && pages.hasLaterPage()) {
        pages.turnToNextPage();
        return;
    }
    if (m_reading.mode() != ReadMode::SingleSentence) {
        nextInRun();
        return;
    }
    dropPendingRepeat();
    m_reading.startSingleSentence();
}

void ReadingNavigator::dropPendingRepeat()
{
    // A step or a drag between passes replaces the repeat that waits (and its "same
    // sentence again"); it would otherwise start reading later, at the place it left.
    if (m_reading.repeatTimerArmed())
        m_reading.stopInternally();
}

void ReadingNavigator::nextInRun()
{
    const ReadingProgress &progress = m_reading.progress();
    // The current sentence is the last of the text, or of the selection being read.
    const int end = progress.value() + m_reading.state().currentLength;
    if (end == progress.maximum() || (m_reading.state().selectionRun && end >= m_reading.runLimit()))
        return;
    if (m_reading.runInProgress()) {
        m_reading.stopInternally();
        m_restartPending = true;
    }
    m_reading.positionNextSentence();
}

void ReadingNavigator::previousSentence()
{
    m_reading.checkTextLength();
    if (m_reading.editor().textLength() == 0)
        return;
    PageTurner &pages = m_reading.pageTurner();
    ReadingProgress &progress = m_reading.progress();
    if (progress.value() == 0 && pages.hasEarlierPage()) {
        pages.turnToPreviousPage();
        m_reading.checkTextLength();
        progress.setValue(progress.maximum());
        m_reading.followReading();
        m_reading.settleProgress();
        return;
    }
    // Before the first sentence there is nothing to go back to.
    if (progress.value() == 0)
        return;
    if (m_reading.mode() != ReadMode::SingleSentence) {
        if (m_reading.runInProgress()) {
            m_reading.stopInternally();
            m_restartPending = true;
        }
        stepBack();
        return;
    }
    dropPendingRepeat();
    stepBack();
    m_reading.speakSingleSentence();
}

void ReadingNavigator::stepBack()
{
    ReadingState &state = m_reading.state();
    if (state.sentenceIndex < 3) {
        // The current sentence is the first of its list: cut the stretch before it,
        // whose last sentence is the one wanted.
        m_reading.walker().cutBefore(m_reading.editor(), m_reading.progress().value());
        const int count = m_reading.walker().boundaryCount();
        state.sentenceIndex = count >= 2 ? count - 2 : 0;
    } else {
        state.sentenceIndex -= state.musicHandled ? 3 : 2;
    }
    m_reading.speakNextSentence();
}

void ReadingNavigator::progressMoved(int value)
{
    ReadingProgress &progress = m_reading.progress();
    if (!m_reading.runInProgress()) {
        if (value != progress.value()) {
            m_reading.editor().setSelectionShown(true);
            m_reading.state().sentenceIndex = 0;
            m_reading.state().currentValid = false; // nothing has been read at the new place
        }
        progress.setValue(value);
        m_reading.editor().select(value, 1);
        return;
    }
    if (value == progress.value())
        return;
    progress.setValue(value);
    m_reading.editor().select(value, 1);
    m_reading.stopInternally();
    // As when idle: the next start begins at the new place, also in "单句朗读", whose
    // stop keeps the sentence list.
    m_reading.state().sentenceIndex = 0;
    m_reading.state().currentValid = false;
    if (m_reading.mode() != ReadMode::SingleSentence)
        m_dragRestartPending = true;
}

void ReadingNavigator::restartIfPending()
{
    if (!m_dragRestartPending && !m_restartPending)
        return;
    const bool dragged = m_dragRestartPending;
    // Both pending start one run, not two.
    clearPendingRestarts();
    PageTurner &pages = m_reading.pageTurner();
    if (dragged && m_reading.progress().atEnd() && pages.hasLaterPage())
        pages.turnToNextPage();
    m_reading.startReading();
}

} // namespace vellora
