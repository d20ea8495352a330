#pragma once

#include "core/reading/control/ReadMode.h"
#include "core/soundfile/GenerationText.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QThread;

namespace vellora {

class Mp3Encoder;
class PcmSink;
class SpeechEngine;
class SpeechFileJob;

// What one generation is asked for.
struct GenerationRequest {
    QString text;       // as the user wrote it; the preparer turns it into what is spoken
    ReadingKind kind = ReadingKind::Normal;
    QString outputPath; // the chosen file; its base names every file written
    bool wav = true;
    bool mp3 = false;
    // The prepared text has a voice switch in front of each run (mixed or role
    // reading): chunk boundaries then get a line break in front of a switch.
    bool switchesInText = false;
};

// How a generation ended.
struct GenerationOutcome {
    bool cancelled = false;
    QStringList written;  // every file complete at its own name, in order
    QStringList failures; // one line each, for the user
    bool succeeded() const { return !cancelled && failures.isEmpty() && !written.isEmpty(); }
};

// One text turned into sound files in direct mode: prepared (off this thread), cut
// into chunks, each chunk spoken into its WAV file by the engine's file job while its
// samples are tapped into the MP3 encoder, chunk after chunk. Progress is the share
// of the text spoken so far. A WAV that is wanted only as the MP3's source is removed
// once its MP3 is complete; when the MP3 fails the WAV stays and the failure is told.
// Cancel stops the engine's job and the encoder: the chunk being made leaves nothing,
// finished chunks stay. Lives on a thread with an event loop.
class GenerationRun : public QObject {
    Q_OBJECT
public:
    GenerationRun(SpeechEngine &engine, Mp3Encoder &encoder, const GenerationTextPreparer &preparer,
                  GenerationRequest request, QObject *parent = nullptr);
    ~GenerationRun() override;

    void start();
    void cancel();
    bool isRunning() const { return m_running; }
    const GenerationOutcome &outcome() const { return m_outcome; }

signals:
    // Share of the text spoken, 0..1000.
    void progress(int permille);
    void fileWritten(const QString &path);
    // Exactly once per start.
    void finished(const vellora::GenerationOutcome &outcome);

private:
    void onPrepared();
    void startChunk();
    void onPieceWritten(int index);
    void onChunkFinished(bool ok, const QString &error);
    void noteWritten(const QString &path);
    void end();

    SpeechEngine &m_engine;
    Mp3Encoder &m_encoder;
    const GenerationTextPreparer &m_preparer;
    const GenerationRequest m_request;

    QThread *m_preparing = nullptr;
    PreparedGenerationText m_prepared;
    QStringList m_chunks;
    int m_chunk = 0;
    QStringList m_pieces;
    qsizetype m_totalChars = 0;
    qsizetype m_doneChars = 0; // of the chunks before the current one
    std::unique_ptr<PcmSink> m_sink;
    QString m_sinkError;
    std::unique_ptr<SpeechFileJob> m_job;
    bool m_running = false;
    bool m_cancelled = false;
    GenerationOutcome m_outcome;
};

} // namespace vellora

Q_DECLARE_METATYPE(vellora::GenerationOutcome)
