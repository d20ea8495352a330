#pragma once

#include "core/reading/control/ReadMode.h"
#include "core/soundfile/BatchJobs.h"

#include <QObject>
#include <QString>

#include <optional>

namespace vellora {

class BatchList;

// A message box for the user: title and text.
struct BatchNotice {
    QString title;
    QString text;
    bool operator==(const BatchNotice &) const = default;
};

// One batch conversion from its start to its last job: the start checks, then the
// jobs one after another, each announced with its text and caption. The next job is
// asked for by whoever saw the previous one finish (the window's close step), never
// from inside a generation.
class BatchConversion : public QObject {
    Q_OBJECT
public:
    explicit BatchConversion(BatchList &list, QObject *parent = nullptr);

    // Checks the folder and the list and builds the jobs. Returns the message box to
    // show: a refusal (then nothing starts) or a note on output names changed to spare
    // older files (the batch starts all the same). Starting announces the first job.
    std::optional<BatchNotice> start(const QString &folder, ReadingKind kind);
    bool hasNextJob() const { return m_queue.hasNext(); }
    // Announces the next job, selecting its row in the list.
    void nextJob();
    // The job announced last; its output is the one to reveal after the last job.
    const std::optional<BatchJob> &currentJob() const { return m_current; }
    bool running() const { return m_current.has_value(); }
    void stop();

signals:
    void jobStarted(const vellora::BatchJob &job, const QString &text, const QString &caption);

private:
    BatchList &m_list;
    BatchQueue m_queue;
    ReadingKind m_kind = ReadingKind::Normal;
    std::optional<BatchJob> m_current;
};

} // namespace vellora
