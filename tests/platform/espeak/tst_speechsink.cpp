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
    if (parec.isEmpty() || qEnvironmentVariableIsEmpty("PULSE_RUNTIME_PATH"))
        QSKIP("needs the PulseAudio null sink of ./test.sh");

    QProcess recorder;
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
    const QString text = QStringLiteral("你好，今天天气很好。Hello, world.");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ref.wav"));
    QVERIFY(engine.speakToWave(0, text, path));

    bool ended = false;
    connect(&engine, &SpeechEngine::notified, this, [&](SpeechLabel, int id) { ended = ended || id == SpeechEnded; });
    QTest::qWait(300);
    engine.speak(text, SpeechLabel::Sentence);
    QTRY_VERIFY_WITH_TIMEOUT(ended, 20000);
    QTest::qWait(1500); // the recorder's own buffering
    recorder.terminate();
    QVERIFY(recorder.waitForFinished(5000));
    const QByteArray recorded = recorder.readAllStandardOutput();

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::vector<double> played = envelope(recorded, 0);
    const std::vector<double> written = envelope(file.readAll(), 46);
    QVERIFY2(played.size() > written.size(), qPrintable(QStringLiteral("recorded %1 ms").arg(played.size() * 10)));
    double best = 0;
    for (size_t lag = 0; lag + written.size() / 2 < played.size(); ++lag)
        best = std::max(best, correlation(played, lag, written));
    QVERIFY2(best > 0.8, qPrintable(QString::number(best)));
}

QTEST_GUILESS_MAIN(TestSpeechSink)
#include "tst_speechsink.moc"
