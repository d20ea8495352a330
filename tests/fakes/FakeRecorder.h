#pragma once

#include "core/audio/recording/Recorder.h"

#include <QByteArray>
#include <QString>

namespace vellora::test {

// The samples a test records: `bytes` bytes that differ from those of another seed, so
// a joined file shows which segment each byte came from.
QByteArray recordedBytes(qint64 bytes, int seed);

// Writes a PCM WAV file with the canonical header, as the recorder writes its segments.
[[nodiscard]] bool writeSegmentFile(const QString &path, const RecordingFormat &format, const QByteArray &data);

// A recorder that records nothing by itself: the test says when a segment is complete
// (it is then written as a real file into the folder given at start) and what the
// unfinished rest holds when the recording stops.
class FakeRecorder final : public Recorder {
    Q_OBJECT
public:
    QList<RecordingSource> sourceList{{QString(), QStringLiteral("本程序播放的声音")},
                                      {QStringLiteral("mic"), QStringLiteral("麦克风")}};
    // Set: start fails with this error.
    QString startError;
    // Set: stop fails with this error, and no "0.wav" is written.
    QString stopError;
    // What recentLevels gives (its last count values).
    QList<int> levels;

    // What the last start was given.
    RecordingSource startedSource;
    RecordingFormat startedFormat;
    QString startedFolder;
    int startedSegmentSeconds = 0;
    int starts = 0;
    int stops = 0;
    bool paused = false;

    QList<RecordingSource> sources() const override { return sourceList; }
    bool start(const RecordingSource &source, const RecordingFormat &format, const QString &folder,
               int segmentSeconds, QString *error) override;
    void pause() override { paused = true; }
    void resume() override { paused = false; }
    bool stop(QString *error) override;
    bool isRecording() const override { return m_recording; }
    qint64 recordedMs() const override { return 0; }
    QList<int> recentLevels(int count) const override { return levels.mid(qMax<qsizetype>(0, levels.size() - count)); }

    // The next segment is complete with these samples: written as "<n>.wav", then told.
    // Returns its path.
    QString completeSegment(const QByteArray &data);
    // What "0.wav" holds at the stop.
    void setUnfinished(const QByteArray &data) { m_unfinished = data; }
    // Writing fails: the recording ends and says so.
    void failWriting(const QString &error);

private:
    bool m_recording = false;
    int m_written = 0;
    QByteArray m_unfinished;
};

} // namespace vellora::test
