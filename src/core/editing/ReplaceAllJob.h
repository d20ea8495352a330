#pragma once

#include <QByteArray>
#include <QObject>

#include <atomic>
#include <memory>

class QThread;

namespace vellora {

// "替换全部" over the whole text of a paged document, on a worker thread so that the window
// stays responsive (a 100 MB text); reports progress and can be cancelled. Signals arrive
// on the thread the job lives in. Destroying the job cancels it and waits for the worker.
class ReplaceAllJob : public QObject {
    Q_OBJECT
public:
    // Texts are GB18030 bytes.
    ReplaceAllJob(QByteArray wholeText, QByteArray find, QByteArray replacement, QObject *parent = nullptr);
    ~ReplaceAllJob() override;

    void start();
    void cancel();
    bool isRunning() const;
    const QByteArray &originalText() const { return m_text; }

signals:
    void progressChanged(int percent);
    // `text` is the whole text with every occurrence replaced.
    void finished(const QByteArray &text, qsizetype count);
    void cancelled();

private:
    void workerDone();

    QByteArray m_text;
    QByteArray m_find;
    QByteArray m_replacement;
    std::atomic_bool m_cancel{false};
    QThread *m_thread = nullptr;
    bool m_done = false;
    QByteArray m_result;
    qsizetype m_count = 0;
};

} // namespace vellora
