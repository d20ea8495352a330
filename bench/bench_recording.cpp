// Thirty minutes of the mixer's output recorded as fast as the writer takes them: how
// long that takes, and how much memory recording needs beyond what the program had
// before it started (it should stay flat, whatever the length).

#include "platform/audio/AudioMixer.h"
#include "platform/recording/MixerRecorder.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

using namespace vellora;

namespace {

constexpr qint64 RecordedSeconds = 30 * 60;

// A 440 Hz tone, quiet enough to leave room.
class Tone final : public AudioSource {
public:
    void mixInto(float *out, int frames) override
    {
        for (int i = 0; i < frames; ++i, ++m_frame) {
            const float value = 0.3f * float(std::sin(2.0 * M_PI * 440.0 * double(m_frame) / SampleRate));
            out[2 * i] += value;
            out[2 * i + 1] += value;
        }
    }

private:
    qint64 m_frame = 0;
};

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM").
qint64 statusKb(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Starts the peak (VmHWM) anew from what is resident now.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void BM_Record30Minutes(benchmark::State &state)
{
    const RecordingFormat format{2, int(state.range(0)), 16};
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        // Idle: before the recorder is even made, so its ring counts.
        resetPeak();
        const qint64 idleKb = statusKb("VmRSS");
        AudioMixer mixer; // not started: this loop is the audio thread, faster than real time
        mixer.addSource(std::make_shared<Tone>());
        MixerRecorder recorder(mixer);
        std::vector<float> buffer(2 * AudioMixer::DeviceFrames);
        state.ResumeTiming();

        QString error;
        if (!recorder.start({}, format, dir.path(), 600, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        for (qint64 left = RecordedSeconds * AudioSource::SampleRate; left > 0; left -= AudioMixer::DeviceFrames) {
            while (recorder.room() < std::size_t(AudioMixer::DeviceFrames))
                std::this_thread::yield();
            mixer.render(buffer.data(), AudioMixer::DeviceFrames);
        }
        if (!recorder.stop(&error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }

        state.PauseTiming();
        state.counters["peak_above_idle_MB"] = double(statusKb("VmHWM") - idleKb) / 1024.0;
        state.counters["dropped_frames"] = double(recorder.droppedFrames());
        state.counters["recorded_s"] = double(recorder.recordedMs()) / 1000.0;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Record30Minutes)
    ->Arg(44100)
    ->Arg(22050)
    ->ArgName("rate")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the writer announces segments through the event loop
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
