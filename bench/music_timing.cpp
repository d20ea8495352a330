// How soon a marker's music follows the sentence before it. Reads a text in which six
// sentences are each followed by a "*mp3" marker of a steady tone, through the reading
// control, the espeak-ng engines, the music part and the mixer as the program wires
// them; records the PulseAudio null sink (./scripts/headless-env.sh) with parec; and
// for each marker measures the silence between the sentence's last sound and the
// tone's first. Less the silence the voice itself leaves at the end of that sentence
// (taken from the same sentence written to a WAV file), that is the delay the music
// adds.
//
// Run: ./scripts/headless-env.sh build-bench/bench/music_timing

#include "SinkRecording.h"
#include "core/audio/music/BackgroundMusic.h"
#include "core/audio/music/MusicMarkerHandler.h"
#include "core/audio/music/MusicPlaylist.h"
#include "core/audio/music/ReadingMusicCompanion.h"
#include "core/audio/recording/PcmWave.h"
#include "core/common/Timer.h"
#include "core/reading/control/ReadingController.h"
#include "core/shell/Settings.h"
#include "core/shell/WindowState.h"
#include "fakes/FakeReadingView.h"
#include "fakes/FreshDataDefaults.h"
#include "platform/audio/AudioMixer.h"
#include "platform/espeak/EspeakSpeech.h"
#include "platform/music/MixerMusicPlayer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace vellora;
using namespace vellora::bench;
using namespace vellora::test;

namespace {

constexpr int Markers = 6;
constexpr double ToneHz = 1000;
const QString Sentence = qEnvironmentVariableIsSet("NO_SYMBOL") ? QStringLiteral("今天天气很好") : QStringLiteral("今天天气很好。");

void writeTone(const QString &path)
{
    const int rate = 44100;
    QByteArray samples;
    for (int i = 0; i < rate; ++i) {
        const auto value = qint16(12000 * std::sin(2 * std::numbers::pi * ToneHz * i / rate));
        char bytes[2];
        qToLittleEndian(value, bytes);
        samples.append(bytes, 2);
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(pcm_wave::header({1, rate, 16}, samples.size()) + samples);
}

// Nearly all of 10 ms from `start` on is the tone.
bool toneAt(const Samples &s, qint64 start)
{
    const int window = Rate / 100;
    if (start + window > qint64(s.size()))
        return false;
    double energy = 0, re = 0, im = 0;
    for (int i = 0; i < window; ++i) {
        const double v = s[size_t(start + i)] / 32768.0;
        energy += v * v;
        const double phase = 2 * std::numbers::pi * ToneHz * i / Rate;
        re += v * std::cos(phase);
        im += v * std::sin(phase);
    }
    return energy > 0 && 2 * (re * re + im * im) / window > 0.8 * energy;
}

qint64 trailingSilence(const Samples &s)
{
    qint64 n = 0;
    for (auto it = s.rbegin(); it != s.rend() && std::abs(*it) <= SilentLevel; ++it)
        ++n;
    return n;
}

int measure()
{
    AudioMixer mixer;
    mixer.start();
    if (mixer.isSilent())
        return print(QStringLiteral("no sound device: ") + mixer.deviceError()), 1;
    EspeakSpeech speech(mixer);
    speech.mainEngine().create();
    speech.secondEngine().create();
    QTemporaryDir dir;
    const QString tone = dir.filePath(QStringLiteral("tone.wav"));
    writeTone(tone);

    // What the voice leaves silent at the end of the sentence, on its own.
    const std::unique_ptr<SpeechFileJob> job =
        speech.mainEngine().startFileJob({{Sentence, SpeechFilePiece::PlainText}}, dir.filePath(QStringLiteral("s.wav")));
    if (!job->waitForFinished())
        return print(QStringLiteral("the reference sentence could not be written")), 1;
    const double ownTail = ms(trailingSilence(waveFileSamples(job->path())));

    Settings settings;
    setDefaultSettings(settings);
    PauseSymbolTable table;
    table.setUserEntries(defaultPauseSymbols());
    QtTimerFactory timers;
    MixerMusicPlayer markerPlayer(mixer);
    MixerMusicPlayer playlistPlayer(mixer);
    MusicPlaylist playlist(dir.path());
    BackgroundMusic background(settings, playlist, playlistPlayer, timers);
    MusicMarkerHandler markers(markerPlayer);
    ReadingMusicCompanion music(settings, markers, background);
    FakeReadingEditor editor;
    FakeReadingPanel panel;
    WindowState window;
    ReadingController reading(editor, panel, window, settings, table, speech.mainEngine(), speech.secondEngine(),
                              timers);
    reading.setMusic(&music);
    QObject::connect(&music, &ReadingMusicCompanion::readOnAfterMusic, &reading, &ReadingController::readOnAfterMusic);
    QObject::connect(&reading, &ReadingController::readingChanged, &music,
                     &ReadingMusicCompanion::setReadingInProgress);

    QString text;
    for (int i = 0; i < Markers; ++i)
        text += Sentence + QStringLiteral("[*mp3]") + tone + QStringLiteral("=[80][0:0-0:1][*mp3]");
    editor.setText(text + Sentence);
    reading.resetProgress();
    editor.select(0, 0);

    SinkRecorder recorder;
    if (!recorder.start())
        return print(QStringLiteral("parec cannot record the null sink")), 1;
    QEventLoop loop;
    QObject::connect(&reading, &ReadingController::documentFinished, &loop, &QEventLoop::quit);
    reading.startReading();
    loop.exec();
    waitMs(1500);
    const Samples heard = recorder.stop();

    std::vector<double> delays;
    for (const SilentRun &silence : silentRuns(heard, Rate / 1000)) {
        if (silence.start > 0 && toneAt(heard, silence.start + silence.length + Rate / 200))
            delays.push_back(ms(silence.length) - ownTail);
    }
    if (delays.size() != size_t(Markers))
        return print(QStringLiteral("expected %1 tones after silence, found %2").arg(Markers).arg(delays.size())), 1;
    std::sort(delays.begin(), delays.end());
    print(QStringLiteral("the voice's own silence at the end of the sentence: %1 ms").arg(ownTail, 0, 'f', 1));
    print(QStringLiteral("music after the sentence's end, beyond that silence (ms): %1; median %2, worst %3 (want <= 20)")
              .arg(list(delays))
              .arg(delays[delays.size() / 2], 0, 'f', 1)
              .arg(delays.back(), 0, 'f', 1));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qputenv("SDL_AUDIODRIVER", "pulseaudio");
    return measure();
}
