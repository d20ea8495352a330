#pragma once

#include "core/audio/recording/Recorder.h"
#include "platform/recording/CaptureDevice.h"
#include "platform/recording/RecordingTap.h"
#include "platform/recording/SegmentWriter.h"

#include <memory>

namespace vellora {

class AudioMixer;
class DiskOperations;

// Records what the program plays, taken from its own mixer after mixing (voice and music
// as heard, nothing else), or a capture source of the sound server by name. While it
// records the program's output, the mixer's device keeps running, so the silence between
// sentences is recorded in real time rather than left out. Calls belong to the thread
// that controls the mixer.
class MixerRecorder final : public Recorder {
    Q_OBJECT
public:
    explicit MixerRecorder(AudioMixer &mixer, QObject *parent = nullptr);
    // Writing to disk (tests give one that fills up).
    MixerRecorder(AudioMixer &mixer, DiskOperations &disk, QObject *parent = nullptr);
    // A running recording is stopped, its rest written.
    ~MixerRecorder() override;

    // How the program's own output is offered among the sources.
    static QString programOutputDescription();

    QList<RecordingSource> sources() const override;
    bool start(const RecordingSource &source, const RecordingFormat &format, const QString &folder,
               int segmentSeconds, QString *error) override;
    void pause() override;
    void resume() override;
    // After failed() the recording has already stopped: true, nothing written.
    bool stop(QString *error) override;
    bool isRecording() const override { return m_recording; }
    qint64 recordedMs() const override;
    QList<int> recentLevels(int count) const override;

    // Frames lost in this recording because the writer fell behind; 0 normally.
    qint64 droppedFrames() const { return m_writer.droppedFrames(); }
    // Frames the writer can take now, for a feeder faster than real time.
    std::size_t room() const { return m_writer.room(); }

private:
    class KeepRunning;

    void connectWriter();
    void detachInput();
    void writerFailed(const QString &error);

    AudioMixer &m_mixer;
    SegmentWriter m_writer;
    RecordingTap m_tap{m_writer};
    std::shared_ptr<KeepRunning> m_keepRunning;
    CaptureDevice m_capture;
    bool m_recording = false;
    bool m_paused = false;
    bool m_fromMixer = false;
};

} // namespace vellora
