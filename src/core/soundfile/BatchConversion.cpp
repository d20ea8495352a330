/*
 * Drives a batch through BatchQueue, announcing each job with its decoded text and caption and
 * keeping the last announced job.
 */
#include "core/soundfile/BatchConversion.h"

#include "core/soundfile/BatchList.h"

#include <QFileInfo>

namespace vellora {

BatchConversion::BatchConversion(BatchList &list, QObject *parent) : QObject(parent), m_list(list) {}

std::optional<BatchNotice> BatchConversion::start(const QString &folder, ReadingKind kind)
{
    const BatchStart start = buildBatchJobs(m_list.rows(), folder);
    // A refusal returns before any state changes, so a batch already running keeps its queue.
    if (start.jobs.isEmpty())
        return BatchNotice{start.title, start.message};
    m_kind = kind;
    m_queue = BatchQueue(start.jobs);
    m_current.reset();
    std::optional<BatchNotice> note;
    if (!start.message.isEmpty())
        note = BatchNotice{start.title, start.message};
    nextJob();
    return note;
}

void BatchConversion::nextJob()
{
    const std::optional<BatchJob> job = m_queue.next();
    // With no job left, m_current keeps the last one, so running() stays true until stop().
    if (!job)
        return;
    m_current = job;
    m_list.select(job->row);
    emit jobStarted(*job, readBatchText(job->input), batchCaption(m_kind, QFileInfo(job->input).fileName()));
}

void BatchConversion::stop()
{
    m_queue = BatchQueue();
    m_current.reset();
}

} // namespace vellora
