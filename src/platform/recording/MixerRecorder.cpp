/*
 * Ties a frame source to the segment writer through the recording tap. For the program's output,
 * the tap is set on the mixer and a silent KeepRunning source is added so the mixer keeps playing.
 * For a capture source, the capture device feeds the tap from SDL's thread. Pausing only stops the
 * tap from taking blocks. Both stop and a writer failure detach the input before ending the
 * writer.
 */
#include "platform/recording/MixerRecorder.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"

#include <QDebug>
#include <atomic>

namespace vellora {

// Adds nothing to what is heard, but has sound while the program's output is recorded:
// the mixer then keeps its device running through the pauses between sentences.
class MixerRecorder::KeepRunning final : public AudioSource {
public:
    void mixInto(float *, int) override {}
    bool hasSound() const override { return m_on.load(std::memory_order_relaxed); }
    void setOn(bool on) { m_on.store(on, std::memory_order_relaxed); }

private:
    std::atomic<bool> m_on{false};
};

MixerRecorder::MixerRecorder(AudioMixer &mixer, QObject *parent)
    : Recorder(parent), m_mixer(mixer), m_keepRunning(std::make_shared<KeepRunning>())
{
    connectWriter();
}

MixerRecorder::MixerRecorder(AudioMixer &mixer, DiskOperations &disk, QObject *parent)
    : Recorder(parent), m_mixer(mixer), m_writer(disk), m_keepRunning(std::make_shared<KeepRunning>())
{
    connectWriter();
}

MixerRecorder::~MixerRecorder()
{
    stop(nullptr);
}

void MixerRecorder::connectWriter()
{
    connect(&m_writer, &SegmentWriter::segmentWritten, this, &Recorder::segmentWritten);
    // Segments are passed on as they are; failures go through writerFailed, so the input is
    // detached first.
    connect(&m_writer, &SegmentWriter::failed, this, &MixerRecorder::writerFailed);
}

QString MixerRecorder::programOutputDescription()
{
    return QStringLiteral("Vellora 播放的声音（朗读和音乐）");
}

QList<RecordingSource> MixerRecorder::sources() const
{
    // The program's output is offered first, under an empty name.
    QList<RecordingSource> sources{{QString(), programOutputDescription()}};
    for (const QString &name : CaptureDevice::names())
        sources.append({name, name});
    return sources;
}

bool MixerRecorder::start(const RecordingSource &source, const RecordingFormat &format, const QString &folder,
                          int segmentSeconds, QString *error)
{
    if (m_recording) {
        if (error)
            *error = QStringLiteral("a recording is running already");
        return false;
    }
    // Clears the count and levels of the last recording; nothing feeds the tap between recordings,
    // as reset() requires.
    m_tap.reset();
    m_fromMixer = source.isProgramOutput();
    // A capture source is opened first: when it cannot be, nothing is written at all.
    // Until the tap takes, what it hears is let go.
    if (!m_fromMixer && !m_capture.open(source.name, m_tap, error))
        return false;
    if (!m_writer.start(folder, format, segmentSeconds, error)) {
        // Undoes the capture open above, so a failed start leaves nothing feeding the tap.
        m_capture.close();
        return false;
    }
    if (m_fromMixer) {
        m_mixer.setTap(&m_tap);
        m_keepRunning->setOn(true);
        m_mixer.addSource(m_keepRunning);
        m_mixer.play();
    }
    // The tap starts taking only after every input is in place.
    m_tap.setTaking(true);
    m_recording = true;
    m_paused = false;
    return true;
}

void MixerRecorder::pause()
{
    if (!m_recording || m_paused)
        return;
    m_paused = true;
    m_tap.setTaking(false);
    if (m_fromMixer) {
        m_keepRunning->setOn(false);
        m_mixer.restWhenIdle();
    }
}

void MixerRecorder::resume()
{
    if (!m_recording || !m_paused)
        return;
    m_paused = false;
    m_tap.setTaking(true);
    if (m_fromMixer) {
        m_keepRunning->setOn(true);
        m_mixer.play();
    }
}

void MixerRecorder::detachInput()
{
    // Stops taking first, so a block already on its way to the tap adds nothing while the input is
    // removed.
    m_tap.setTaking(false);
    if (m_fromMixer) {
        m_mixer.setTap(nullptr);
        m_keepRunning->setOn(false);
        m_mixer.removeSource(m_keepRunning.get());
        m_mixer.restWhenIdle();
    } else {
        m_capture.close();
    }
}

bool MixerRecorder::stop(QString *error)
{
    if (!m_recording)
        return true;
    detachInput();
    m_recording = false;
    m_paused = false;
    // Read before the writer stops; the writer's next start() sets it back to 0.
    const qint64 dropped = m_writer.droppedFrames();
    if (dropped > 0)
        qWarning("recording: %lld frames were lost because the disk did not keep up", static_cast<long long>(dropped));
    return m_writer.stop(error);
}

void MixerRecorder::writerFailed(const QString &error)
{
    if (!m_recording)
        return;
    detachInput();
    m_recording = false;
    m_paused = false;
    m_writer.stop(nullptr); // only ends the thread: the failure is told here
    emit failed(error);
}

qint64 MixerRecorder::recordedMs() const
{
    // One SampleRate's worth of taken frames counts as 1000 ms; the integer division rounds down.
    return m_tap.recordedFrames() * 1000 / AudioSource::SampleRate;
}

QList<int> MixerRecorder::recentLevels(int count) const
{
    return m_tap.levels().recent(count);
}

} // namespace vellora
