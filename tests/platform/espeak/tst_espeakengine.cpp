#include "platform/audio/AudioMixer.h"
#include "platform/espeak/EspeakSpeech.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPair>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cmath>
#include <thread>

using namespace vellora;

namespace {

using Event = QPair<SpeechLabel, int>;

const QString Mandarin = QStringLiteral("Chinese Mandarin 中文普通话");
const QString American = QStringLiteral("English - America");
const QString ChineseSentence = QStringLiteral("你好，今天天气很好。");
const QString EnglishSentence = QStringLiteral("Hello, world.");

struct Wave {
    QByteArray header;
    std::vector<qint16> samples;
    double seconds() const { return samples.size() / 22050.0; }
    double rms() const
    {
        double sum = 0;
        for (qint16 s : samples)
            sum += double(s) * s;
        return samples.empty() ? 0 : std::sqrt(sum / samples.size());
    }
    int peak() const
    {
        int p = 0;
        for (qint16 s : samples)
            p = std::max(p, std::abs(int(s)));
        return p;
    }
};

// espeak-ng carries a little state from one text to the next, so the same text
// can come out a few samples longer or shorter: compare sounds by length and level.
bool similar(const Wave &a, const Wave &b, double tolerance = 0.02)
{
    const double la = double(a.samples.size()), lb = double(b.samples.size());
    return lb > 0 && std::abs(la - lb) <= tolerance * lb && std::abs(a.rms() - b.rms()) <= 0.1 * b.rms();
}

QString lengths(const Wave &a, const Wave &b)
{
    return QStringLiteral("%1 samples (rms %2) vs %3 (rms %4)").arg(a.samples.size()).arg(a.rms()).arg(b.samples.size()).arg(b.rms());
}

Wave readWave(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    Wave wave;
    wave.header = bytes.left(46);
    for (qsizetype i = 46; i + 1 < bytes.size(); i += 2)
        wave.samples.push_back(qFromLittleEndian<qint16>(bytes.constData() + i));
    return wave;
}

// The two engines on an output that nobody plays: the test pulls the sound by
// hand, so time passes only as fast as the test says.
struct Rig {
    AudioMixer mixer;
    EspeakSpeech speech{mixer};
    QList<Event> events;
    QTemporaryDir dir;

    Rig()
    {
        for (EspeakSpeechEngine *engine : {&speech.mainEngine(), &speech.secondEngine()}) {
            engine->create();
            QObject::connect(engine, &SpeechEngine::notified,
                             [this](SpeechLabel label, int id) { events.append({label, id}); });
        }
    }
    EspeakSpeechEngine &main() { return speech.mainEngine(); }

    // Plays ms of sound and delivers the events it raised; returns the peak level.
    float play(int ms)
    {
        std::vector<float> buffer(size_t(44100 * ms / 1000) * 2);
        mixer.render(buffer.data(), int(buffer.size() / 2));
        QCoreApplication::processEvents();
        float peak = 0;
        for (float f : buffer)
            peak = std::max(peak, std::abs(f));
        return peak;
    }
    // Plays in 10 ms steps until done() holds (synthesis runs on its own thread).
    template<typename Done>
    bool playUntil(Done done, int maxWallMs = 20000)
    {
        QElapsedTimer wall;
        wall.start();
        while (!done()) {
            if (wall.elapsed() > maxWallMs)
                return false;
            play(10);
        }
        return true;
    }
    Wave wave(int kind, const QString &text, EspeakSpeechEngine *engine = nullptr)
    {
        const QString path = dir.filePath(QStringLiteral("t.wav"));
        QFile::remove(path);
        if (!(engine ? engine : &main())->speakToWave(kind, text, path))
            return {};
        return readWave(path);
    }
};

} // namespace

class TestEspeakEngine : public QObject {
    Q_OBJECT
private slots:
    void listsVoicesAndStartsWithMandarin();
    void writesWaveFiles_data();
    void writesWaveFiles();
    void mandarinIsSpokenByThePinyinVoice();
    void markup_data();
    void markup();
    void silenceHasItsLength();
    void volumeScalesSamples();
    void rateChangesDurationMonotonically();
    void outOfRangeValuesAreIgnored();
    void startAndEndPerSpeakInOrderToTheBoundLabel();
    void stopPurgesWithinTwentyMilliseconds();
    void pauseHoldsQueuedSpeechUntilResume();
    void twoEnginesWorkAtOnce();
    void notReadyEngineDoesNothing();
    void recreateWhileSpeakingDropsTheOldSpeech();
    void quittingWhileSpeakingEndsPromptly();
    void dummyDevicePlaysInRealTime();
};

void TestEspeakEngine::listsVoicesAndStartsWithMandarin()
{
    Rig rig;
    QVERIFY(rig.main().isReady());
    const QStringList voices = rig.main().listVoices();
    QVERIFY(voices.size() > 20);
    QCOMPARE(voices.first(), Mandarin);
    QVERIFY(voices.contains(American));
    QCOMPARE(rig.main().currentVoice(), Mandarin);
    QCOMPARE(rig.speech.synthesizer().catalog().find(Mandarin)->espeakName.toLower(), QByteArray("sit/cmn-latn-pinyin"));
    QVERIFY(rig.main().selectVoice(American));
    QCOMPARE(rig.main().currentVoice(), American);
    QVERIFY(!rig.main().selectVoice(QStringLiteral("English")));
    QCOMPARE(rig.main().currentVoice(), American);
    QCOMPARE(rig.speech.secondEngine().currentVoice(), Mandarin); // each engine has its own voice
}

void TestEspeakEngine::writesWaveFiles_data()
{
    QTest::addColumn<QString>("voice");
    QTest::addColumn<QString>("text");
    QTest::newRow("chinese") << Mandarin << ChineseSentence;
    QTest::newRow("english") << American << EnglishSentence;
    QTest::newRow("mixed") << Mandarin << ChineseSentence + EnglishSentence;
}

void TestEspeakEngine::writesWaveFiles()
{
    QFETCH(QString, voice);
    QFETCH(QString, text);
    Rig rig;
    QVERIFY(rig.main().selectVoice(voice));
    const QString path = rig.dir.filePath(QStringLiteral("out.wav"));
    QVERIFY(rig.main().speakToWave(0, text, path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.mid(38, 4), QByteArray("data")); // bytes 39-42 counted from 1
    QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 16), 18u);
    QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 24), 22050u);
    QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 34), quint16(16));
    QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 42), quint32(bytes.size() - 46));
    const Wave wave = readWave(path);
    QVERIFY2(wave.seconds() > 0.5 && wave.seconds() < 6, qPrintable(QString::number(wave.seconds())));
    QVERIFY2(wave.rms() > 500, qPrintable(QString::number(wave.rms())));
}

void TestEspeakEngine::mandarinIsSpokenByThePinyinVoice()
{
    const QString cli = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    if (cli.isEmpty())
        QSKIP("espeak-ng command not installed");
    Rig rig;
    const auto reference = [&](const QString &voice, const QString &text) {
        const QString path = rig.dir.filePath(QStringLiteral("ref.wav"));
        QProcess::execute(cli, {QStringLiteral("-z"), QStringLiteral("-v"), voice, QStringLiteral("-w"), path, text});
        return readWave(path).samples.size();
    };
    // Same voice, same speed: the same sound as espeak-ng's own pinyin voice, and
    // clearly not the cmn voice that spells characters as English digit names.
    const size_t ours = rig.wave(0, ChineseSentence).samples.size();
    const size_t pinyin = reference(QStringLiteral("cmn-latn-pinyin"), ChineseSentence);
    const size_t cmn = reference(QStringLiteral("cmn"), ChineseSentence);
    QVERIFY2(std::abs(double(ours) - double(pinyin)) < 0.01 * pinyin, qPrintable(QStringLiteral("%1 %2").arg(ours).arg(pinyin)));
    QVERIFY2(std::abs(double(ours) - double(cmn)) > 0.2 * cmn, qPrintable(QStringLiteral("%1 %2").arg(ours).arg(cmn)));

    // English words in a Chinese voice are read by the English voice.
    const Wave inChinese = rig.wave(0, QStringLiteral("man nine"));
    QVERIFY(rig.main().selectVoice(American));
    const Wave inEnglish = rig.wave(0, QStringLiteral("man nine"));
    QVERIFY2(similar(inChinese, inEnglish), qPrintable(lengths(inChinese, inEnglish)));
}

void TestEspeakEngine::markup_data()
{
    // Markup text and the plain text that must sound exactly the same.
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("plainVoice");
    QTest::addColumn<QString>("plain");
    QTest::newRow("voice switch") << QStringLiteral("<voice required=\"NAME=English - America\"/>你好") << American
                                  << QStringLiteral("你好");
    QTest::newRow("stray less-than and ampersand") << QStringLiteral("a < b & c") << Mandarin << QStringLiteral("a < b & c");
    QTest::newRow("entities") << QStringLiteral("x &lt; y &amp;&quot;") << Mandarin << QStringLiteral("x < y &\"");
    QTest::newRow("unknown element stays text") << QStringLiteral("<b>bold</b>") << Mandarin << QStringLiteral("<b>bold</b>");
    QTest::newRow("neutral volume and rate") << QStringLiteral("<volume level=\"100\"/><rate absspeed=\"0\"/>你好") << Mandarin
                                            << QStringLiteral("你好");
}

void TestEspeakEngine::markup()
{
    QFETCH(QString, markup);
    QFETCH(QString, plainVoice);
    QFETCH(QString, plain);
    Rig rig;
    const Wave fromMarkup = rig.wave(2, markup);
    QVERIFY(fromMarkup.rms() > 300);
    const Wave mandarin = rig.wave(0, plain);
    QVERIFY(rig.main().selectVoice(plainVoice));
    const Wave expected = rig.wave(0, plain);
    QVERIFY2(similar(fromMarkup, expected, 0.05), qPrintable(lengths(fromMarkup, expected)));
    if (plainVoice != Mandarin) // and the switch really changed the voice
        QVERIFY2(!similar(fromMarkup, mandarin, 0.2), qPrintable(lengths(fromMarkup, mandarin)));
}

void TestEspeakEngine::silenceHasItsLength()
{
    Rig rig;
    const Wave silence = rig.wave(2, QStringLiteral("<silence msec=\"500\"/>"));
    QCOMPARE(silence.samples.size(), size_t(11025));
    QCOMPARE(silence.peak(), 0);
    const size_t a = rig.wave(0, QStringLiteral("好")).samples.size();
    const size_t withPause = rig.wave(2, QStringLiteral("好<silence msec=\"1000\"/>好")).samples.size();
    QVERIFY2(std::abs(double(withPause) - double(2 * a + 22050)) < 100, qPrintable(QString::number(withPause - 2 * a)));
}

void TestEspeakEngine::volumeScalesSamples()
{
    Rig rig;
    const Wave full = rig.wave(0, EnglishSentence);
    const Wave half = rig.wave(2, QStringLiteral("<volume level=\"50\"/>") + EnglishSentence);
    QVERIFY2(std::abs(double(half.samples.size()) - double(full.samples.size())) < 0.01 * full.samples.size(),
             qPrintable(lengths(half, full)));
    QVERIFY2(std::abs(half.rms() / full.rms() - 0.5) < 0.05, qPrintable(lengths(half, full)));
    QVERIFY(rig.main().setVolume(0));
    QCOMPARE(rig.wave(0, EnglishSentence).peak(), 0);
}

void TestEspeakEngine::rateChangesDurationMonotonically()
{
    Rig rig;
    QVERIFY(rig.main().selectVoice(American));
    const QString text = QStringLiteral("The quick brown fox jumps over the lazy dog, again and again.");
    QMap<int, double> seconds;
    for (int rate : {-10, -5, 0, 5, 10}) {
        QVERIFY(rig.main().setRate(rate));
        seconds[rate] = rig.wave(0, text).seconds();
    }
    QVERIFY(seconds[-10] > seconds[-5] && seconds[-5] > seconds[0] && seconds[0] > seconds[5] && seconds[5] > seconds[10]);
    // +10 about three times, -10 about a third as fast as normal.
    QVERIFY2(seconds[-10] / seconds[0] > 2.4 && seconds[-10] / seconds[0] < 3.6, qPrintable(QString::number(seconds[-10] / seconds[0])));
    QVERIFY2(seconds[0] / seconds[10] > 2.4 && seconds[0] / seconds[10] < 3.6, qPrintable(QString::number(seconds[0] / seconds[10])));
    // The same through markup.
    QVERIFY(rig.main().setRate(0));
    const double viaMarkup = rig.wave(2, QStringLiteral("<rate absspeed=\"10\"/>") + text).seconds();
    QVERIFY2(std::abs(viaMarkup - seconds[10]) < 0.02 * seconds[10], qPrintable(QString::number(viaMarkup)));
}

void TestEspeakEngine::outOfRangeValuesAreIgnored()
{
    Rig rig;
    QVERIFY(rig.main().setRate(4));
    QVERIFY(rig.main().setVolume(70));
    QVERIFY(!rig.main().setRate(11));
    QVERIFY(!rig.main().setRate(-11));
    QVERIFY(!rig.main().setVolume(101));
    QVERIFY(!rig.main().setVolume(-1));
    QCOMPARE(rig.main().rate(), 4);
    QCOMPARE(rig.main().volume(), 70);
    QCOMPARE(rig.speech.secondEngine().rate(), 0);
}

void TestEspeakEngine::startAndEndPerSpeakInOrderToTheBoundLabel()
{
    Rig rig;
    QVERIFY(rig.main().speak(QStringLiteral("一"), SpeechLabel::Sentence));
    QVERIFY(rig.main().speak(QString(), SpeechLabel::Notice));
    QVERIFY(rig.main().speak(QStringLiteral("two"))); // keeps Notice
    QVERIFY(rig.main().speak(QString(), SpeechLabel::MixedPiece));
    QVERIFY(rig.events.isEmpty()); // nothing inside speak()
    QVERIFY(rig.playUntil([&] { return rig.events.size() >= 8; }));
    rig.play(200);
    const QList<Event> expected{{SpeechLabel::Sentence, SpeechStarted},   {SpeechLabel::Sentence, SpeechEnded},
                                {SpeechLabel::Notice, SpeechStarted},     {SpeechLabel::Notice, SpeechEnded},
                                {SpeechLabel::Notice, SpeechStarted},     {SpeechLabel::Notice, SpeechEnded},
                                {SpeechLabel::MixedPiece, SpeechStarted}, {SpeechLabel::MixedPiece, SpeechEnded}};
    QCOMPARE(rig.events, expected);
}

void TestEspeakEngine::stopPurgesWithinTwentyMilliseconds()
{
    Rig rig;
    rig.main().speak(ChineseSentence + ChineseSentence + ChineseSentence, SpeechLabel::Sentence);
    rig.main().speak(ChineseSentence);
    QVERIFY(rig.playUntil([&] { return !rig.events.isEmpty(); }));
    QVERIFY(rig.playUntil([&] { return rig.play(10) > 0.01f; })); // speaking
    QVERIFY(rig.main().stop());
    QCOMPARE(rig.main().pendingUtterances(), 0);
    QCOMPARE(rig.play(20), 0.0f); // the next 20 ms are already silent
    rig.play(2000);
    QCOMPARE(rig.events, (QList<Event>{{SpeechLabel::Sentence, SpeechStarted}})); // nothing more of purged speech

    rig.main().speak(QStringLiteral("好"), SpeechLabel::Notice);
    QVERIFY(rig.playUntil([&] { return rig.events.size() == 3; }));
    QCOMPARE(rig.events.mid(1), (QList<Event>{{SpeechLabel::Notice, SpeechStarted}, {SpeechLabel::Notice, SpeechEnded}}));
}

void TestEspeakEngine::pauseHoldsQueuedSpeechUntilResume()
{
    Rig rig;
    rig.main().speak(QStringLiteral("一二三"), SpeechLabel::Sentence);
    rig.main().speak(QStringLiteral("四"), SpeechLabel::SingleSentence);
    QVERIFY(rig.playUntil([&] { return !rig.events.isEmpty(); }));
    QVERIFY(rig.main().pause());
    QCOMPARE(rig.play(5000), 0.0f);
    rig.main().speak(QStringLiteral("五"));
    QCOMPARE(rig.play(5000), 0.0f);
    QCOMPARE(rig.events.size(), 1);
    QCOMPARE(rig.main().pendingUtterances(), 3);
    QVERIFY(rig.main().resume());
    QVERIFY(rig.playUntil([&] { return rig.events.size() == 6; }));
    QCOMPARE(rig.events.last(), Event(SpeechLabel::SingleSentence, SpeechEnded));
}

void TestEspeakEngine::twoEnginesWorkAtOnce()
{
    Rig rig;
    EspeakSpeechEngine &second = rig.speech.secondEngine();
    QVERIFY(second.selectVoice(American));
    second.setRate(5);
    // A worker writes files with the second engine while the first one speaks.
    std::atomic<int> written{0};
    std::thread worker([&] {
        for (int i = 0; i < 5; ++i)
            if (second.speakToWave(0, EnglishSentence, rig.dir.filePath(QStringLiteral("w%1.wav").arg(i))))
                ++written;
    });
    for (int i = 0; i < 5; ++i) {
        rig.main().speak(QStringLiteral("你好"), SpeechLabel::Sentence);
        second.speak(QStringLiteral("Hi"), SpeechLabel::AutoRead);
    }
    worker.join();
    QCOMPARE(written.load(), 5);
    QVERIFY(rig.playUntil([&] { return rig.events.size() == 20; }));
    QCOMPARE(rig.events.count({SpeechLabel::AutoRead, SpeechEnded}), 5);
    QCOMPARE(rig.events.count({SpeechLabel::Sentence, SpeechEnded}), 5);
    const Wave first = readWave(rig.dir.filePath(QStringLiteral("w0.wav")));
    const Wave last = readWave(rig.dir.filePath(QStringLiteral("w4.wav")));
    QVERIFY2(first.rms() > 300 && similar(last, first), qPrintable(lengths(last, first)));
}

void TestEspeakEngine::notReadyEngineDoesNothing()
{
    Rig rig;
    rig.main().destroy();
    QVERIFY(!rig.main().isReady());
    QVERIFY(!rig.main().speak(QStringLiteral("x"), SpeechLabel::Sentence));
    QVERIFY(!rig.main().speakToWave(0, QStringLiteral("x"), rig.dir.filePath(QStringLiteral("x.wav"))));
    QVERIFY(!rig.main().setRate(1));
    QVERIFY(!rig.main().stop());
    QVERIFY(rig.main().listVoices().isEmpty());
    QVERIFY(rig.main().recreate());
    QCOMPARE(rig.main().currentVoice(), Mandarin);
}

void TestEspeakEngine::recreateWhileSpeakingDropsTheOldSpeech()
{
    Rig rig;
    QVERIFY(rig.main().selectVoice(American));
    rig.main().setRate(5);
    rig.main().speak(ChineseSentence.repeated(20), SpeechLabel::Sentence);
    rig.main().speak(ChineseSentence);
    QVERIFY(rig.playUntil([&] { return rig.play(10) > 0.01f; })); // speaking
    QVERIFY(rig.main().recreate());
    QCOMPARE(rig.main().pendingUtterances(), 0);
    QCOMPARE(rig.play(20), 0.0f);
    rig.play(2000);
    QCOMPARE(rig.events, (QList<Event>{{SpeechLabel::Sentence, SpeechStarted}}));
    // A new voice object: the first Chinese voice, normal rate, and it speaks at once.
    QCOMPARE(rig.main().currentVoice(), Mandarin);
    QCOMPARE(rig.main().rate(), 0);
    rig.main().speak(QStringLiteral("好"), SpeechLabel::Notice);
    QVERIFY(rig.playUntil([&] { return rig.events.size() == 3; }));
    QCOMPARE(rig.events.last(), Event(SpeechLabel::Notice, SpeechEnded));
}

void TestEspeakEngine::quittingWhileSpeakingEndsPromptly()
{
    // Ending the program in the middle of speech must neither crash nor wait for the
    // queued speech: a hang here is caught by the test's time limit.
    AudioMixer mixer;
    mixer.start(); // a real output (dummy in tests) keeps pulling sound while we go
    auto speech = std::make_unique<EspeakSpeech>(mixer);
    QVERIFY(speech->mainEngine().create());
    QVERIFY(speech->secondEngine().create());
    bool sounding = false;
    connect(&speech->mainEngine(), &SpeechEngine::notified, this, [&](SpeechLabel, int id) {
        sounding = sounding || id == SpeechStarted;
    });
    for (int i = 0; i < 50; ++i) {
        speech->mainEngine().speak(ChineseSentence.repeated(40), SpeechLabel::Sentence);
        speech->secondEngine().speak(EnglishSentence.repeated(40), SpeechLabel::AutoRead);
    }
    QTRY_VERIFY_WITH_TIMEOUT(sounding, 10000);
    QCOMPARE(speech->mainEngine().pendingUtterances(), 50);
    speech.reset(); // the engines and their synthesis thread go while the mixer still plays
    std::vector<float> buffer(2 * 441);
    mixer.render(buffer.data(), 441);
    QCOMPARE(*std::max_element(buffer.begin(), buffer.end()), 0.0f);
}

void TestEspeakEngine::dummyDevicePlaysInRealTime()
{
    AudioMixer mixer;
    mixer.start(); // SDL_AUDIODRIVER=dummy in the test environment
    EspeakSpeech speech(mixer);
    EspeakSpeechEngine &engine = speech.mainEngine();
    QVERIFY(engine.create());
    QList<Event> events;
    connect(&engine, &SpeechEngine::notified, this, [&](SpeechLabel label, int id) { events.append({label, id}); });
    QElapsedTimer timer;
    timer.start();
    engine.speak(QStringLiteral("好"), SpeechLabel::AutoRead);
    QTRY_COMPARE_WITH_TIMEOUT(events.size(), 2, 10000);
    QCOMPARE(events.last(), Event(SpeechLabel::AutoRead, SpeechEnded));
    QVERIFY(timer.elapsed() >= 150); // the sound took its time to play
}

QObject *createEspeakEngineTest() { return new TestEspeakEngine; }
#include "tst_espeakengine.moc"
