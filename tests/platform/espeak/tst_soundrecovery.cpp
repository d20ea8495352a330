#include "platform/audio/AudioMixer.h"
#include "platform/espeak/EspeakSpeech.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace vellora;

// The sound server ends while the program runs, as it does when the desktop
// restarts it. This test runs its own server in its own runtime folder.
class TestSoundRecovery : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void speechIsHeardAgainAfterTheServerRestarts();
    void aServerThatStaysAwayIsToldOnce();

private:
    bool startServer();
    void stopServer();
    // Speaks text and waits for its end; false when the end never came.
    bool speakToTheEnd(EspeakSpeechEngine &engine, const QString &text);

    QString m_pulseaudio;
    QTemporaryDir m_runtime;
};

void TestSoundRecovery::initTestCase()
{
    m_pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (m_pulseaudio.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty()) {
        if (qgetenv("CI") == "true")
            QFAIL("pulseaudio and parec are part of the test set-up");
        QSKIP("needs pulseaudio and parec");
    }
    QVERIFY(m_runtime.isValid());
    // Our own server only: no other one is found, and none is spawned behind our back.
    const QString clientConfig = m_runtime.filePath(QStringLiteral("client.conf"));
    QFile config(clientConfig);
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("autospawn = no\n");
    config.close();
    qputenv("PULSE_CLIENTCONFIG", clientConfig.toLocal8Bit());
    qputenv("PULSE_RUNTIME_PATH", m_runtime.filePath(QStringLiteral("pulse")).toLocal8Bit());
    qunsetenv("PULSE_SERVER");
    qputenv("SDL_AUDIODRIVER", "pulseaudio");
}

void TestSoundRecovery::init()
{
    QVERIFY(startServer());
}

void TestSoundRecovery::cleanup()
{
    stopServer();
}

bool TestSoundRecovery::startServer()
{
    return QProcess::execute(m_pulseaudio, {QStringLiteral("--daemonize=yes"), QStringLiteral("-n"), QStringLiteral("--exit-idle-time=-1"),
                                            QStringLiteral("--system=false"), QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix"),
                                            QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=testsink")})
        == 0;
}

void TestSoundRecovery::stopServer()
{
    QProcess::execute(m_pulseaudio, {QStringLiteral("--kill")});
}

bool TestSoundRecovery::speakToTheEnd(EspeakSpeechEngine &engine, const QString &text)
{
    bool ended = false;
    const UtteranceId id = engine.speak(text);
    const QMetaObject::Connection connection =
        connect(&engine, &SpeechEngine::utteranceFinished, this, [&](UtteranceId finished) { ended = ended || finished == id; });
    const bool done = QTest::qWaitFor([&] { return ended; }, 20000);
    disconnect(connection);
    return done;
}

void TestSoundRecovery::speechIsHeardAgainAfterTheServerRestarts()
{
    AudioMixer mixer(std::chrono::hours(1)); // stays open while idle: the loss is what is tested
    mixer.start();
    QVERIFY2(!mixer.isSilent(), qPrintable(mixer.deviceError()));
    QSignalSpy lost(&mixer, &AudioMixer::soundLost);
    EspeakSpeech speech(mixer);
    EspeakSpeechEngine &engine = speech.mainEngine();
    QVERIFY(engine.create());
    QVERIFY(speakToTheEnd(engine, QStringLiteral("好")));

    stopServer();
    QTRY_VERIFY_WITH_TIMEOUT(mixer.hasLostDevice(), 10000);
    QVERIFY(startServer());

    QProcess recorder;
    recorder.start(QStringLiteral("parec"), {QStringLiteral("-d"), QStringLiteral("testsink.monitor"), QStringLiteral("--format=s16le"),
                                             QStringLiteral("--rate=22050"), QStringLiteral("--channels=1")});
    QVERIFY(recorder.waitForStarted());
    QVERIFY(recorder.waitForReadyRead(10000));
    QVERIFY(speakToTheEnd(engine, QStringLiteral("你好，今天天气很好。")));
    QVERIFY(!mixer.isSilent());
    QByteArray recorded;
    // A quarter of a second more than the sentence lasts, for the way through the server.
    QTRY_VERIFY_WITH_TIMEOUT((recorded += recorder.readAllStandardOutput()).size() > 22050 * 2 * 2, 10000);
    recorder.terminate();
    recorder.waitForFinished(5000);
    int peak = 0;
    for (qsizetype i = 0; i + 1 < recorded.size(); i += 2)
        peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(recorded.constData() + i))));
    QVERIFY2(peak > 1000, qPrintable(QString::number(peak)));
    QCOMPARE(lost.count(), 0);
}

void TestSoundRecovery::aServerThatStaysAwayIsToldOnce()
{
    AudioMixer mixer(std::chrono::hours(1)); // stays open while idle: the loss is what is tested
    mixer.start();
    QVERIFY2(!mixer.isSilent(), qPrintable(mixer.deviceError()));
    QSignalSpy lost(&mixer, &AudioMixer::soundLost);
    EspeakSpeech speech(mixer);
    EspeakSpeechEngine &engine = speech.mainEngine();
    QVERIFY(engine.create());
    QVERIFY(speakToTheEnd(engine, QStringLiteral("好")));

    stopServer();
    QTRY_VERIFY_WITH_TIMEOUT(mixer.hasLostDevice(), 10000);
    // Reading goes on in silence, at its pace, and the user is told once.
    QVERIFY(speakToTheEnd(engine, QStringLiteral("一")));
    QVERIFY(mixer.isSilent());
    QCOMPARE(lost.count(), 1);
    QCOMPARE(lost.first().first().toString(), mixer.statusText());
    QVERIFY(speakToTheEnd(engine, QStringLiteral("二")));
    QCOMPARE(lost.count(), 1);
}

QTEST_GUILESS_MAIN(TestSoundRecovery)
#include "tst_soundrecovery.moc"
