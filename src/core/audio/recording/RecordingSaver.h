#pragma once

#include "core/common/AtomicFile.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

#include <stop_token>
#include <thread>

namespace vellora {

class Mp3Encoder;

// What to save: the segments of one recording and where they go.
struct RecordingSaveRequest {
    QString folder;       // the segment files
    int segmentCount = 0; // completed segments "1.wav" … "n.wav", joined before "0.wav"
    QString outputPath;   // as chosen: "….wav" or "….mp3"
    // A new part begins once the data collected passes this many bytes after a file.
    qint64 splitBytes = 524'288'000;
};

// How saving ended.
struct RecordingSaveOutcome {
    bool cancelled = false;
    QStringList written;  // every file complete at its name, in order
    QStringList failures; // one line each, for the user
    bool succeeded() const { return !cancelled && failures.isEmpty(); }
};

// Joins the segment files of a recording into one WAV file, or into numbered parts
// where the data passes the split size ("B.wav", or "B1.wav", "B2.wav", …), each with
// the canonical 44-byte header; then, for an MP3 output, turns each into an MP3 and
// removes the WAV once its MP3 holds more than 10 bytes (a failed conversion keeps the
// WAV and says so).
//
// The samples are streamed from the segments into the output in blocks, so memory
// stays small however large a part is. Each output is written under a temporary name
// and takes its own only when complete, so a full disk leaves no cut-off file; the
// parts finished before stay. A WAV made only to be converted never replaces a file
// that was there: it takes a free name beside it.
//
// Saving hundreds of megabytes takes a while, so start() runs it on a worker thread;
// the captions and the end are told on the thread that owns the saver.
class RecordingSaver : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 CopyBlockBytes = 1 << 20;

    static QString savingCaption() { return QStringLiteral("录音生成中...请不要关闭"); }
    static QString convertingCaption() { return QStringLiteral("录音生成中..."); }
    static QString doneCaption() { return QStringLiteral("录音生成完毕..."); }
    static QString failedCaption() { return QStringLiteral("录音生成出错..."); }

    explicit RecordingSaver(Mp3Encoder &encoder, QObject *parent = nullptr);
    // Writing through disk (tests make it fail).
    RecordingSaver(Mp3Encoder &encoder, DiskOperations &disk, QObject *parent = nullptr);
    // A saving still running is cancelled and waited for.
    ~RecordingSaver() override;

    // Starts saving on a worker thread; false when a saving is still running.
    bool start(const RecordingSaveRequest &request);
    bool isRunning() const { return m_running; }
    // Stops the worker soon: the file being written is dropped, finished ones stay.
    void cancel();

    // The whole saving, on the calling thread (what start() runs on the worker).
    RecordingSaveOutcome save(const RecordingSaveRequest &request, std::stop_token stop = {});

signals:
    void captionChanged(const QString &caption);
    // Once per start().
    void finished(const vellora::RecordingSaveOutcome &outcome);

private:
    void tell(const QString &caption);

    Mp3Encoder &m_encoder;
    DiskOperations m_ownDisk;
    DiskOperations &m_disk;
    bool m_running = false;
    std::jthread m_worker;
};

} // namespace vellora

Q_DECLARE_METATYPE(vellora::RecordingSaveOutcome)
