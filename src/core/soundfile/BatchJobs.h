#pragma once

#include "core/reading/control/ReadMode.h"
#include "core/soundfile/BatchList.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

namespace vellora {

// One file of a batch and the sound file it becomes.
struct BatchJob {
    int row = 0; // in the list, from 0
    QString input;
    QString output; // folder/name.wav; the files written take their base from it
    bool operator==(const BatchJob &) const = default;
};

// What pressing start in batch scope leads to: the jobs, or the message box that says
// why there are none.
struct BatchStart {
    QList<BatchJob> jobs;
    QString message; // with jobs: empty, or a note on names changed to spare files
    QString title;
};

// The jobs of a batch in list order. Files no longer there are skipped. The first file
// of a name gets name.wav; a later file of the same name from another folder gets
// name-<row>b.wav (rows counted from 1). A name whose sound files already exist in the
// folder (from before this run) is not overwritten: the next free "name(2)", "name(3)"
// … is taken instead, and the message says so.
BatchStart buildBatchJobs(const QList<BatchRow> &rows, const QString &folder);

// The jobs of a started batch, handed out one after another.
class BatchQueue {
public:
    BatchQueue() = default;
    explicit BatchQueue(QList<BatchJob> jobs) : m_jobs(std::move(jobs)) {}

    // The next job; none when all have been handed out.
    std::optional<BatchJob> next();
    bool hasNext() const { return m_started < m_jobs.size(); }
    int started() const { return int(m_started); } // jobs handed out so far
    int count() const { return int(m_jobs.size()); }

private:
    QList<BatchJob> m_jobs;
    qsizetype m_started = 0;
};

// The text of a batch file, decoded as a file opened in the editor is (a UTF-8 file
// with its mark too); a file that cannot be read is an empty text.
QString readBatchText(const QString &path);

// The window caption while a batch file is generated.
QString batchCaption(ReadingKind kind, const QString &fileName);

} // namespace vellora

Q_DECLARE_METATYPE(vellora::BatchJob)
