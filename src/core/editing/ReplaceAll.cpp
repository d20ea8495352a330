/*
 * Runs a replace-all at once in the editor through FindReplace when the text is not paged. For a
 * paged document it runs on a ReplaceAllJob, whose result is handed back to the document. m_job is
 * set only while a job runs, and busyChanged brackets both paths.
 */
#include "core/editing/ReplaceAll.h"

#include "core/documents/EditorText.h"
#include "core/editing/FindReplace.h"
#include "core/editing/ReplaceAllJob.h"

namespace vellora {

ReplaceAll::ReplaceAll(FindReplace &findReplace, QObject *parent) : QObject(parent), m_findReplace(findReplace)
{
}

ReplaceAll::~ReplaceAll()
{
    delete m_job;
}

bool ReplaceAll::isBusy() const
{
    return m_job != nullptr;
}

void ReplaceAll::run(const QString &findText, const QString &replaceText)
{
    // A run while a job is going, or with an empty find text, is ignored.
    if (m_job || findText.isEmpty())
        return;
    if (!m_document->isPaged()) {
        emit busyChanged(true);
        const int count = m_findReplace.replaceAllInEditor(findText, replaceText);
        emit busyChanged(false);
        emit finished(count, true);
        return;
    }
    // Edits of the shown page are part of the whole text first, so that none is lost.
    m_job = new ReplaceAllJob(m_document->wholeTextForEdit(), EditorText::toDocumentBytes(findText),
                              EditorText::toDocumentBytes(replaceText), this);
    connect(m_job, &ReplaceAllJob::progressChanged, this, &ReplaceAll::progressChanged);
    connect(m_job, &ReplaceAllJob::finished, this, &ReplaceAll::jobFinished);
    connect(m_job, &ReplaceAllJob::cancelled, this, &ReplaceAll::jobCancelled);
    emit busyChanged(true);
    m_job->start();
}

void ReplaceAll::cancel()
{
    if (m_job)
        m_job->cancel();
}

void ReplaceAll::jobFinished(const QByteArray &text, qsizetype count)
{
    // With no occurrences the document is left untouched and the run counts as applied.
    // originalText must be read here, before endJob drops the job.
    const bool applied = count == 0 || m_document->replaceWholeText(m_job->originalText(), text);
    endJob();
    emit finished(applied ? count : 0, applied);
}

void ReplaceAll::jobCancelled()
{
    endJob();
    emit finished(0, false);
}

void ReplaceAll::endJob()
{
    // deleteLater, not delete, since this runs inside a slot called by the job's own signal.
    m_job->deleteLater();
    m_job = nullptr;
    emit busyChanged(false);
}

} // namespace vellora
