/*
 * Writes a list of speech pieces to a wave file on the synthesizer thread, optionally copying the
 * samples to a tap. The job object starts a shared EspeakFileWork, which posts itself as
 * background tasks and renders one part per step, so other tasks can run between parts. Progress
 * and the final result are queued back to the job through report(). When the job is destroyed
 * first, detach() cuts that link and the work's next step discards the file.
 */
#include "platform/espeak/EspeakFileJob.h"

#include "core/reading/speech/SpeechWaveWriter.h"
#include "core/soundfile/Mp3Encoder.h"
#include "platform/espeak/EspeakSynthesizer.h"

#include <QMetaObject>
#include <atomic>
#include <mutex>

namespace vellora {

// The job's state on the synthesizer thread. It outlives the job object when that
// goes first, to clean up; reports reach the job only while the job is there.
class EspeakFileWork : public std::enable_shared_from_this<EspeakFileWork> {
public:
    EspeakFileWork(EspeakSynthesizer &synthesizer, QList<QList<SpeechPiece>> pieces, const QString &path, PcmSink *tap,
                   EspeakFileJob *job)
        : m_synthesizer(synthesizer), m_pieces(std::move(pieces)), m_path(path), m_tap(tap), m_job(job)
    {
    }

    void start() { postNextStep(); }
    void cancel() { m_cancelled = true; }
    // This runs under m_jobMutex, so a report in progress either finishes queueing before the job
    // goes or sees the null job.
    void detach()
    {
        std::lock_guard lock(m_jobMutex);
        m_job = nullptr;
        m_cancelled = true;
    }

private:
    // Writes samples, or stops the synthesis once the job is cancelled.
    class Sink final : public SampleSink {
    public:
        explicit Sink(EspeakFileWork &work) : m_work(work) {}
        bool accept(const qint16 *samples, int count) override
        {
            // Returning false makes renderPiece fail, which step() turns into the cancelled error
            // or the writer's error.
            if (m_work.stopWanted() || !m_work.m_writer.write(samples, count))
                return false;
            // A tap that fails (the encoder gave up) costs the tap, not the file.
            if (m_work.m_tap && !m_work.m_tap->write(samples, count))
                m_work.m_tap = nullptr;
            return true;
        }

    private:
        EspeakFileWork &m_work;
    };

    bool stopWanted() const { return m_cancelled || m_synthesizer.isQuitting(); }

    void postNextStep()
    {
        // The task holds a shared reference, so the work lives as long as any queued step, even
        // after the job has dropped its own reference.
        m_synthesizer.post([work = shared_from_this()] { work->step(); }, EspeakSynthesizer::Priority::Background);
    }

    void step()
    {
        if (stopWanted())
            return giveUp(SpeechFileJob::cancelledError());
        if (!m_writer.isOpen() && !m_writer.open(m_path))
            return giveUp(QStringLiteral("the file cannot be opened for writing: ") + m_writer.errorString());
        // One part per step. Example: pieces {{a,b},{}} take two steps, for a and for b. In the
        // second step the loop below reports piece 0 at offset 0 and piece 1 at the sample count
        // after b, then the file is finished in that same step.
        if (m_piece < m_pieces.size() && m_part < m_pieces[m_piece].size()) {
            Sink sink(*this);
            if (!m_synthesizer.renderPiece(m_pieces[m_piece][m_part], sink))
                return giveUp(stopWanted()                        ? SpeechFileJob::cancelledError()
                              : !m_writer.errorString().isEmpty() ? m_writer.errorString()
                                                                  : QStringLiteral("writing or synthesis failed"));
            ++m_part;
        }
        // Empty pieces are complete at once.
        while (m_piece < m_pieces.size() && m_part >= m_pieces[m_piece].size()) {
            report([offset = m_pieceStart](EspeakFileJob &job) { job.notePieceWritten(offset); });
            ++m_piece;
            m_part = 0;
            // dataBytes() counts bytes of 16-bit samples, so halving gives the sample at which the
            // next piece starts.
            m_pieceStart = m_writer.dataBytes() / 2;
        }
        if (m_piece < m_pieces.size())
            return postNextStep();
        // A file that cannot be completed is discarded rather than left half-written.
        if (!m_writer.finish()) {
            m_writer.discard();
            return giveUp(QStringLiteral("the file could not be completed: ") + m_writer.errorString());
        }
        report([](EspeakFileJob &job) { job.noteFinished(true, QString()); });
    }

    void giveUp(const QString &error)
    {
        if (m_writer.isOpen())
            m_writer.discard();
        report([error](EspeakFileJob &job) { job.noteFinished(false, error); });
    }

    template<typename Report>
    void report(Report what)
    {
        std::lock_guard lock(m_jobMutex);
        if (!m_job)
            return;
        EspeakFileJob *job = m_job;
        // Queued on the job, so a report never outlives it.
        QMetaObject::invokeMethod(job, [job, what] { what(*job); }, Qt::QueuedConnection);
    }

    EspeakSynthesizer &m_synthesizer;
    const QList<QList<SpeechPiece>> m_pieces;
    const QString m_path;
    PcmSink *m_tap; // used on the synthesizer thread only
    SpeechWaveWriter m_writer;
    qsizetype m_piece = 0;
    qsizetype m_part = 0;
    qint64 m_pieceStart = 0;
    // Set by cancel() or detach() on the job's side and read by the synthesizer thread, hence
    // atomic.
    std::atomic<bool> m_cancelled{false};

    std::mutex m_jobMutex;
    EspeakFileJob *m_job;
};

EspeakFileJob::EspeakFileJob(EspeakSynthesizer &synthesizer, QList<QList<SpeechPiece>> pieces, const QString &path,
                             PcmSink *tap, QObject *parent)
    : SpeechFileJob(path, int(pieces.size()), parent),
      m_work(std::make_shared<EspeakFileWork>(synthesizer, std::move(pieces), path, tap, this))
{
    m_work->start();
}

EspeakFileJob::EspeakFileJob(const QString &path, int pieceCount, const QString &error, QObject *parent)
    : SpeechFileJob(path, pieceCount, parent)
{
    // No work is made here, so requestCancel and the destructor find m_work empty; the failure
    // reaches the caller through failSoon.
    failSoon(error);
}

EspeakFileJob::~EspeakFileJob()
{
    if (m_work)
        m_work->detach(); // an unfinished file is removed by the work's next step
}

void EspeakFileJob::requestCancel()
{
    if (m_work)
        m_work->cancel();
}

} // namespace vellora
