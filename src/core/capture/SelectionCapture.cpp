/*
 * Captures another program's selection through SelectionSource and hands it to the CaptureHost,
 * either to read at once or to add to a collection in the editor. capture() arms a give-up timer
 * and requests the selection. arrived() or gaveUp() ends the wait in finish(), which picks
 * handleCollect, handleRead or nothingSelected by mode and by whether the text is new.
 * startCollecting() and endCollecting() set the flags that later decide whether a read starts a
 * new document and whether the collection is saved first.
 */
#include "core/capture/SelectionCapture.h"

#include "core/capture/SelectionSource.h"
#include "core/common/Timer.h"

namespace vellora {

SelectionCapture::SelectionCapture(SelectionSource &source, TimerFactory &timers, QObject *parent)
    : QObject(parent), m_source(source), m_giveUp(timers.createTimer())
{
    m_giveUp->setSingleShot(true);
    m_giveUp->setCallback([this] { gaveUp(); });
    connect(&m_source, &SelectionSource::selectionArrived, this, &SelectionCapture::arrived);
}

SelectionCapture::~SelectionCapture() = default;

void SelectionCapture::capture(Mode mode)
{
    if (m_inProgress)
        return;
    m_inProgress = true;
    m_mode = mode;
    m_giveUp->start(GiveUpMs);
    m_source.requestSelection();
}

void SelectionCapture::arrived(const QString &text)
{
    // An answer nobody waits for any more (it came after the give-up).
    if (!m_inProgress)
        return;
    m_giveUp->stop();
    finish(text);
}

void SelectionCapture::gaveUp()
{
    if (m_inProgress)
        finish(QString());
}

void SelectionCapture::finish(const QString &text)
{
    m_inProgress = false;
    if (m_mode == Mode::Collect) {
        if (!text.isEmpty())
            handleCollect(text);
        return;
    }
    // A selection equal to the piece just collected, or to the text still being read, counts as
    // nothing selected. For example, collecting "abc" and then pressing read with "abc" still
    // selected reads the collection instead of adding "abc" a second time.
    const bool leftOver = (m_holdsCollected && text == m_lastCollected)
                          || (text == m_lastRead && m_host->readingInProgress());
    if (text.isEmpty() || leftOver)
        nothingSelected();
    else
        handleRead(text);
}

void SelectionCapture::handleRead(const QString &text)
{
    // While a collection is held, the new text is appended to it, so both are read together.
    if (!m_holdsCollected)
        m_host->newDocument();
    m_host->insertAtCaret(text);
    m_holdsCollected = false;
    // A collection is read (and saved) together with the new text.
    m_collectedWaiting = false;
    m_lastCollected.clear();
    m_lastRead = text;
    m_host->prepareCapturedReading();
    // Saving and starting happen only when nothing is being read yet.
    if (!m_host->readingInProgress()) {
        emit textToSave(m_host->editorText());
        m_host->startReading();
    }
}

void SelectionCapture::handleCollect(const QString &text)
{
    if (m_newDocOnCollect) {
        m_host->newDocument();
        m_newDocOnCollect = false;
    }
    m_host->insertAtCaret(text);
    m_lastCollected = text;
    setCollectedMark(true);
    // Stays false if the editor ended up empty, so the next read still starts a new document.
    m_holdsCollected = !m_host->editorText().isEmpty();
}

void SelectionCapture::nothingSelected()
{
    if (m_host->readingInProgress()) {
        m_host->togglePause();
        return;
    }
    if (m_collectedWaiting) {
        m_collectedWaiting = false;
        const QString text = m_host->editorText();
        if (!text.isEmpty())
            emit textToSave(text);
    }
    // The collection is being read: a new capture starts a new document again.
    m_holdsCollected = false;
    m_lastCollected.clear();
    m_host->startReading();
}

void SelectionCapture::startCollecting()
{
    if (m_host->readingInProgress())
        m_host->newDocument();
    if (!m_collecting) {
        setCollecting(true);
        m_newDocOnCollect = true;
    }
    emit hidePadRequested();
    capture(Mode::Collect);
}

bool SelectionCapture::endCollecting()
{
    if (!m_collecting) {
        m_collectedWaiting = false;
    } else {
        setCollecting(false);
        m_collectedWaiting = true;
    }
    return m_collectedWaiting;
}

void SelectionCapture::clearCollectedMark()
{
    setCollectedMark(false);
}

void SelectionCapture::setCollecting(bool on)
{
    if (m_collecting == on)
        return;
    m_collecting = on;
    emit collectingChanged(on);
}

void SelectionCapture::setCollectedMark(bool on)
{
    if (m_collectedMark == on)
        return;
    m_collectedMark = on;
    emit collectedMarkChanged(on);
}

} // namespace vellora
