#pragma once

#include "core/editing/EditorPorts.h"

#include <QObject>
#include <QPointer>

namespace vellora {

class FindReplace;
class ReplaceAllJob;

// "替换全部": a text that is not paged is replaced in the editor at once; a paged document's
// whole text on a worker (ReplaceAllJob), after which the page shown is put back as one
// undo step. While it runs the button is disabled (busyChanged).
class ReplaceAll : public QObject {
    Q_OBJECT
public:
    ReplaceAll(FindReplace &findReplace, QObject *parent = nullptr);
    ~ReplaceAll() override;

    void setDocument(PagedDocument &document) { m_document = &document; }

    void run(const QString &findText, const QString &replaceText);
    void cancel();
    bool isBusy() const;

signals:
    void busyChanged(bool busy);
    void progressChanged(int percent);
    // Done: how many occurrences were replaced. `applied` is false when the document
    // changed under the worker or the run was cancelled; nothing was changed then.
    void finished(qsizetype count, bool applied);

private:
    void jobFinished(const QByteArray &text, qsizetype count);
    void jobCancelled();
    void endJob();

    FindReplace &m_findReplace;
    PagedDocument m_noDocument;
    PagedDocument *m_document = &m_noDocument;
    QPointer<ReplaceAllJob> m_job;
};

} // namespace vellora
