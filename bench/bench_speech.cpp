#include "platform/audio/AudioMixer.h"
#include "platform/espeak/EspeakSpeech.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

using namespace vellora;

namespace {

const QString Paragraph = QStringLiteral("今天的天气很好，我们去公园散步。The quick brown fox jumps over the lazy dog. "
                                         "你听到了吗？是的，听到了！Windows 10 和 iPhone 15 都很常见。");

// Synthesis speed: seconds of speech written per second of work (real-time factor).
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
BENCHMARK(BM_FileJob)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// From speak() to the first sound the mixer can play: what the user waits for
// when a sentence starts.
void BM_SpeakToFirstSound(benchmark::State &state)
{
    AudioMixer mixer; // not started: the benchmark pulls the sound itself
    EspeakSpeech speech(mixer);
    EspeakSpeechEngine &engine = speech.mainEngine();
    engine.create();
    std::vector<float> buffer(2 * 64);
    for (auto _ : state) {
        engine.speak(QStringLiteral("今天的天气很好，我们去公园散步。"));
        for (bool sound = false; !sound;) {
            mixer.render(buffer.data(), 64);
            for (float f : buffer)
                sound = sound || f != 0.0f;
        }
        engine.stop();
    }
}
BENCHMARK(BM_SpeakToFirstSound)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the engines deliver their events through the event loop
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
