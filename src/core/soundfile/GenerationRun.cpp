/*
 * Runs one direct-mode generation as a chain of callbacks. start prepares the text on a worker
 * thread. onPrepared then cuts the text into chunks, and startChunk gives each chunk to an engine
 * file job, with an MP3 sink when MP3 is asked for. onChunkFinished settles the chunk's files and
 * either starts the next chunk or calls end. Progress is the number of characters of finished
 * chunks, plus a share of the current chunk taken from its written pieces, out of all chunk
 * characters.
 */
#include "core/soundfile/GenerationRun.h"

#include "core/reading/speech/SpeechEngine.h"
#include "core/reading/speech/SpeechFileJob.h"
#include "core/soundfile/GenerationChunks.h"
#include "core/soundfile/Mp3Encoder.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace vellora {

namespace chunks = generation_chunks;

namespace {
// Every MP3 stream is started at this rate.
constexpr int SampleRate = 22'050;
}

GenerationRun::GenerationRun(SpeechEngine &engine, Mp3Encoder &encoder, const GenerationTextPreparer &preparer,
                             GenerationRequest request, QObject *parent)
    : QObject(parent), m_engine(engine), m_encoder(encoder), m_preparer(preparer), m_request(std::move(request))
{
    // Registered so that the outcome can travel through queued signal connections.
    qRegisterMetaType<GenerationOutcome>();
}

GenerationRun::~GenerationRun()
{
    // The worker lambda writes into m_prepared through this, so the thread must finish before the
    // object goes.
    if (m_preparing) {
        m_preparing->wait();
        delete m_preparing;
    }
    // The job goes before the sink it may still be writing into.
    m_job.reset();
    if (m_sink)
        m_sink->abort();
}

void GenerationRun::start()
{
    // A second start while running does nothing. Otherwise the cancel flag and outcome are reset,
    // so a run can be started again after it ends.
    if (m_running)
        return;
    m_running = true;
    m_cancelled = false;
    m_outcome = {};
    emit progress(0);
    // Preparing a long text takes a while: it is done off this thread.
    m_preparing = QThread::create([this] { m_prepared = m_preparer.prepare(m_request.text, m_request.kind); });
    connect(m_preparing, &QThread::finished, this, &GenerationRun::onPrepared);
    m_preparing->start();
}

void GenerationRun::cancel()
{
    // While the text is still being prepared there is no job yet, and only the flag is set;
    // onPrepared sees it and ends the run.
    if (!m_running || m_cancelled)
        return;
    m_cancelled = true;
    if (m_job)
        m_job->cancel(); // its finished report ends the run
}

void GenerationRun::onPrepared()
{
    // The thread has already finished but is not deleted directly; deleteLater removes it once
    // control is back in the event loop.
    m_preparing->deleteLater();
    m_preparing = nullptr;
    if (m_cancelled)
        return end();
    if (!m_prepared.refusal.isEmpty()) {
        m_outcome.failures.append(m_prepared.refusal);
        return end();
    }
    const QFileInfo output(m_request.outputPath);
    if (!QFileInfo(output.absolutePath()).isWritable()) {
        m_outcome.failures.append(QStringLiteral("不能写入文件夹：") + output.absolutePath());
        return end();
    }
    // Voice tags get line breaks in front of them only when the request expects switches and the
    // prepared text really is markup.
    m_chunks = chunks::split(m_prepared.text, m_request.switchesInText && m_prepared.isMarkup);
    // The prepared text is freed once it is in chunks; isMarkup is still read by every later
    // chunk.
    m_prepared.text.clear();
    m_totalChars = 0;
    // The total counts characters of the chunks after any line breaks split inserted, so it
    // matches what onChunkFinished adds up.
    for (const QString &chunk : std::as_const(m_chunks))
        m_totalChars += chunk.size();
    m_chunk = 0;
    m_doneChars = 0;
    startChunk();
}

void GenerationRun::startChunk()
{
    const QString base = chunks::outputBase(m_request.outputPath);
    const int count = int(m_chunks.size());
    const QString wavPath = chunks::chunkPath(base, m_chunk, count, QStringLiteral(".wav"));
    m_sinkError.clear();
    if (m_request.mp3) {
        // If the sink fails to start, the job still runs and writes the WAV. The recorded error is
        // reported when the chunk finishes, and the WAV is then kept.
        m_sink = m_encoder.startStream(chunks::chunkPath(base, m_chunk, count, QStringLiteral(".mp3")), SampleRate,
                                       &m_sinkError);
        if (!m_sink && m_sinkError.isEmpty())
            m_sinkError = QStringLiteral("MP3 编码器没有启动");
    }
    m_pieces = chunks::splitForProgress(m_chunks[m_chunk], m_prepared.isMarkup);
    QList<SpeechFilePiece> pieces;
    pieces.reserve(m_pieces.size());
    for (const QString &piece : std::as_const(m_pieces))
        pieces.append({piece, m_prepared.isMarkup ? SpeechFilePiece::Markup : SpeechFilePiece::PlainText});
    // The job writes the WAV at wavPath and, when a sink exists, also passes its samples to the
    // sink.
    m_job = m_engine.startFileJob(pieces, wavPath, m_sink.get());
    connect(m_job.get(), &SpeechFileJob::pieceWritten, this, [this](int index) { onPieceWritten(index); });
    connect(m_job.get(), &SpeechFileJob::finished, this, &GenerationRun::onChunkFinished);
}

void GenerationRun::onPieceWritten(int index)
{
    qsizetype all = 0;
    qsizetype done = 0;
    // Pieces in markup may carry a repeated voice switch, so their lengths are summed and scaled
    // to the chunk's length. For example, pieces of 4000 and 4050 characters in an 8000-character
    // chunk give 8000 × 4000 / 8050 ≈ 3975 characters after piece 0.
    for (qsizetype i = 0; i < m_pieces.size(); ++i) {
        all += m_pieces[i].size();
        if (i <= index)
            done += m_pieces[i].size();
    }
    const qsizetype chunkChars = m_chunks[m_chunk].size();
    const double spoken = double(m_doneChars) + (all > 0 ? double(chunkChars) * double(done) / double(all) : 0.0);
    emit progress(m_totalChars > 0 ? int(1000.0 * spoken / double(m_totalChars)) : 1000);
}

void GenerationRun::onChunkFinished(bool ok, const QString &error)
{
    // The job has ended: the engine writes into the sink no more.
    const QString wavPath = m_job->path();
    // The job is deleted later, not here, because this call comes from its own finished signal.
    m_job.release()->deleteLater();
    if (m_cancelled) {
        if (m_sink)
            m_sink->abort();
        m_sink.reset();
        // A chunk the job completed despite the cancel is removed, so the cancelled chunk leaves
        // no file.
        if (ok) // done just before the cancel reached it: not kept, it was not asked to finish
            QFile::remove(wavPath);
        return end();
    }
    if (!ok) {
        if (m_sink)
            m_sink->abort();
        m_sink.reset();
        m_outcome.failures.append(QStringLiteral("%1 没有生成：%2").arg(QFileInfo(wavPath).fileName(), error));
    } else {
        // The WAV is kept when it was asked for, or when it is the only format. With MP3 alone and
        // an MP3 that succeeded, it is removed.
        bool keepWav = m_request.wav || !m_request.mp3;
        if (m_request.mp3) {
            QString mp3Error = m_sinkError;
            // With no sink, mp3Ok is false and mp3Error keeps the start error recorded in
            // startChunk.
            const bool mp3Ok = m_sink && m_sink->finish(&mp3Error);
            const QString mp3Path = chunks::chunkPath(chunks::outputBase(m_request.outputPath), m_chunk,
                                                      int(m_chunks.size()), QStringLiteral(".mp3"));
            m_sink.reset();
            if (mp3Ok) {
                noteWritten(mp3Path);
            } else {
                // The WAV is all there is of this chunk now: it stays.
                keepWav = true;
                m_outcome.failures.append(QStringLiteral("%1 没有生成：%2").arg(QFileInfo(mp3Path).fileName(), mp3Error));
            }
        }
        if (keepWav)
            noteWritten(wavPath);
        else
            QFile::remove(wavPath);
    }
    // A failed chunk still counts as done for progress, and the run goes on to the next chunk.
    m_doneChars += m_chunks[m_chunk].size();
    // Integer arithmetic: 3 of 7 chunk characters done gives 1000 × 3 / 7 = 428 permille.
    emit progress(m_totalChars > 0 ? int(1000 * m_doneChars / m_totalChars) : 1000);
    if (++m_chunk < m_chunks.size())
        return startChunk();
    end();
}

void GenerationRun::noteWritten(const QString &path)
{
    m_outcome.written.append(path);
    emit fileWritten(path);
}

void GenerationRun::end()
{
    // Clearing m_chunks frees the text; the outcome is taken by the receiver when finished is
    // emitted.
    m_running = false;
    m_outcome.cancelled = m_cancelled;
    m_chunks.clear();
    emit finished(m_outcome);
}

} // namespace vellora
