/*
 * Runs Gb18030Replace::replaceAll on a QThread made by start, sharing m_cancel with it. When the
 * thread ends, workerDone runs on the job's thread through a queued connection and emits finished
 * or cancelled.
 */
#include "core/editing/ReplaceAllJob.h"

#include "core/editing/Gb18030Replace.h"

#include <QThread>

namespace vellora {

ReplaceAllJob::ReplaceAllJob(QByteArray wholeText, QByteArray find, QByteArray replacement, QObject *parent)
    : QObject(parent), m_text(std::move(wholeText)), m_find(std::move(find)), m_replacement(std::move(replacement))
{
}

ReplaceAllJob::~ReplaceAllJob()
{
    if (m_thread) {
        // Setting cancel first lets the worker stop at its next check instead of running to the
        // end before wait returns.
        m_cancel = true;
        m_thread->wait();
        delete m_thread;
    }
}

bool ReplaceAllJob::isRunning() const
{
    return m_thread && !m_thread->isFinished();
}

void ReplaceAllJob::start()
{
    if (m_thread)
        return;
    // The worker reads the shared texts and writes only m_done, m_result and m_count,
    // which the job's own thread reads after the worker has finished.
    m_thread = QThread::create([this] {
        auto result = Gb18030Replace::replaceAll(m_text, m_find, m_replacement, &m_cancel,
                                                 [this](int percent) { emit progressChanged(percent); });
        if (result) {
            m_result = std::move(result->text);
            m_count = result->count;
            m_done = true;
        }
    });
    connect(m_thread, &QThread::finished, this, &ReplaceAllJob::workerDone, Qt::QueuedConnection);
    m_thread->start();
}

void ReplaceAllJob::cancel()
{
    m_cancel = true;
}

void ReplaceAllJob::workerDone()
{
    m_thread->wait();
    // A cancel that arrived after the worker produced its result still reports cancelled, not
    // finished.
    if (m_done && !m_cancel)
        emit finished(m_result, m_count);
    else
        emit cancelled();
}

} // namespace vellora
