/*
 * Drives compatible generation on two threads. On the run's thread pump starts speech file jobs of
 * up to SentencesPerBatch sentences, onJobFinished moves a spoken batch into m_ready, and pump
 * passes it to encode only while no batch is encoding, so at most one batch is spoken, one waits
 * and one is encoded. encode runs on the encoder thread, reads each sentence's samples between the
 * piece offsets, feeds them to CompatibleParts and reports back through a queued call to
 * onBatchEncoded. Once every sentence is spoken and encoded, finishParts closes the last part
 * there, and end stops the thread, deletes the batch WAV files and emits finished.
 */
#include "core/soundfile/CompatibleRun.h"

#include "core/reading/speech/SpeechEngine.h"
#include "core/soundfile/WaveSilence.h"

#include <QFile>
#include <QThread>
#include <QtEndian>

#include <vector>

namespace vellora {

namespace {

// The speech of one sentence from the batch's WAV file.
bool readSamples(QFile &file, qint64 dataOffset, qint64 from, qint64 to, std::vector<qint16> &samples)
{
    // from and to are sample indexes into the data chunk; a range with to before from reads
    // nothing and succeeds.
    samples.resize(size_t(std::max<qint64>(0, to - from)));
    if (samples.empty())
        return true;
    const qint64 bytes = qint64(samples.size() * sizeof(qint16));
    if (!file.seek(dataOffset + from * qint64(sizeof(qint16)))
        || file.read(reinterpret_cast<char *>(samples.data()), bytes) != bytes)
        return false;
#if Q_BYTE_ORDER == Q_BIG_ENDIAN
    for (qint16 &sample : samples)
        sample = qFromLittleEndian(sample);
#endif
    return true;
}

} // namespace

CompatibleRun::CompatibleRun(SpeechEngine &engine, Mp3Encoder &encoder, QList<CompatibleSentence> sentences,
                             CompatibleOutput output, QObject *parent)
    : QObject(parent), m_engine(engine), m_encoder(encoder), m_sentences(std::move(sentences)),
      m_output(std::move(output))
{
    // The registration lets CompatibleOutcome travel through queued signal connections.
    qRegisterMetaType<CompatibleOutcome>();
}

CompatibleRun::~CompatibleRun()
{
    // Destroyed mid-run: the encoder loop is told to stop and the speech job is cancelled, but no
    // finished is emitted.
    if (m_running) {
        m_stopEncoding = true;
        if (m_job)
            m_job->cancel();
    }
    stopEncoderThread();
}

QString CompatibleRun::batchWavePath(const QString &base, int batch)
{
    // One being encoded, one waiting, one being spoken.
    return base + QStringLiteral("_tarvo%1.wav").arg(batch % 3);
}

void CompatibleRun::start()
{
    if (m_running)
        return;
    // All run state is reset here, so a run that ended can be started again.
    m_running = true;
    m_outcome = {};
    m_stopEncoding = false;
    m_finishing = false;
    m_encoding = false;
    m_ready.reset();
    m_nextSentence = m_nextBatch = m_encoded = m_partsSeen = 0;
    m_writtenBeforeEnd.clear();
    // A new thread and context object per start; encode and finishParts queue lambdas on the
    // context so they run on that thread.
    m_encoderThread = new QThread(this);
    m_encoderContext = new QObject;
    m_encoderContext->moveToThread(m_encoderThread);
    m_encoderThread->start();
    emit progress(0, int(m_sentences.size()));
    pump();
}

void CompatibleRun::pump()
{
    if (!m_running)
        return;
    // Handing the waiting batch to the encoder first empties m_ready, which lets the next job
    // start in the same call.
    if (!m_encoding && m_ready) {
        m_encoding = true;
        encode(*std::exchange(m_ready, std::nullopt));
    }
    // Speech starts only while no batch waits, so it is never more than one batch ahead of the
    // encoder.
    if (!m_job && !m_ready && m_nextSentence < m_sentences.size())
        startJob();
    // The last part is closed once, when nothing is spoken, waiting or encoding and every sentence
    // was handed out.
    if (!m_job && !m_ready && !m_encoding && m_nextSentence >= m_sentences.size() && !m_finishing)
        finishParts();
}

void CompatibleRun::startJob()
{
    m_speaking = {};
    m_speaking.index = m_nextBatch++;
    m_speaking.first = m_nextSentence;
    // 450 sentences give batches of 200, 200 and 50.
    m_speaking.count = int(std::min<qsizetype>(SentencesPerBatch, m_sentences.size() - m_nextSentence));
    m_speaking.wave = batchWavePath(m_output.base, m_speaking.index);
    m_nextSentence += m_speaking.count;
    QList<SpeechFilePiece> pieces;
    pieces.reserve(m_speaking.count);
    for (int i = 0; i < m_speaking.count; ++i)
        pieces.append(m_sentences.at(m_speaking.first + i).piece);
    m_job = m_engine.startFileJob(pieces, m_speaking.wave);
    connect(m_job.get(), &SpeechFileJob::finished, this, &CompatibleRun::onJobFinished);
}

void CompatibleRun::onJobFinished(bool ok, const QString &error)
{
    // The job is done with; it goes once control is back in the event loop.
    std::unique_ptr<SpeechFileJob> job = std::move(m_job);
    // The offsets are taken before the job is handed to deleteLater.
    m_speaking.offsets = job->pieceOffsets();
    job.release()->deleteLater();
    if (!m_running)
        return;
    if (!ok) {
        CompatibleOutcome failed;
        failed.error = error.isEmpty() ? QStringLiteral("语音引擎无法生成声音") : error;
        end(failed);
        return;
    }
    // The spoken batch waits in m_ready until pump passes it to encode.
    m_ready = std::move(m_speaking);
    pump();
}

void CompatibleRun::encode(Batch batch)
{
    // The lambda holds its own copies of the batch and its sentences.
    QList<CompatibleSentence> sentences = m_sentences.mid(batch.first, batch.count);
    QMetaObject::invokeMethod(m_encoderContext, [this, batch = std::move(batch), sentences = std::move(sentences)] {
        QString error;
        int done = 0;
        QFile file(batch.wave);
        std::optional<WaveLayout> layout;
        if (file.open(QIODevice::ReadOnly))
            layout = WaveLayout::read(file.peek(4096));
        // Only 16-bit mono speech is taken, as CompatibleParts encodes single qint16 samples.
        if (!layout || layout->bitsPerSample != 16 || layout->channels != 1) {
            error = QStringLiteral("无法读取语音文件 %1").arg(batch.wave);
        } else {
            // The parts are created with the first batch's sample rate and reused by every later
            // batch.
            if (!m_parts)
                m_parts = std::make_unique<CompatibleParts>(m_encoder, m_output, layout->sampleRate);
            // The header was read from the file's first bytes only; the samples are what
            // the file holds behind it.
            const qint64 frames = (file.size() - layout->dataOffset) / layout->blockAlign;
            std::vector<qint16> speech;
            // m_stopEncoding is checked before each sentence, so a stop waits at most for one
            // sentence.
            for (; done < sentences.size() && !m_stopEncoding; ++done) {
                // A sentence runs from its offset to the next; the last one runs to the file's
                // end, and a missing offset gives an empty range.
                const qint64 from = done < batch.offsets.size() ? batch.offsets.at(done) : frames;
                const qint64 to = done + 1 < batch.offsets.size() ? batch.offsets.at(done + 1) : frames;
                const CompatibleSentence &sentence = sentences.at(done);
                if (!readSamples(file, layout->dataOffset, from, std::min(to, frames), speech)) {
                    error = QStringLiteral("无法读取语音文件 %1").arg(batch.wave);
                    break;
                }
                if (!m_parts->addSentence(speech.data(), qsizetype(speech.size()),
                                          silenceFrames(sentence.pauseSeconds, layout->sampleRate), sentence.lyric)) {
                    error = m_parts->error();
                    break;
                }
            }
        }
        // The batch file is deleted whether it was encoded in full, partly or not at all.
        file.close();
        QFile::remove(batch.wave);
        // The part count is read on the encoder thread and passed by value to the run's thread.
        const int parts = m_parts ? m_parts->partNumber() : 0;
        QMetaObject::invokeMethod(
            this, [this, done, parts, error] { onBatchEncoded(done, parts, error); }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

void CompatibleRun::onBatchEncoded(int sentences, int partNumber, const QString &error)
{
    m_encoding = false;
    if (!m_running)
        return;
    // One partWritten per part closed since the last report: with 1 seen and partNumber 3, parts 2
    // and 3 are emitted.
    while (m_partsSeen < partNumber)
        emit partWritten(++m_partsSeen);
    // Counts the sentences fed, also those of a batch that broke off.
    m_encoded += sentences;
    emit progress(m_encoded, int(m_sentences.size()));
    if (!error.isEmpty()) {
        end({false, error, {}});
        return;
    }
    pump();
}

void CompatibleRun::finishParts()
{
    m_finishing = true;
    QMetaObject::invokeMethod(m_encoderContext, [this] {
        // After a stop nothing is closed; stopEncoderThread drops the open part instead.
        if (m_stopEncoding)
            return;
        CompatibleOutcome outcome;
        if (m_parts && !m_parts->finish())
            outcome.error = m_parts->error();
        if (m_parts)
            outcome.written = m_parts->written();
        const int parts = m_parts ? m_parts->partNumber() : 0;
        QMetaObject::invokeMethod(
            this,
            [this, outcome, parts] {
                if (!m_running)
                    return; // cancelled while the last part was written
                while (m_partsSeen < parts)
                    emit partWritten(++m_partsSeen);
                end(outcome);
            },
            Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

void CompatibleRun::cancel()
{
    if (!m_running)
        return;
    // The flag is set before end blocks on the encoder thread, so its loop breaks at its next
    // sentence.
    m_stopEncoding = true;
    if (m_job)
        m_job->cancel();
    CompatibleOutcome outcome;
    outcome.cancelled = true;
    end(outcome);
}

void CompatibleRun::end(const CompatibleOutcome &outcome)
{
    m_running = false;
    if (m_job) {
        // Disconnecting first keeps the cancelled job's finished away from onJobFinished.
        m_job->disconnect(this);
        m_job->cancel();
        m_job.reset();
    }
    // The encoder's thread ends what it does, drops an unfinished part and the waiting
    // speech; the written files stay.
    stopEncoderThread();
    // All three batch files go, also a waiting batch that was never encoded.
    for (int i = 0; i < 3; ++i)
        QFile::remove(batchWavePath(m_output.base, i));
    m_outcome = outcome;
    // A cancel or error outcome lists no files, so the files already written, collected by
    // stopEncoderThread, are reported.
    if (m_outcome.written.isEmpty())
        m_outcome.written = m_writtenBeforeEnd;
    emit finished(m_outcome);
}

void CompatibleRun::stopEncoderThread()
{
    if (!m_encoderThread)
        return;
    // The batch being encoded stops at its next sentence; an unfinished part is
    // dropped on the thread that started its encoder.
    m_stopEncoding = true;
    // The blocking call returns only after the lambda ran, so the parts are destroyed on their own
    // thread and m_writtenBeforeEnd is set before it is read.
    QMetaObject::invokeMethod(
        m_encoderContext,
        [this] {
            if (m_parts) {
                m_writtenBeforeEnd = m_parts->written();
                m_parts.reset();
            }
        },
        Qt::BlockingQueuedConnection);
    // quit then wait: the thread's loop ends before the context and the thread are deleted.
    m_encoderThread->quit();
    m_encoderThread->wait();
    delete m_encoderContext;
    m_encoderContext = nullptr;
    delete m_encoderThread;
    m_encoderThread = nullptr;
}

} // namespace vellora
