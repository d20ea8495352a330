#include "core/reading/speech/SpeechFileJob.h"

#include "core/common/AtomicFile.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

namespace vellora {

SpeechFileJob::SpeechFileJob(const QString &path, int pieceCount, QObject *parent)
    : QObject(parent), m_path(path), m_pieceCount(pieceCount)
{
}

SpeechFileJob::~SpeechFileJob() = default;

void SpeechFileJob::cancel()
{
    if (m_finished || m_cancelRequested)
        return;
    m_cancelRequested = true;
    requestCancel();
}

bool SpeechFileJob::waitForFinished()
{
    if (!m_finished) {
        QEventLoop loop;
        connect(this, &SpeechFileJob::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return succeeded();
}

void SpeechFileJob::notePieceWritten(qint64 sampleOffset)
{
    if (m_finished)
        return;
    m_offsets.append(sampleOffset);
    const int index = int(m_offsets.size()) - 1;
    emit pieceWritten(index, sampleOffset);
    emit progress(index + 1, m_pieceCount);
}

void SpeechFileJob::noteFinished(bool ok, const QString &error)
{
    if (m_finished)
        return;
    if (ok && m_cancelRequested) {
        // The work was done before it learnt of the cancel: the file goes all the same.
        // A finished job's file is always a regular file the job put there (the writer
        // refuses anything else); the link that may have led to it stays.
        const QString written = AtomicFileWriter::resolvedTarget(m_path);
        if (QFileInfo(written).isFile())
            QFile::remove(written);
        ok = false;
    }
    m_finished = true;
    m_ok = ok;
    m_error = ok ? QString() : (m_cancelRequested ? cancelledError() : error);
    emit finished(m_ok, m_error);
}

void SpeechFileJob::failSoon(const QString &error)
{
    QMetaObject::invokeMethod(this, [this, error] { noteFinished(false, error); }, Qt::QueuedConnection);
}

} // namespace vellora
