// Speech: how fast files are written, and how long the user waits for a sentence to be
// heard. Run under ./scripts/headless-env.sh so that the sound device is a PulseAudio
// null sink (with SDL_AUDIODRIVER=dummy it is SDL's own stand-in).
#include "platform/audio/AudioMixer.h"
#include "platform/espeak/EspeakSpeech.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vellora;

namespace {

const QString Paragraph = QStringLiteral("今天的天气很好，我们去公园散步。The quick brown fox jumps over the lazy dog. "
                                         "你听到了吗？是的，听到了！Windows 10 和 iPhone 15 都很常见。");

// Synthesis speed: seconds of speech written per second of work (real-time factor).
// The work is done on the synthesis thread: the CPU column is the whole process's.
void BM_FileJob(benchmark::State &state)
{
    AudioMixer mixer;
    EspeakSpeech speech(mixer);
    EspeakSpeechEngine &engine = speech.mainEngine();
    engine.create();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.wav"));
    const QList<SpeechFilePiece> pieces(state.range(0), SpeechFilePiece{Paragraph, SpeechFilePiece::PlainText});
    double audioSeconds = 0;
    for (auto _ : state) {
        if (!engine.startFileJob(pieces, path)->waitForFinished())
            state.SkipWithError("the file job failed");
        audioSeconds += (QFileInfo(path).size() - 46) / 44100.0;
    }
    state.counters["realtime_factor"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FileJob)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// Turns the event loop until the engine says what it is waiting for; false on timeout.
bool waitFor(const bool &done)
{
    const QDeadlineTimer deadline(5000);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return done;
}

// From speak() to the sentence being heard: the engine reports an utterance started
// when its first sample went to the sound device. Arg 0: the device is open from the
// sentence before (reading on); arg 1: it was closed for idleness and opens again
// (the first sentence after a rest).
void BM_SpeakToFirstSound(benchmark::State &state)
{
    const bool reopen = state.range(0) != 0;
    AudioMixer mixer(reopen ? std::chrono::milliseconds(0) : std::chrono::seconds(60));
    mixer.start();
    if (mixer.isSilent()) {
        state.SkipWithError("no sound device (run under ./scripts/headless-env.sh)");
        return;
    }
    EspeakSpeech speech(mixer);
    EspeakSpeechEngine &engine = speech.mainEngine();
    engine.create();
    bool started = false;
    QObject::connect(&engine, &SpeechEngine::utteranceStarted, [&started] { started = true; });
    // Untimed: a sound server's sink starts with a long latency and shortens it once a
    // stream plays (PulseAudio's null sink starts at two seconds).
    engine.speak(QStringLiteral("好。"));
    waitFor(started);
    engine.stop();
    for (auto _ : state) {
        started = false;
        engine.speak(QStringLiteral("今天的天气很好，我们去公园散步。"));
        if (!waitFor(started)) {
            state.SkipWithError("the sentence was never heard");
            break;
        }
        state.PauseTiming();
        engine.stop();
        // Stopped speech goes quiet at once; with arg 1 the idle device closes.
        const QDeadlineTimer rest(5000);
        while ((reopen ? mixer.isDeviceOpen() : mixer.isDeviceRunning()) && !rest.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SpeakToFirstSound)->Arg(0)->Arg(1)->ArgName("device_closed")->Unit(benchmark::kMillisecond)->UseRealTime()
    ->MeasureProcessCPUTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the engines deliver their events through the event loop
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
