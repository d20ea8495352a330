#include "core/reading/position/ReadingNavigator.h"

#include "core/reading/control/ReadingController.h"

namespace vellora {

ReadingNavigator::ReadingNavigator(ReadingController &reading, QObject *parent) : QObject(parent), m_reading(reading)
{
    // A restart is for the place it was asked at: not for another text or page.
    connect(&reading, &ReadingController::newDocumentStarted, this, &ReadingNavigator::clearPendingRestarts);
    connect(&reading, &ReadingController::readingPageReplaced, this, &ReadingNavigator::clearPendingRestarts);
}

void ReadingNavigator::clearPendingRestarts()
{
    m_restartPending = false;
    m_dragRestartPending = false;
}

void ReadingNavigator::nextSentence()
{
    m_reading.checkTextLength();
    if (!m_reading.hasText())
        return;
    if (m_reading.kind() == ReadingKind::Role) {
        m_reading.stepRoleLine(true);
        return;
    }
    if (m_reading.onLastSentenceOfPage() && m_reading.turnToLaterPage())
        return;
    if (m_reading.mode() != ReadMode::SingleSentence) {
        nextInRun();
        return;
    }
    dropPendingRepeat();
    if (!m_reading.positionNextSentence())
        m_reading.readPositionedSentence();
}

void ReadingNavigator::dropPendingRepeat()
{
    // A step or a drag between passes replaces the repeat that waits (and its "same
    // sentence again"); it would otherwise start reading later, at the place it left.
    if (m_reading.repeatTimerArmed())
        m_reading.stop(StopKind::Jump);
}

void ReadingNavigator::stopForStep()
{
    if (!m_reading.runInProgress())
        return;
    m_reading.stop(StopKind::Jump);
    m_restartPending = true;
}

void ReadingNavigator::nextInRun()
{
    // The current sentence is the last of the text, or of the selection being read.
    if (m_reading.onLastSentenceOfRun())
        return;
    stopForStep();
    m_reading.positionNextSentence();
}

void ReadingNavigator::previousSentence()
{
    m_reading.checkTextLength();
    if (!m_reading.hasText())
        return;
    if (m_reading.kind() == ReadingKind::Role) {
        m_reading.stepRoleLine(false);
        return;
    }
    // Before the first sentence there is nothing to go back to but the page before.
    if (m_reading.progressValue() == 0) {
        m_reading.turnBackToEarlierPage();
        return;
    }
    if (m_reading.mode() != ReadMode::SingleSentence) {
        stopForStep();
        m_reading.positionPreviousSentence();
        return;
    }
    dropPendingRepeat();
    m_reading.positionPreviousSentence();
    m_reading.readPositionedSentence();
}

void ReadingNavigator::progressMoved(int value)
{
    if (!m_reading.runInProgress()) {
        m_reading.moveReadingPosition(value);
        return;
    }
    if (value == m_reading.progressValue())
        return;
    m_reading.moveReadingPosition(value);
    m_reading.stop(StopKind::Jump);
    // As when idle: the next start begins at the new place, also in "单句朗读", whose
    // stop keeps the sentence list; only that mode waits for the start key.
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
    if (dragged && m_reading.progressAtEnd())
        m_reading.turnToLaterPage();
    m_reading.startReading();
}

} // namespace vellora
