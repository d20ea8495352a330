/*
 * Decides what follows a finished document and moves the list selection for the next and previous
 * article. Reading starts through a single-shot timer after the load has been shown. A temporary
 * switch to sequential order keeps the earlier order in m_saved until the last row has been read.
 * The open row is stored at exit and reopened at start-up through the settings.
 */
#include "core/library/ReadingOrderController.h"

#include "core/common/Timer.h"
#include "core/library/ReadingListController.h"
#include "core/shell/Settings.h"

namespace vellora {

ReadingOrderController::ReadingOrderController(ReadingListController &list, Settings &settings, TimerFactory &timers,
                                               QObject *parent)
    : QObject(parent), m_list(list), m_settings(settings), m_startTimer(timers.createTimer())
{
    m_startTimer->setSingleShot(true);
    // When role reading is shown, the entry stays loaded without being started.
    m_startTimer->setCallback([this] {
        m_startTimer->stop();
        if (!m_reading->roleReading())
            m_reading->startReading();
    });
}

ReadingOrderController::~ReadingOrderController() = default;

void ReadingOrderController::applySettings()
{
    m_order = readOrderFromStoredValue(m_settings.get(keys::ReadingOrder));
    emit orderChanged(m_order);
}

void ReadingOrderController::setOrder(ReadOrder order)
{
    m_order = order;
    m_settings.set(keys::ReadingOrder, readOrderStoredValue(order));
    emit orderChanged(order);
}

void ReadingOrderController::loadSelectedEntryAndRead()
{
    m_list.loadSelectedEntry();
    if (!m_reading->plainModeChosen())
        m_reading->choosePlainMode();
    // The load is shown (and the window repainted) before reading starts.
    m_startTimer->start(StartDelayMs);
}

bool ReadingOrderController::startPending() const
{
    return m_startTimer->isActive();
}

void ReadingOrderController::nextArticle()
{
    const int row = m_list.list().selectedRow();
    const int count = m_list.list().rowCount();
    // Wraps around: from the last row, or from no selection (-1), to row 0. For example, with 5
    // rows, row 4 goes to 0.
    m_list.selectRow(row == count - 1 || row < 0 ? 0 : row + 1);
    loadSelectedEntryAndRead();
}

void ReadingOrderController::previousArticle()
{
    const int row = m_list.list().selectedRow();
    // From row 0 or no selection this goes to the last row, which is -1 for an empty list.
    m_list.selectRow(row > 0 ? row - 1 : m_list.list().rowCount() - 1);
    loadSelectedEntryAndRead();
}

void ReadingOrderController::endOfDocument()
{
    // An end task that decides the end takes precedence over every reading order.
    if (m_endTask->decidesEnd()) {
        m_endTask->readingEnded();
        return;
    }
    if (!m_reading->plainModeChosen())
        return;
    switch (m_order) {
    case ReadOrder::Manual:
        break;
    case ReadOrder::Sequential:
        // At the last row, sequential order ends and gives back any order that readInSequence put
        // aside.
        if (m_list.list().selectedRow() != m_list.list().rowCount() - 1) {
            nextArticle();
        } else if (m_saved) {
            const ReadOrder saved = *m_saved;
            m_saved.reset();
            setOrder(saved);
        }
        break;
    case ReadOrder::RepeatDocument:
        // Rewinding the progress to 0 makes the same document read again from its start.
        m_reading->setProgressValue(0);
        m_reading->startReading();
        break;
    case ReadOrder::RepeatList:
        nextArticle();
        break;
    }
}

void ReadingOrderController::readListFromTop()
{
    m_list.document().newDocument();
    readInSequence();
    // Clearing the selection lets nextArticle begin at row 0.
    m_list.selectRow(-1);
    if (!m_reading->plainModeChosen())
        m_reading->choosePlainMode();
    nextArticle();
}

void ReadingOrderController::readInSequence()
{
    // When the order is already sequential, m_saved is not overwritten, so an order put aside
    // earlier survives.
    if (m_order == ReadOrder::Sequential)
        return;
    m_saved = m_order;
    setOrder(ReadOrder::Sequential);
}

void ReadingOrderController::reopenLastDocument()
{
    const int row = m_settings.get(keys::UnfinishedFileIndex);
    // -1 is the row stored when no document was open at exit.
    if (!reopensLastDocument() || row == -1)
        return;
    m_list.selectRow(row);
    m_list.loadSelectedEntry();
}

void ReadingOrderController::storeOpenDocumentRow()
{
    m_settings.set(keys::UnfinishedFileIndex, m_list.rowOfOpenDocument());
}

bool ReadingOrderController::reopensLastDocument() const
{
    return m_settings.get(keys::ReopenUnfinishedFile);
}

void ReadingOrderController::setReopensLastDocument(bool on)
{
    m_settings.set(keys::ReopenUnfinishedFile, on);
}

} // namespace vellora
