#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace vellora {

// One piece of speech for a file: plain text, or SAPI-style markup.
struct SpeechFilePiece {
    enum Kind { PlainText, Markup };
    QString text;
    Kind kind = PlainText;

    bool operator==(const SpeechFilePiece &other) const = default;
};

// Speech being written to a WAV file (22,050 Hz, 16-bit mono) in the background,
// piece after piece. The owner of the job is told, on its own thread, where each
// piece starts in the file (pieceWritten, in the order of the pieces), how far the
// job has come (progress) and, exactly once, how it ended (finished). A job that is
// cancelled or fails leaves no file of its own behind; what was at the path before is
// touched only by a job that completes. Destroying an unfinished job cancels it.
class SpeechFileJob : public QObject {
    Q_OBJECT
public:
    // The error of a job that was cancelled.
    static QString cancelledError() { return QStringLiteral("cancelled"); }

    ~SpeechFileJob() override;

    QString path() const { return m_path; }
    int pieceCount() const { return m_pieceCount; }
    bool isFinished() const { return m_finished; }
    bool succeeded() const { return m_finished && m_ok; }
    QString errorString() const { return m_error; }
    // The first sample of each piece written so far, counted from the first sample
    // after the header (byte 46 + 2 × offset of the file).
    const QList<qint64> &pieceOffsets() const { return m_offsets; }

    // Stops the job; it then finishes with ok false and the partial file removed,
    // also when the last sample had been written but finished was not yet told.
    // Does nothing once finished has been emitted.
    void cancel();
    // For callers without an event loop of their own (the command line): runs a
    // local event loop until the job has finished; returns succeeded().
    bool waitForFinished();

signals:
    // Piece index is complete; it starts at sampleOffset.
    void pieceWritten(int index, qint64 sampleOffset);
    // done of total pieces are complete.
    void progress(int done, int total);
    void finished(bool ok, const QString &error);

protected:
    SpeechFileJob(const QString &path, int pieceCount, QObject *parent = nullptr);

    // For the implementations, on the job's thread. Pieces are reported in order.
    void notePieceWritten(qint64 sampleOffset);
    void noteFinished(bool ok, const QString &error);
    // Finishes with error once control is back in the event loop, so that the
    // caller has connected to finished.
    void failSoon(const QString &error);
    bool cancelRequested() const { return m_cancelRequested; }

private:
    // Tells the work to stop; it reports back through noteFinished.
    virtual void requestCancel() = 0;

    QString m_path;
    int m_pieceCount;
    QList<qint64> m_offsets;
    bool m_finished = false;
    bool m_ok = false;
    bool m_cancelRequested = false;
    QString m_error;
};

} // namespace vellora
