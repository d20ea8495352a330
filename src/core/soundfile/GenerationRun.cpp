#include "core/soundfile/GenerationRun.h"

#include "core/reading/speech/SpeechEngine.h"
#include "core/reading/speech/SpeechFileJob.h"
#include "core/soundfile/BackgroundMp3Stream.h"
#include "core/soundfile/GenerationChunks.h"
#include "core/soundfile/Mp3Encoder.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace vellora {

namespace chunks = generation_chunks;

namespace {
constexpr int SampleRate = 22'050;
}

GenerationRun::GenerationRun(SpeechEngine &engine, Mp3Encoder &encoder, const GenerationTextPreparer &preparer,
                             GenerationRequest request, QObject *parent)
    : QObject(parent), m_engine(engine), m_encoder(encoder), m_preparer(preparer), m_request(std::move(request))
{
    qRegisterMetaType<GenerationOutcome>();
}

GenerationRun::~GenerationRun()
{
    if (m_preparing) {
        m_preparing->wait();
        delete m_preparing;
    }
    // The job goes before the encoder stream it may still be writing into.
    m_job.reset();
    m_stream.reset();
    m_encoding.clear();
}

void GenerationRun::start()
{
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
    if (!m_running || m_cancelled)
        return;
    m_cancelled = true;
    // MP3 files still being encoded are abandoned, without waiting for the encoder;
    // their WAV files are complete and stay when they were asked for.
    for (const auto &[chunk, stream] : m_encoding) {
        QFile::remove(stream->mp3Path()); // when it was done but not yet told
        const QString wavPath = chunkPath(chunk, QStringLiteral(".wav"));
        if (m_request.wav)
            noteWritten(wavPath);
        else
            QFile::remove(wavPath);
    }
    m_encoding.clear();
    if (m_job)
        m_job->cancel(); // its finished report ends the run
    else if (!m_preparing)
        end();
}

QString GenerationRun::chunkPath(int chunk, const QString &extension) const
{
    return chunks::chunkPath(chunks::outputBase(m_request.outputPath), chunk, int(m_chunks.size()), extension);
}

void GenerationRun::onPrepared()
{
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
    m_chunks = chunks::split(m_prepared.text, m_request.switchesInText && m_prepared.isMarkup);
    m_prepared.text.clear();
    m_totalChars = 0;
    for (const QString &chunk : std::as_const(m_chunks))
        m_totalChars += chunk.size();
    m_chunk = 0;
    m_doneChars = 0;
    startChunk();
}

void GenerationRun::startChunk()
{
    m_stream.reset();
    QString streamError;
    if (m_request.mp3) {
        m_stream = std::make_unique<BackgroundMp3Stream>(m_encoder, chunkPath(m_chunk, QStringLiteral(".mp3")), SampleRate);
        if (!m_stream->sink()) {
            m_streamError = m_stream->startError();
            m_stream.reset();
        }
    }
    m_pieces = chunks::splitForProgress(m_chunks[m_chunk], m_prepared.isMarkup);
    QList<SpeechFilePiece> pieces;
    pieces.reserve(m_pieces.size());
    for (const QString &piece : std::as_const(m_pieces))
        pieces.append({piece, m_prepared.isMarkup ? SpeechFilePiece::Markup : SpeechFilePiece::PlainText});
    m_job = m_engine.startFileJob(pieces, chunkPath(m_chunk, QStringLiteral(".wav")), m_stream ? m_stream->sink() : nullptr);
    connect(m_job.get(), &SpeechFileJob::pieceWritten, this, [this](int index) { onPieceWritten(index); });
    connect(m_job.get(), &SpeechFileJob::finished, this, &GenerationRun::onChunkFinished);
}

void GenerationRun::onPieceWritten(int index)
{
    qsizetype all = 0;
    qsizetype done = 0;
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
    // The job has ended: the engine writes into the stream no more.
    const QString wavPath = m_job->path();
    m_job.release()->deleteLater();
    std::unique_ptr<BackgroundMp3Stream> stream = std::move(m_stream);
    const int chunk = m_chunk;
    if (m_cancelled) {
        if (ok) // done just before the cancel reached it: not kept, it was not asked to finish
            QFile::remove(wavPath);
        return endWhenDone();
    }
    if (!ok) {
        m_outcome.failures.append(QStringLiteral("%1 没有生成：%2").arg(QFileInfo(wavPath).fileName(), error));
    } else if (stream) {
        // The encoder may be far behind: the next chunk is spoken meanwhile.
        connect(stream.get(), &BackgroundMp3Stream::finished, this,
                [this, chunk](bool mp3Ok, const QString &mp3Error) { onMp3Finished(chunk, mp3Ok, mp3Error); });
        stream->finishInBackground();
        m_encoding.emplace(chunk, std::move(stream));
    } else if (m_request.mp3) {
        // No encoder: the WAV is all there is of this chunk.
        m_outcome.failures.append(QStringLiteral("%1 没有生成：%2")
                                      .arg(QFileInfo(chunkPath(chunk, QStringLiteral(".mp3"))).fileName(), m_streamError));
        noteWritten(wavPath);
    } else {
        noteWritten(wavPath);
    }
    m_doneChars += m_chunks[chunk].size();
    emit progress(m_totalChars > 0 ? int(1000 * m_doneChars / m_totalChars) : 1000);
    ++m_chunk;
    startNextChunk();
}

void GenerationRun::startNextChunk()
{
    // Each waiting encoder holds a process and its pipe: a few at a time are enough to
    // keep both cores busy.
    if (m_chunk < m_chunks.size() && m_encoding.size() < MaxEncodersAtOnce)
        return startChunk();
    endWhenDone();
}

void GenerationRun::onMp3Finished(int chunk, bool ok, const QString &error)
{
    const auto found = m_encoding.find(chunk);
    if (found == m_encoding.end())
        return;
    const QString mp3Path = found->second->mp3Path();
    found->second.release()->deleteLater();
    m_encoding.erase(found);
    const QString wavPath = chunkPath(chunk, QStringLiteral(".wav"));
    if (ok) {
        noteWritten(mp3Path);
        if (m_request.wav)
            noteWritten(wavPath);
        else
            QFile::remove(wavPath);
    } else {
        // The WAV is all there is of this chunk now: it stays.
        m_outcome.failures.append(QStringLiteral("%1 没有生成：%2").arg(QFileInfo(mp3Path).fileName(), error));
        noteWritten(wavPath);
    }
    if (!m_job)
        startNextChunk();
}

void GenerationRun::endWhenDone()
{
    const bool allSpoken = m_cancelled || m_chunk >= m_chunks.size();
    if (m_running && !m_job && m_encoding.empty() && allSpoken)
        end();
}

void GenerationRun::noteWritten(const QString &path)
{
    m_outcome.written.append(path);
    emit fileWritten(path);
}

void GenerationRun::end()
{
    m_running = false;
    m_outcome.cancelled = m_cancelled;
    m_chunks.clear();
    emit finished(m_outcome);
}

} // namespace vellora
