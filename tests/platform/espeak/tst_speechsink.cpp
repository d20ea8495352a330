/*
 * Plays mixed Chinese and English speech through AudioMixer into a PulseAudio null sink, records
 * the sink's monitor with parec, and compares the recording with the WAV file the same engine
 * writes for the same text. Both signals are reduced to 10 ms RMS envelopes. The best Pearson
 * correlation over every time shift of the reference within the recording must exceed 0.8. The
 * sink must already exist: without it the test fails in CI and is skipped elsewhere.
 */
#include "platform/audio/AudioMixer.h"
#include "platform/espeak/EspeakSpeech.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cmath>

using namespace vellora;

namespace {

// Reads 16-bit little-endian mono samples from offset onward and returns one root-mean-square
// value per whole window. A trailing partial window is dropped, so 22,050 samples give 100 values.
std::vector<double> envelope(const QByteArray &pcm, qsizetype offset)
{
    constexpr int window = 220; // 10 ms at 22,050 Hz
    std::vector<double> result;
    const qsizetype samples = (pcm.size() - offset) / 2;
    for (qsizetype start = 0; start + window <= samples; start += window) {
        double sum = 0;
        for (int i = 0; i < window; ++i) {
            const double v = qFromLittleEndian<qint16>(pcm.constData() + offset + 2 * (start + i));
            sum += v * v;
        }
        result.push_back(std::sqrt(sum / window));
    }
    return result;
}

// Pearson correlation of b against a shifted by lag, over their overlap n. lag must not exceed
// a.size(). If either side is flat, its variance is zero and the result is 0.
double correlation(const std::vector<double> &a, size_t lag, const std::vector<double> &b)
{
    const size_t n = std::min(a.size() - lag, b.size());
    double ma = 0, mb = 0;
    for (size_t i = 0; i < n; ++i) {
        ma += a[lag + i];
        mb += b[i];
    }
    ma /= n;
    mb /= n;
    double cov = 0, va = 0, vb = 0;
    for (size_t i = 0; i < n; ++i) {
        cov += (a[lag + i] - ma) * (b[i] - mb);
        va += (a[lag + i] - ma) * (a[lag + i] - ma);
        vb += (b[i] - mb) * (b[i] - mb);
    }
    return va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : 0;
}

} // namespace

// What the engine plays reaches a real sound server, and sounds like the WAV
// file the same engine writes.
class TestSpeechSink : public QObject {
    Q_OBJECT
private slots:
    void playedSpeechIsRecordedFromTheSink();
};

void TestSpeechSink::playedSpeechIsRecordedFromTheSink()
{
    const QString parec = QStandardPaths::findExecutable(QStringLiteral("parec"));
    // A set PULSE_RUNTIME_PATH is taken as the sign that the sink set-up ran.
    if (parec.isEmpty() || qEnvironmentVariableIsEmpty("PULSE_RUNTIME_PATH")) {
        // In CI the sink is part of the set-up: its absence is a fault, not a reason to pass.
        if (qgetenv("CI") == "true")
            QFAIL("the PulseAudio null sink of ./test.sh is missing");
        QSKIP("needs the PulseAudio null sink of ./test.sh");
    }

    QProcess recorder;
    // Recording starts before the mixer opens, at the same format, rate and channel count that
    // envelope() assumes.
    recorder.start(parec, {QStringLiteral("-d"), QStringLiteral("testsink.monitor"), QStringLiteral("--format=s16le"),
                           QStringLiteral("--rate=22050"), QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=20")});
    QVERIFY(recorder.waitForStarted());

    qputenv("SDL_AUDIODRIVER", "pulseaudio");
    AudioMixer mixer;
    mixer.start();
    qputenv("SDL_AUDIODRIVER", "dummy");
    QVERIFY2(!mixer.isSilent(), qPrintable(mixer.deviceError()));
    EspeakSpeech speech(mixer);
    EspeakSpeechEngine &engine = speech.mainEngine();
    QVERIFY(engine.create());
    // Short, but with both a Chinese and an English voice in it.
    const QString text = QStringLiteral("你好。Hello.");
    QTemporaryDir dir;
    // The file job renders the same text to a WAV, which gives a reference that does not pass
    // through the sound server.
    const std::unique_ptr<SpeechFileJob> job =
        engine.startFileJob({{text, SpeechFilePiece::PlainText}}, dir.filePath(QStringLiteral("ref.wav")));
    QVERIFY(job->waitForFinished());
    QFile file(job->path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();

    QVERIFY(recorder.waitForReadyRead(10000)); // recording: the sink's silence comes in
    QByteArray recorded;
    const auto recordedBytes = [&] {
        recorded += recorder.readAllStandardOutput();
        return recorded.size();
    };
    bool ended = false;
    const qsizetype spokenAt = recordedBytes();
    const UtteranceId id = engine.speak(text);
    connect(&engine, &SpeechEngine::utteranceFinished, this, [&](UtteranceId finished) { ended = ended || finished == id; });
    QTRY_VERIFY_WITH_TIMEOUT(ended, 20000);
    // Recorded far enough to hold the whole utterance, allowing a quarter of a
    // second for the way through the sound server.
    const qsizetype enough = spokenAt + (written.size() - 46) + 11025;
    QTRY_VERIFY_WITH_TIMEOUT(recordedBytes() >= enough, 10000);
    recorder.terminate();
    QVERIFY(recorder.waitForFinished(5000));
    // Takes in whatever arrived before the recorder stopped.
    recordedBytes();

    const std::vector<double> played = envelope(recorded, 0);
    const std::vector<double> reference = envelope(written, 46);
    // The recording also holds the silence before speech began, so it must be longer than the
    // reference.
    QVERIFY2(played.size() > reference.size(), qPrintable(QStringLiteral("recorded %1 ms").arg(played.size() * 10)));
    double best = 0;
    // Lags stop while more than half of the reference still overlaps the recording, so a match
    // never rests on a few windows at the end alone.
    for (size_t lag = 0; lag + reference.size() / 2 < played.size(); ++lag)
        best = std::max(best, correlation(played, lag, reference));
    QVERIFY2(best > 0.8, qPrintable(QString::number(best)));
}

QTEST_GUILESS_MAIN(TestSpeechSink)
#include "tst_speechsink.moc"
