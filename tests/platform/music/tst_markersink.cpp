// A music marker in the middle of a reading, heard through a real sound server: the
// sentence before it, then the marker's range of music, then the sentence after it.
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

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <numbers>

using namespace vellora;
using namespace vellora::test;

namespace {

// classify uses this rate to work out the tone's phase, so it must match the --rate given to
// parec.
constexpr int Rate = 22050;       // what the sink's monitor is recorded at, mono
// runsOf keeps runs of five or more windows, which is 100 ms.
constexpr int WindowFrames = 441; // 20 ms
constexpr double ToneHz = 1000;   // far from the voice's own strongest frequencies

// A 440-frame-per-10-ms WAV of a steady tone.
void writeTone(const QString &path, int seconds)
{
    // The file is written at 44.1 kHz, unlike the 22,050 Hz recording; only the mixer's output is
    // analysed.
    const int rate = 44100;
    QByteArray samples;
    for (int i = 0; i < rate * seconds; ++i) {
        // An amplitude of 12000 is roughly 0.37 of full scale, so the tone stays clear of
        // clipping.
        const auto value = qint16(12000 * std::sin(2 * std::numbers::pi * ToneHz * i / rate));
        char bytes[2];
        qToLittleEndian(value, bytes);
        samples.append(bytes, 2);
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Mono, 16-bit header for the sample bytes that follow; 5 seconds gives 220,500 samples, or
    // 441,000 bytes.
    file.write(pcm_wave::header({1, rate, 16}, samples.size()) + samples);
}

enum class Sound { Silence, Tone, Speech };

// Each 20 ms of the recording: silent, the tone (nearly all its energy at the tone's
// frequency) or speech.
QList<Sound> classify(const QByteArray &pcm)
{
    QList<Sound> windows;
    // s16le mono means two bytes per frame; a trailing partial window is left out by the loop
    // test.
    const qsizetype frames = pcm.size() / 2;
    for (qsizetype start = 0; start + WindowFrames <= frames; start += WindowFrames) {
        double energy = 0, re = 0, im = 0;
        for (int i = 0; i < WindowFrames; ++i) {
            const double v = qFromLittleEndian<qint16>(pcm.constData() + 2 * (start + i)) / 32768.0;
            energy += v * v;
            // The phase counts from the start of the recording, so the reference sine carries on
            // unbroken from one window to the next.
            const double phase = 2 * std::numbers::pi * ToneHz * double(start + i) / Rate;
            re += v * std::cos(phase);
            im += v * std::sin(phase);
        }
        // At 1000 Hz and 22,050 Hz, 441 frames hold exactly 20 cycles, so for a pure tone of
        // amplitude A, 2·|sum|²/N = A²N/2, which equals the window's energy.
        const double toneEnergy = 2 * (re * re + im * im) / WindowFrames;
        // A mean square below 1e-5 is an RMS under about 0.003 of full scale.
        if (energy / WindowFrames < 1e-5)
            windows.append(Sound::Silence);
        else if (toneEnergy > 0.8 * energy)
            windows.append(Sound::Tone);
        else
            windows.append(Sound::Speech);
    }
    return windows;
}

struct SoundRun {
    Sound sound;
    int windows;
};

// Runs of the same sound, silences and blips shorter than 100 ms left out.
QList<SoundRun> runsOf(const QList<Sound> &windows)
{
    QList<SoundRun> runs;
    for (Sound sound : windows) {
        if (!runs.isEmpty() && runs.last().sound == sound)
            ++runs.last().windows;
        else
            runs.append({sound, 1});
    }
    QList<SoundRun> kept;
    for (const SoundRun &run : runs) {
        // Drops silences and runs shorter than 5 windows (100 ms).
        if (run.sound == Sound::Silence || run.windows < 5)
            continue;
        // Joins runs that a dropped piece had split, so speech 30, silence 10, speech 20 windows
        // become one speech run of 50.
        if (!kept.isEmpty() && kept.last().sound == run.sound)
            kept.last().windows += run.windows;
        else
            kept.append(run);
    }
    return kept;
}

} // namespace

class TestMarkerSink : public QObject {
    Q_OBJECT
private slots:
    void markerMusicIsHeardBetweenTheSentences();
};

void TestMarkerSink::markerMusicIsHeardBetweenTheSentences()
{
    const QString parec = QStandardPaths::findExecutable(QStringLiteral("parec"));
    // Needs both parec and a sound server reachable through PULSE_RUNTIME_PATH.
    if (parec.isEmpty() || qEnvironmentVariableIsEmpty("PULSE_RUNTIME_PATH")) {
        // On CI a missing sink fails the test instead of skipping it.
        if (qgetenv("CI") == "true")
            QFAIL("the PulseAudio null sink of ./test.sh is missing");
        QSKIP("needs the PulseAudio null sink of ./test.sh");
    }
    QTemporaryDir dir;
    // The name holds a space and non-ASCII characters, which the marker text below carries as they
    // are.
    const QString tone = dir.filePath(QStringLiteral("音乐 a.wav"));
    writeTone(tone, 5);

    QProcess recorder;
    // Records the null sink's monitor as 16-bit mono at Rate; the 20 ms latency delivers data in
    // small pieces.
    recorder.start(parec, {QStringLiteral("-d"), QStringLiteral("testsink.monitor"), QStringLiteral("--format=s16le"),
                           QStringLiteral("--rate=22050"), QStringLiteral("--channels=1"),
                           QStringLiteral("--latency-msec=20")});
    QVERIFY(recorder.waitForStarted());

    // The pulseaudio driver is asked for only while this mixer starts.
    qputenv("SDL_AUDIODRIVER", "pulseaudio");
    AudioMixer mixer;
    mixer.start();
    qputenv("SDL_AUDIODRIVER", "dummy");
    // A silent mixer opened no device; deviceError gives the reason.
    QVERIFY2(!mixer.isSilent(), qPrintable(mixer.deviceError()));
    EspeakSpeech speech(mixer);
    QVERIFY(speech.mainEngine().create());
    QVERIFY(speech.secondEngine().create());

    Settings settings;
    setDefaultSettings(settings);
    PauseSymbolTable table;
    table.setUserEntries(defaultPauseSymbols());
    QtTimerFactory timers;
    // Marker music and playlist music each get their own player on the one mixer.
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
    // The reading waits at the marker until the companion signals readOnAfterMusic.
    connect(&music, &ReadingMusicCompanion::readOnAfterMusic, &reading, &ReadingController::readOnAfterMusic);
    connect(&reading, &ReadingController::passStarted, &music, &ReadingMusicCompanion::readingStarted);
    connect(&reading, &ReadingController::readingChanged, &music, &ReadingMusicCompanion::setReadingInProgress);
    connect(&reading, &ReadingController::runStopped, &music, &ReadingMusicCompanion::readingStopped);

    // Two seconds of music, from second 1 of the file, while reading waits.
    editor.setText(QStringLiteral("你好，今天天气很好。[*mp3]") + tone
                   + QStringLiteral("=[80][0:1-0:3][*mp3]我们去公园散步吧。"));
    // Progress is reset and the selection set to the start, so reading begins at the first
    // sentence.
    reading.resetProgress();
    editor.select(0, 0);

    // What the recorder captured before the reading starts is read and thrown away, so the
    // recording opens with the first sentence.
    QVERIFY(recorder.waitForReadyRead(10000));
    QByteArray recorded;
    const auto record = [&] { recorded += recorder.readAllStandardOutput(); };
    record();
    recorded.clear();
    reading.startReading();
    QVERIFY(reading.isReading());
    // The comma runs record() on each retry, so the pipe is drained while the test waits.
    QTRY_VERIFY_WITH_TIMEOUT((record(), !reading.isReading()), 30000);
    // What the sound server still holds reaches the monitor a little later.
    const qsizetype until = recorded.size() + Rate * 2 / 2;
    QTRY_VERIFY_WITH_TIMEOUT((record(), recorded.size() >= until), 10000);
    recorder.terminate();
    QVERIFY(recorder.waitForFinished(5000));

    // A failure message might read, for example, "speech 1400 ms; tone 2000 ms; speech 1600 ms; ".
    const QList<SoundRun> runs = runsOf(classify(recorded));
    QString heard;
    for (const SoundRun &run : runs) {
        heard += QStringLiteral("%1 %2 ms; ")
                     .arg(run.sound == Sound::Tone ? QStringLiteral("tone") : QStringLiteral("speech"))
                     .arg(run.windows * 20);
    }
    // Exactly three runs are expected: speech, then tone, then speech, with nothing else long
    // enough to count.
    QVERIFY2(runs.size() == 3, qPrintable(heard));
    QVERIFY2(runs[0].sound == Sound::Speech && runs[1].sound == Sound::Tone && runs[2].sound == Sound::Speech,
             qPrintable(heard));
    // The marker's range is 2 s, cut on the sample; 20 ms windows at either end may go
    // to the neighbouring sound.
    QVERIFY2(std::abs(runs[1].windows * 20 - 2000) <= 60, qPrintable(heard));
}

// Runs under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestMarkerSink)
#include "tst_markersink.moc"
