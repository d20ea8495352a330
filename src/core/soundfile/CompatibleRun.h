#pragma once

#include "core/soundfile/CompatibleParts.h"
#include "core/soundfile/CompatibleSentences.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

class QThread;

namespace vellora {

class Mp3Encoder;
class SpeechEngine;
class SpeechFileJob;

// How a compatible generation ended.
struct CompatibleOutcome {
    bool cancelled = false;
    QString error;       // empty unless it failed
    QStringList written; // the MP3 and LRC files, in order
    bool succeeded() const { return !cancelled && error.isEmpty(); }
};

// Compatible generation: every sentence spoken on its own, its pause appended as
// silence, into numbered MP3 parts with lyric files (CompatibleParts).
//
// The engine speaks the sentences in batches, one file job each with a piece per
// sentence, so the exact first sample of every sentence is known; each finished batch
// is read back and fed to the encoder sentence after sentence on a thread of the run's
// own, while the engine already speaks the next batch. The voice in force in the
// engine speaks sentences without a voice switch of their own. Lives on a thread with
// an event loop; finished is emitted exactly once per start.
class CompatibleRun : public QObject {
    Q_OBJECT
public:
    static constexpr int SentencesPerBatch = 200;

    CompatibleRun(SpeechEngine &engine, Mp3Encoder &encoder, QList<CompatibleSentence> sentences,
                  CompatibleOutput output, QObject *parent = nullptr);
    ~CompatibleRun() override;

    void start();
    // The sentence being spoken stops at once; parts already written stay.
    void cancel();
    bool isRunning() const { return m_running; }
    const CompatibleOutcome &outcome() const { return m_outcome; }

    // The speech of one batch waits here while the encoder is behind.
    static QString batchWavePath(const QString &base, int batch);

signals:
    // done of total sentences are in the MP3.
    void progress(int done, int total);
    // A numbered part was written (the window shows its number).
    void partWritten(int number);
    void finished(const vellora::CompatibleOutcome &outcome);

private:
    struct Batch {
        int index = 0;
        int first = 0; // sentence
        int count = 0;
        QString wave;
        QList<qint64> offsets;
    };

    void pump();
    void startJob();
    void onJobFinished(bool ok, const QString &error);
    void encode(Batch batch);
    void onBatchEncoded(int sentences, int partNumber, const QString &error);
    void finishParts();
    void end(const CompatibleOutcome &outcome);
    void stopEncoderThread();

    SpeechEngine &m_engine;
    Mp3Encoder &m_encoder;
    const QList<CompatibleSentence> m_sentences;
    const CompatibleOutput m_output;

    QThread *m_encoderThread = nullptr;
    QObject *m_encoderContext = nullptr;     // lives on m_encoderThread
    std::unique_ptr<CompatibleParts> m_parts; // used only on m_encoderThread
    std::atomic<bool> m_stopEncoding = false;
    QStringList m_writtenBeforeEnd; // set on m_encoderThread before it ends

    std::unique_ptr<SpeechFileJob> m_job;
    Batch m_speaking;
    std::optional<Batch> m_ready;
    bool m_encoding = false;
    int m_nextSentence = 0;
    int m_nextBatch = 0;
    int m_encoded = 0;
    int m_partsSeen = 0;
    bool m_running = false;
    bool m_finishing = false;
    CompatibleOutcome m_outcome;
};

} // namespace vellora

Q_DECLARE_METATYPE(vellora::CompatibleOutcome)
