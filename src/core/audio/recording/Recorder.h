#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace vellora {

// The format a recording is written in.
struct RecordingFormat {
    int channels = 2;         // 1 or 2
    int sampleRate = 22050;   // 8000, 11025, 22050 or 44100
    int bitsPerSample = 16;   // 8 or 16

    bool isValid() const
    {
        return (channels == 1 || channels == 2)
               && (sampleRate == 8000 || sampleRate == 11025 || sampleRate == 22050 || sampleRate == 44100)
               && (bitsPerSample == 8 || bitsPerSample == 16);
    }
    int bytesPerSecond() const { return sampleRate * channels * bitsPerSample / 8; }
    friend bool operator==(const RecordingFormat &, const RecordingFormat &) = default;
};

// Where a recording takes its sound from: the program's own output (what it plays:
// voice and music), or a capture source of the sound server, by name.
struct RecordingSource {
    QString name;        // empty: the program's own output
    QString description; // what the user is shown

    bool isProgramOutput() const { return name.isEmpty(); }
};

// Records sound into ten-minute segment files "1.wav", "2.wav", … of a folder, each a
// PCM WAV with the canonical 44-byte header, and the unfinished rest into "0.wav" when
// it stops. Samples are taken on the audio thread and written by a thread of the
// recorder's own, so recording never holds up playing. Calls and signals belong to the
// thread that owns the recorder.
class Recorder : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The sources that can be recorded, the program's own output first.
    virtual QList<RecordingSource> sources() const = 0;
    // Starts a recording from source into folder (created when the first segment is
    // written); false with error when it cannot start.
    virtual bool start(const RecordingSource &source, const RecordingFormat &format, const QString &folder,
                       int segmentSeconds, QString *error) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Ends the recording and waits until "0.wav" is written; false with error when it
    // could not be.
    virtual bool stop(QString *error) = 0;
    virtual bool isRecording() const = 0; // started and not stopped (paused counts)
    // Seconds of sound recorded so far (pauses left out).
    virtual qint64 recordedMs() const = 0;
    // The last count samples heard, as 16-bit values, oldest first: the level curve.
    virtual QList<int> recentLevels(int count) const = 0;

signals:
    // Segment number.wav is complete on the disk.
    void segmentWritten(int number);
    // Writing failed (a full disk): the recording has stopped; the segments written
    // before stay.
    void failed(const QString &error);
};

// Nothing to record from.
class NullRecorder final : public Recorder {
public:
    using Recorder::Recorder;
    QList<RecordingSource> sources() const override { return {}; }
    bool start(const RecordingSource &, const RecordingFormat &, const QString &, int, QString *error) override
    {
        if (error)
            *error = QStringLiteral("没有可用的录音设备");
        return false;
    }
    void pause() override {}
    void resume() override {}
    bool stop(QString *) override { return true; }
    bool isRecording() const override { return false; }
    qint64 recordedMs() const override { return 0; }
    QList<int> recentLevels(int) const override { return {}; }
};

} // namespace vellora
