#include "platform/audio/AudioMixer.h"
#include "platform/espeak/EspeakSpeech.h"

#include "core/common/AtomicFile.h"
#include "core/reading/speech/SpeechTextSanitizer.h"
#include "core/reading/speech/SpeechWaveWriter.h"
#include "core/soundfile/Mp3Encoder.h"
#include "fakes/TestFiles.h"

#include <QDir>
#include <QThread>
#include <limits>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QPair>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <algorithm>
#include <cmath>

using namespace vellora;
using namespace vellora::test;

namespace {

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
    const QByteArray bytes = readFileBytes(path);
    Wave wave;
    wave.header = bytes.left(46);
    for (qsizetype i = 46; i + 1 < bytes.size(); i += 2)
        wave.samples.push_back(qFromLittleEndian<qint16>(bytes.constData() + i));
    return wave;
}

enum EventKind { Started, Finished };
using Event = QPair<EventKind, UtteranceId>;

struct Word {
    UtteranceId id;
    int position;
    int length;
    qint64 sample;
    qint64 arrivedAtFrame; // mixer frames played when it was delivered
};

// The two engines on an output that nobody plays: the test pulls the sound by
// hand, so time passes only as fast as the test says.
struct Rig {
    AudioMixer mixer;
    EspeakSpeech speech{mixer};
    QList<Event> events;
    QList<Word> words;
    QHash<UtteranceId, qint64> startedAtFrame;
    qint64 framesPlayed = 0;
    QTemporaryDir dir;

    Rig()
    {
        for (EspeakSpeechEngine *engine : {&speech.mainEngine(), &speech.secondEngine()}) {
            engine->create();
            QObject::connect(engine, &SpeechEngine::utteranceStarted, [this](UtteranceId id) {
                events.append({Started, id});
                startedAtFrame.insert(id, framesPlayed);
            });
            QObject::connect(engine, &SpeechEngine::utteranceFinished, [this](UtteranceId id) { events.append({Finished, id}); });
            QObject::connect(engine, &SpeechEngine::wordReached, [this](UtteranceId id, int position, int length, qint64 sample) {
                words.append({id, position, length, sample, framesPlayed});
            });
        }
    }
    EspeakSpeechEngine &main() { return speech.mainEngine(); }

    // Returns once everything spoken so far has been synthesized: live speech goes
    // before background work, so an empty file job is done only after it.
    bool waitForSynthesis()
    {
        return startFile({}, QStringLiteral("barrier.wav"))->waitForFinished();
    }
    // Plays ms of sound without delivering what it raised; returns the peak level.
    float render(int ms)
    {
        std::vector<float> buffer(size_t(44100 * ms / 1000) * 2);
        mixer.render(buffer.data(), int(buffer.size() / 2));
        framesPlayed += qint64(buffer.size() / 2);
        float peak = 0;
        for (float f : buffer)
            peak = std::max(peak, std::abs(f));
        return peak;
    }
    // Plays ms of sound and delivers the events it raised; returns the peak level.
    float play(int ms)
    {
        const float peak = render(ms);
        QCoreApplication::processEvents();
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
    std::unique_ptr<SpeechFileJob> startFile(const QList<SpeechFilePiece> &pieces, const QString &name = QStringLiteral("t.wav"),
                                             EspeakSpeechEngine *engine = nullptr)
    {
        const QString path = dir.filePath(name);
        QFile::remove(path);
        return (engine ? engine : &main())->startFileJob(pieces, path);
    }
    Wave wave(int kind, const QString &text, EspeakSpeechEngine *engine = nullptr)
    {
        const std::unique_ptr<SpeechFileJob> job =
            startFile({{text, kind == 2 ? SpeechFilePiece::Markup : SpeechFilePiece::PlainText}}, QStringLiteral("t.wav"), engine);
        if (!job->waitForFinished())
            return {};
        return readWave(job->path());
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
    void eachSpeakHasItsOwnIdAndEvents();
    void aPieceOfASentenceEndsWithItsLastSound();
    void lettersGoToTheEnglishPartnerUnlessTheCallerChose();
    void stopPurgesWithinTwentyMilliseconds();
    void nothingOfPurgedSpeechArrives_data();
    void nothingOfPurgedSpeechArrives();
    void wordsArriveInOrderAsTheyArePlayed_data();
    void wordsArriveInOrderAsTheyArePlayed();
    void speaksTheWordsAroundCharactersThatCrashTheEngine_data();
    void speaksTheWordsAroundCharactersThatCrashTheEngine();
    void aVoiceStillReadsItsOwnScript();
    void pauseHoldsQueuedSpeechUntilResume();
    void fileJobReportsWherePiecesStart();
    void fileJobCanBeCancelled();
    void fileJobTapGetsEverySample();
    void liveSpeechStartsWhileALongFileJobRuns();
    void twoEnginesWorkAtOnce();
    void notReadyEngineDoesNothing();
    void recreateWhileSpeakingDropsTheOldSpeech();
    void quittingWhileSpeakingEndsPromptly();
    void dummyDevicePlaysInRealTime();
    void deviceRunsOnlyWhileSomethingPlays();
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
    const std::unique_ptr<SpeechFileJob> job = rig.startFile({{text, SpeechFilePiece::PlainText}}, QStringLiteral("out.wav"));
    QSignalSpy finished(job.get(), &SpeechFileJob::finished);
    QVERIFY(job->waitForFinished());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(job->pieceOffsets(), QList<qint64>{0});
    const QString path = job->path();
    const QByteArray bytes = readFileBytes(path);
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
        QProcess::execute(cli, {QStringLiteral("-v"), voice, QStringLiteral("-w"), path, text});
        return readWave(path).samples.size();
    };
    // Same voice, same speed, the same pause closing the sentence: the same sound as
    // espeak-ng's own pinyin voice, and clearly not the cmn voice that spells
    // characters as English digit names.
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
    // Between two words of one sentence (the voice's sentence pause closes only the
    // second), a second more of silence is a second longer.
    const size_t oneSecond = rig.wave(2, QStringLiteral("好<silence msec=\"1000\"/>好")).samples.size();
    const size_t twoSeconds = rig.wave(2, QStringLiteral("好<silence msec=\"2000\"/>好")).samples.size();
    QVERIFY2(std::abs(double(twoSeconds) - double(oneSecond + 22050)) < 100,
             qPrintable(QString::number(twoSeconds - oneSecond)));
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

void TestEspeakEngine::eachSpeakHasItsOwnIdAndEvents()
{
    Rig rig;
    const QList<UtteranceId> ids{rig.main().speak(QStringLiteral("一")), rig.main().speak(QString()),
                                rig.main().speak(QStringLiteral("two")), rig.main().speak(QString())};
    QCOMPARE(QSet<UtteranceId>(ids.begin(), ids.end()).size(), 4);
    QVERIFY(!ids.contains(NoUtterance));
    QVERIFY(rig.events.isEmpty()); // nothing inside speak()
    QVERIFY(rig.playUntil([&] { return rig.events.size() >= 8; }));
    rig.play(200);
    QList<Event> expected;
    for (UtteranceId id : ids)
        expected << Event(Started, id) << Event(Finished, id);
    QCOMPARE(rig.events, expected);
    // The other engine counts its own utterances.
    const UtteranceId other = rig.speech.secondEngine().speak(QStringLiteral("好"));
    QVERIFY(other != NoUtterance);
    QVERIFY(rig.playUntil([&] { return rig.events.size() == 10; }));
    QCOMPARE(rig.events.mid(8), (QList<Event>{{Started, other}, {Finished, other}}));
}

// A run in another voice is a piece of its sentence: without the voice's own
// closing pause (about 300 ms) the next run follows at once.
void TestEspeakEngine::aPieceOfASentenceEndsWithItsLastSound()
{
    Rig rig;
    QHash<UtteranceId, qint64> finishedAtFrame;
    QObject::connect(&rig.main(), &SpeechEngine::utteranceFinished,
                     [&](UtteranceId id) { finishedAtFrame.insert(id, rig.framesPlayed); });
    const auto heardMs = [&](bool closesSentence) {
        SpeakOptions options;
        options.closesSentence = closesSentence;
        const UtteranceId id = rig.main().speak(QStringLiteral("今天天气很好。"), options);
        rig.waitForSynthesis();
        if (!rig.playUntil([&] { return finishedAtFrame.contains(id); }))
            return qint64(-1);
        return (finishedAtFrame.value(id) - rig.startedAtFrame.value(id)) * 1000 / 44100;
    };
    const qint64 sentence = heardMs(true);
    const qint64 piece = heardMs(false);
    QVERIFY2(piece > 500 && sentence - piece > 200, qPrintable(QStringLiteral("%1 ms, %2 ms").arg(sentence).arg(piece)));
}

void TestEspeakEngine::lettersGoToTheEnglishPartnerUnlessTheCallerChose()
{
    Rig rig;
    QHash<UtteranceId, qint64> finishedAtFrame;
    QObject::connect(&rig.main(), &SpeechEngine::utteranceFinished,
                     [&](UtteranceId id) { finishedAtFrame.insert(id, rig.framesPlayed); });
    const auto heardMs = [&](const QString &text, bool toPartner) {
        SpeakOptions options;
        options.lettersToPartnerVoice = toPartner;
        const UtteranceId id = rig.main().speak(text, options);
        rig.waitForSynthesis();
        if (!rig.playUntil([&] { return finishedAtFrame.contains(id); }))
            return qint64(-1);
        return (finishedAtFrame.value(id) - rig.startedAtFrame.value(id)) * 1000 / 44100;
    };
    // The Mandarin voice spells capitals its own way; its English partner reads them
    // as the English voice does.
    const QString text = QStringLiteral("WTO GDP");
    const qint64 partner = heardMs(text, true);
    const qint64 own = heardMs(text, false);
    rig.main().selectVoice(rig.main().listVoices().filter(QStringLiteral("English")).value(0));
    const qint64 english = heardMs(text, true);
    QVERIFY2(std::abs(partner - english) <= 30 && std::abs(own - partner) > 100,
             qPrintable(QStringLiteral("partner %1 ms, own %2 ms, English %3 ms").arg(partner).arg(own).arg(english)));
}

void TestEspeakEngine::stopPurgesWithinTwentyMilliseconds()
{
    Rig rig;
    const UtteranceId first = rig.main().speak(ChineseSentence + ChineseSentence + ChineseSentence);
    rig.main().speak(ChineseSentence);
    QVERIFY(rig.playUntil([&] { return !rig.events.isEmpty(); }));
    QVERIFY(rig.playUntil([&] { return rig.play(10) > 0.01f; })); // speaking
    QVERIFY(rig.main().stop());
    QCOMPARE(rig.main().pendingUtterances(), 0);
    QCOMPARE(rig.play(20), 0.0f); // the next 20 ms are already silent
    rig.play(2000);
    QCOMPARE(rig.events, (QList<Event>{{Started, first}})); // nothing more of purged speech

    const UtteranceId next = rig.main().speak(QStringLiteral("好"));
    QVERIFY(next > first);
    QVERIFY(rig.playUntil([&] { return rig.events.size() == 3; }));
    QCOMPARE(rig.events.mid(1), (QList<Event>{{Started, next}, {Finished, next}}));
}

void TestEspeakEngine::nothingOfPurgedSpeechArrives_data()
{
    // When the stop comes: before the sound began, or while it plays with its start,
    // finish and words already recorded by the audio thread but not yet delivered.
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("delivered");
    QTest::newRow("before it started") << false << false;
    QTest::newRow("between start and finish") << true << true;
    QTest::newRow("with its events still on the way") << true << false;
}

void TestEspeakEngine::nothingOfPurgedSpeechArrives()
{
    QFETCH(bool, started);
    QFETCH(bool, delivered);
    Rig rig;
    QVERIFY(rig.main().selectVoice(American));
    const UtteranceId shortOne = rig.main().speak(QStringLiteral("Hi."));
    const UtteranceId longOne = rig.main().speak(EnglishSentence.repeated(5));
    QVERIFY(rig.waitForSynthesis());
    if (started) {
        // The short one played out and the long one sounding, nothing delivered yet.
        for (int step = 0; step < 1000 && rig.main().pendingUtterances() > 1; ++step)
            rig.render(10);
        QCOMPARE(rig.main().pendingUtterances(), 1);
        for (int step = 0; step < 100 && rig.render(10) <= 0.01f; ++step) {
        }
        QVERIFY(rig.events.isEmpty());
        if (delivered)
            QCoreApplication::processEvents();
    }
    const QList<Event> before = rig.events;
    if (delivered)
        QCOMPARE(before, (QList<Event>{{Started, shortOne}, {Finished, shortOne}, {Started, longOne}}));
    const qsizetype wordsBefore = rig.words.size();
    QVERIFY(rig.main().stop());
    rig.play(3000);
    QCOMPARE(rig.events, before);
    QCOMPARE(rig.words.size(), wordsBefore);

    const UtteranceId after = rig.main().speak(QStringLiteral("Yes."));
    QVERIFY(rig.playUntil([&] { return rig.events.contains(Event(Finished, after)); }));
    QCOMPARE(rig.events.mid(before.size()), (QList<Event>{{Started, after}, {Finished, after}}));
}

void TestEspeakEngine::wordsArriveInOrderAsTheyArePlayed_data()
{
    QTest::addColumn<QString>("voice");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expectedWords");
    QTest::newRow("english") << American << QStringLiteral("Hello, big world.")
                             << QStringList{"Hello", "big", "world"};
    QTest::newRow("chinese") << Mandarin << QStringLiteral("你好，天气。") << QStringList{"你", "好", "天", "气"};
    // English runs of a Chinese voice are spoken apart and still placed in the whole text.
    QTest::newRow("mixed") << Mandarin << QStringLiteral("你好big dog。") << QStringList{"你", "好", "big", "dog"};
    // Words of the text as prepared for the voice point to the words they were written as.
    QTest::newRow("prepared") << Mandarin << QStringLiteral("去银行取50元。")
                              << QStringList{"去", "银", "行", "取", "50", "50", "元"};
}

void TestEspeakEngine::wordsArriveInOrderAsTheyArePlayed()
{
    QFETCH(QString, voice);
    QFETCH(QString, text);
    QFETCH(QStringList, expectedWords);
    Rig rig;
    QVERIFY(rig.main().selectVoice(voice));
    const UtteranceId id = rig.main().speak(text);
    QVERIFY(rig.waitForSynthesis()); // so that playing never waits for samples
    QVERIFY(rig.playUntil([&] { return rig.events.contains(Event(Finished, id)); }));
    QStringList spoken;
    qint64 previous = -1;
    const qint64 start = rig.startedAtFrame.value(id);
    for (const Word &word : rig.words) {
        QCOMPARE(word.id, id);
        spoken << text.mid(word.position, word.length);
        QVERIFY2(word.sample > previous, qPrintable(QString::number(word.sample)));
        previous = word.sample;
        // Delivered after the 10 ms step (441 mixer frames) that plays its first sample,
        // two mixer frames a sample; the start itself is known to within a step (it
        // begins on its due sample, anywhere in the step that reports it).
        const qint64 due = start + 2 * word.sample;
        QVERIFY2(word.arrivedAtFrame > due - 441 && word.arrivedAtFrame <= due + 2 * 441,
                 qPrintable(QStringLiteral("due at %1, arrived at %2").arg(due).arg(word.arrivedAtFrame)));
    }
    QCOMPARE(spoken, expectedWords);
    QVERIFY(rig.words.first().sample < 2205); // the first word starts the sound
}

// Every character espeak-ng reads freed memory on with a voice of language.
QString unsafeCharactersFor(const QString &language)
{
    QString characters;
    for (char32_t c = 0; c <= 0xFFFF; ++c)
        if (isUnsafeSpeechCharacter(char16_t(c), language))
            characters += QChar(char16_t(c));
    return characters;
}

void TestEspeakEngine::speaksTheWordsAroundCharactersThatCrashTheEngine_data()
{
    QTest::addColumn<QString>("voice");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("unsafe");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("expectedWords");
    QTest::newRow("chinese") << Mandarin << QStringLiteral("你好") << unsafeCharactersFor(QStringLiteral("cmn"))
                             << QStringLiteral("天气。") << QStringList{"你", "好", "天", "气"};
    QTest::newRow("english") << American << QStringLiteral("Hello ") << unsafeCharactersFor(QStringLiteral("en"))
                             << QStringLiteral(" world.") << QStringList{"Hello", "world"};
}

// The library reads freed memory on these characters (seen under AddressSanitizer),
// so they never reach it: the words around them are spoken and placed in the text
// as given, and they sound like the blanks that stand in for them.
void TestEspeakEngine::speaksTheWordsAroundCharactersThatCrashTheEngine()
{
    QFETCH(QString, voice);
    QFETCH(QString, before);
    QFETCH(QString, unsafe);
    QFETCH(QString, after);
    QFETCH(QStringList, expectedWords);
    QVERIFY(unsafe.size() > 100);
    const QString text = before + unsafe + after;
    Rig rig;
    QVERIFY(rig.main().selectVoice(voice));
    const UtteranceId id = rig.main().speak(text);
    QVERIFY(rig.waitForSynthesis());
    QVERIFY(rig.playUntil([&] { return rig.events.contains(Event(Finished, id)); }));
    QStringList spoken;
    for (const Word &word : rig.words)
        spoken << text.mid(word.position, word.length);
    QCOMPARE(spoken, expectedWords);

    const Wave withUnsafe = rig.wave(0, text);
    const Wave withBlanks = rig.wave(0, before + QString(unsafe.size(), u' ') + after);
    QVERIFY(withUnsafe.rms() > 300);
    QVERIFY2(similar(withUnsafe, withBlanks), qPrintable(lengths(withUnsafe, withBlanks)));
}

// Only the voices of other languages lose these characters: Bengali reads its digits.
void TestEspeakEngine::aVoiceStillReadsItsOwnScript()
{
    Rig rig;
    const QString bengali = rig.main().listVoices().filter(QStringLiteral("Bengali")).value(0);
    if (bengali.isEmpty())
        QSKIP("espeak-ng has no Bengali voice here");
    QVERIFY(rig.main().selectVoice(bengali));
    const Wave digits = rig.wave(0, QStringLiteral("\u09E8\u09E6\u09E8\u09E9"));
    QVERIFY2(digits.seconds() > 0.5 && digits.rms() > 300, qPrintable(lengths(digits, digits)));
}

void TestEspeakEngine::pauseHoldsQueuedSpeechUntilResume()
{
    Rig rig;
    rig.main().speak(QStringLiteral("一二三"));
    const UtteranceId fourth = rig.main().speak(QStringLiteral("四"));
    QVERIFY(rig.playUntil([&] { return !rig.events.isEmpty(); }));
    QVERIFY(rig.main().pause());
    QCOMPARE(rig.play(5000), 0.0f);
    const UtteranceId fifth = rig.main().speak(QStringLiteral("五"));
    QCOMPARE(rig.play(5000), 0.0f);
    QCOMPARE(rig.events.size(), 1);
    QCOMPARE(rig.main().pendingUtterances(), 3);
    QVERIFY(rig.main().resume());
    QVERIFY(rig.playUntil([&] { return rig.events.size() == 6; }));
    QCOMPARE(rig.events.mid(3), (QList<Event>{{Finished, fourth}, {Started, fifth}, {Finished, fifth}}));
}

void TestEspeakEngine::fileJobReportsWherePiecesStart()
{
    Rig rig;
    // Silences of known length around the words put the piece boundaries where
    // they can be checked in the samples.
    const QList<SpeechFilePiece> pieces{{QStringLiteral("<silence msec=\"100\"/>"), SpeechFilePiece::Markup},
                                        {ChineseSentence, SpeechFilePiece::PlainText},
                                        {QStringLiteral("<silence msec=\"50\"/>"), SpeechFilePiece::Markup},
                                        {EnglishSentence, SpeechFilePiece::PlainText},
                                        {QString(), SpeechFilePiece::PlainText}};
    const std::unique_ptr<SpeechFileJob> job = rig.startFile(pieces, QStringLiteral("pieces.wav"));
    QSignalSpy written(job.get(), &SpeechFileJob::pieceWritten);
    QSignalSpy progress(job.get(), &SpeechFileJob::progress);
    QSignalSpy finished(job.get(), &SpeechFileJob::finished);
    QVERIFY(job->waitForFinished());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(written.size(), 5);
    QCOMPARE(progress.last(), (QList<QVariant>{5, 5}));
    const QList<qint64> offsets = job->pieceOffsets();
    for (int i = 0; i < 5; ++i)
        QCOMPARE(written.at(i), (QList<QVariant>{i, offsets.at(i)}));

    const Wave wave = readWave(job->path());
    QCOMPARE(wave.header, SpeechWaveWriter::header(quint32(wave.samples.size() * 2)));
    const auto zeros = [&](qint64 from, qint64 to) {
        return std::all_of(wave.samples.begin() + from, wave.samples.begin() + to, [](qint16 s) { return s == 0; });
    };
    QCOMPARE(offsets.at(0), 0);
    QCOMPARE(offsets.at(1), 2205);
    QVERIFY(zeros(0, 2205));
    QCOMPARE(offsets.at(3) - offsets.at(2), 1102);
    QVERIFY(zeros(offsets.at(2), offsets.at(3)));
    QCOMPARE(offsets.at(4), qint64(wave.samples.size())); // the empty last piece adds nothing
    // Each text piece begins with the very samples the same text begins with when
    // written alone (espeak-ng's first sounds of a text never vary, what follows
    // does a little), and is about as long.
    for (const auto &[index, text] : {std::pair{1, ChineseSentence}, std::pair{3, EnglishSentence}}) {
        const Wave alone = rig.wave(0, text);
        const auto sound = std::find_if(alone.samples.begin(), alone.samples.end(), [](qint16 v) { return v != 0; });
        const qint64 silence = sound - alone.samples.begin();
        QVERIFY(silence + 32 < qint64(alone.samples.size()));
        QVERIFY2(std::equal(sound, sound + 32, wave.samples.begin() + offsets.at(index) + silence), qPrintable(text));
        const double length = double(offsets.at(index + 1) - offsets.at(index));
        QVERIFY2(std::abs(length - double(alone.samples.size())) < 0.15 * alone.samples.size(),
                 qPrintable(QStringLiteral("%1 vs %2").arg(length).arg(alone.samples.size())));
    }
}

void TestEspeakEngine::fileJobCanBeCancelled()
{
    Rig rig;
    const std::unique_ptr<SpeechFileJob> job =
        rig.startFile(QList<SpeechFilePiece>(200, {ChineseSentence, SpeechFilePiece::PlainText}), QStringLiteral("long.wav"));
    QSignalSpy finished(job.get(), &SpeechFileJob::finished);
    QSignalSpy written(job.get(), &SpeechFileJob::pieceWritten);
    QVERIFY(written.wait(10000));
    // Being written beside the path; the path itself comes only with the end.
    const auto temporaries = [&] {
        const QStringList names = QDir(rig.dir.path()).entryList(QDir::Files | QDir::Hidden);
        return std::count_if(names.begin(), names.end(), [](const QString &name) {
            return AtomicFileWriter::isTemporaryName(name, QStringLiteral("long.wav"));
        });
    };
    QCOMPARE(temporaries(), 1);
    QVERIFY(!QFile::exists(job->path()));
    job->cancel();
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first(), (QList<QVariant>{false, SpeechFileJob::cancelledError()}));
    QVERIFY(written.size() < 200);
    QVERIFY(!QFile::exists(job->path()));
    QCOMPARE(temporaries(), 0);
    const qsizetype pieces = written.size();
    QTest::qWait(0); // anything still on its way
    QCOMPARE(written.size(), pieces);
    QCOMPARE(finished.size(), 1);
}

void TestEspeakEngine::fileJobTapGetsEverySample()
{
    // Collects what it is given, from the synthesis thread; may be told to refuse.
    class Tap final : public PcmSink {
    public:
        explicit Tap(qsizetype refuseAfter) : m_refuseAfter(refuseAfter) {}
        bool write(const qint16 *data, qsizetype count) override
        {
            writerThread = QThread::currentThread();
            ++calls;
            if (qsizetype(samples.size()) >= m_refuseAfter)
                return false;
            samples.insert(samples.end(), data, data + count);
            return true;
        }
        bool finish(QString *) override { return true; }
        void abort() override {}
        std::vector<qint16> samples;
        QThread *writerThread = nullptr;
        int calls = 0;

    private:
        qsizetype m_refuseAfter;
    };
    Rig rig;
    const QList<SpeechFilePiece> pieces{{ChineseSentence, SpeechFilePiece::PlainText},
                                        {QStringLiteral("<silence msec=\"200\"/>"), SpeechFilePiece::Markup},
                                        {EnglishSentence, SpeechFilePiece::PlainText}};
    Tap whole(std::numeric_limits<qsizetype>::max());
    std::unique_ptr<SpeechFileJob> job = rig.main().startFileJob(pieces, rig.dir.filePath(QStringLiteral("tap.wav")), &whole);
    QVERIFY(job->waitForFinished());
    const Wave wave = readWave(job->path());
    QVERIFY(wave.samples.size() > 22050);
    QVERIFY(whole.samples == wave.samples);
    QVERIFY(whole.writerThread && whole.writerThread != QThread::currentThread());

    // A tap that gives up gets nothing more, and the file is written whole all the same.
    Tap refusing(1000);
    job = rig.main().startFileJob(pieces, rig.dir.filePath(QStringLiteral("refused.wav")), &refusing);
    QVERIFY(job->waitForFinished());
    // (espeak-ng varies a text's length a little from one synthesis to the next)
    const Wave refused = readWave(job->path());
    const double length = double(refused.samples.size());
    QVERIFY(std::abs(length - double(wave.samples.size())) < 0.15 * double(wave.samples.size()));
    QVERIFY(refusing.calls < whole.calls);
    QVERIFY(!refusing.samples.empty() && refusing.samples.size() < refused.samples.size());
    QVERIFY(std::equal(refusing.samples.begin(), refusing.samples.end(), refused.samples.begin()));
}

void TestEspeakEngine::liveSpeechStartsWhileALongFileJobRuns()
{
    Rig rig;
    constexpr int Pieces = 60;
    const std::unique_ptr<SpeechFileJob> job = rig.startFile(
        QList<SpeechFilePiece>(Pieces, {ChineseSentence, SpeechFilePiece::PlainText}), QStringLiteral("long.wav"));
    QSignalSpy written(job.get(), &SpeechFileJob::pieceWritten);
    QVERIFY(written.wait(10000)); // the job is under way
    QStringList order;
    qsizetype writtenWhenStarted = -1;
    connect(job.get(), &SpeechFileJob::finished, this, [&] { order << QStringLiteral("file done"); });
    connect(&rig.main(), &SpeechEngine::utteranceStarted, this, [&] {
        order << QStringLiteral("speech started");
        writtenWhenStarted = written.size();
    });
    const qsizetype writtenWhenSpoken = written.size();
    rig.main().speak(QStringLiteral("好"));
    QVERIFY(rig.playUntil([&] { return writtenWhenStarted >= 0 || job->isFinished(); }));
    QCOMPARE(order, QStringList{QStringLiteral("speech started")});
    // Far from waiting for the rest of the file: a few pieces at most went first.
    QVERIFY2(writtenWhenStarted - writtenWhenSpoken < Pieces / 3,
             qPrintable(QStringLiteral("%1 pieces written before the speech started").arg(writtenWhenStarted - writtenWhenSpoken)));
    job->cancel();
    QTRY_VERIFY(job->isFinished());
}

void TestEspeakEngine::twoEnginesWorkAtOnce()
{
    Rig rig;
    EspeakSpeechEngine &second = rig.speech.secondEngine();
    QVERIFY(second.selectVoice(American));
    second.setRate(5);
    // Files of the second engine are written while both engines speak.
    std::vector<std::unique_ptr<SpeechFileJob>> jobs;
    for (int i = 0; i < 5; ++i) {
        jobs.push_back(rig.startFile({{EnglishSentence, SpeechFilePiece::PlainText}}, QStringLiteral("w%1.wav").arg(i), &second));
        rig.main().speak(QStringLiteral("你好"));
        second.speak(QStringLiteral("Hi"));
    }
    QVERIFY(rig.playUntil([&] { return rig.events.size() == 20; }));
    for (const auto &job : jobs)
        QVERIFY(job->waitForFinished());
    QCOMPARE(rig.events.count({Finished, 5}), 2); // the fifth utterance of each engine
    // Neither voice nor rate leaked between the engines. espeak-ng times the same
    // text a few per cent differently after different texts, hence the tolerance.
    const Wave first = readWave(jobs.front()->path());
    QVERIFY(first.rms() > 300);
    for (const auto &job : jobs) {
        const Wave other = readWave(job->path());
        QVERIFY2(similar(other, first, 0.15), qPrintable(lengths(other, first)));
    }
    const Wave normalRate = rig.wave(0, EnglishSentence, &second);
    QVERIFY(second.setRate(0));
    const Wave slower = rig.wave(0, EnglishSentence, &second);
    QVERIFY2(slower.samples.size() > 1.3 * normalRate.samples.size(), qPrintable(lengths(slower, normalRate)));
}

void TestEspeakEngine::notReadyEngineDoesNothing()
{
    Rig rig;
    rig.main().destroy();
    QVERIFY(!rig.main().isReady());
    QCOMPARE(rig.main().speak(QStringLiteral("x")), NoUtterance);
    const std::unique_ptr<SpeechFileJob> job = rig.startFile({{QStringLiteral("x"), SpeechFilePiece::PlainText}});
    QVERIFY(!job->waitForFinished());
    QVERIFY(!job->errorString().isEmpty());
    QVERIFY(!QFile::exists(job->path()));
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
    const UtteranceId old = rig.main().speak(ChineseSentence.repeated(20));
    rig.main().speak(ChineseSentence);
    QVERIFY(rig.playUntil([&] { return rig.play(10) > 0.01f; })); // speaking
    QVERIFY(rig.main().recreate());
    QCOMPARE(rig.main().pendingUtterances(), 0);
    QCOMPARE(rig.play(20), 0.0f);
    rig.play(2000);
    QCOMPARE(rig.events, (QList<Event>{{Started, old}}));
    // A new voice object: the first Chinese voice, normal rate, and it speaks at once.
    QCOMPARE(rig.main().currentVoice(), Mandarin);
    QCOMPARE(rig.main().rate(), 0);
    const UtteranceId fresh = rig.main().speak(QStringLiteral("好"));
    QVERIFY(rig.playUntil([&] { return rig.events.size() == 3; }));
    QCOMPARE(rig.events.last(), Event(Finished, fresh));
}

void TestEspeakEngine::quittingWhileSpeakingEndsPromptly()
{
    // Ending the program in the middle of speech and of a file must neither crash
    // nor wait for the queued work: a hang here is caught by the test's time limit.
    QTemporaryDir dir;
    AudioMixer mixer;
    mixer.start(); // a real output (dummy in tests) keeps pulling sound while we go
    auto speech = std::make_unique<EspeakSpeech>(mixer);
    QVERIFY(speech->mainEngine().create());
    QVERIFY(speech->secondEngine().create());
    bool sounding = false;
    connect(&speech->mainEngine(), &SpeechEngine::utteranceStarted, this, [&] { sounding = true; });
    for (int i = 0; i < 50; ++i) {
        speech->mainEngine().speak(ChineseSentence.repeated(40));
        speech->secondEngine().speak(EnglishSentence.repeated(40));
    }
    const std::unique_ptr<SpeechFileJob> job = speech->secondEngine().startFileJob(
        QList<SpeechFilePiece>(2000, {EnglishSentence, SpeechFilePiece::PlainText}), dir.filePath(QStringLiteral("f.wav")));
    QSignalSpy finished(job.get(), &SpeechFileJob::finished);
    QTRY_VERIFY_WITH_TIMEOUT(sounding, 10000);
    QCOMPARE(speech->mainEngine().pendingUtterances(), 50);
    speech.reset(); // the engines and their synthesis thread go while the mixer still plays
    std::vector<float> buffer(2 * 441);
    mixer.render(buffer.data(), 441);
    QCOMPARE(*std::max_element(buffer.begin(), buffer.end()), 0.0f);
    // The file job was given up and its partial file removed.
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.first().at(0).toBool(), false);
    QVERIFY(!QFile::exists(job->path()));
}

void TestEspeakEngine::dummyDevicePlaysInRealTime()
{
    AudioMixer mixer;
    mixer.start(); // SDL_AUDIODRIVER=dummy in the test environment
    EspeakSpeech speech(mixer);
    EspeakSpeechEngine &engine = speech.mainEngine();
    QVERIFY(engine.create());
    QList<Event> events;
    connect(&engine, &SpeechEngine::utteranceStarted, this, [&](UtteranceId id) { events.append({Started, id}); });
    connect(&engine, &SpeechEngine::utteranceFinished, this, [&](UtteranceId id) { events.append({Finished, id}); });
    QElapsedTimer timer;
    timer.start();
    const UtteranceId id = engine.speak(QStringLiteral("好"));
    QTRY_COMPARE_WITH_TIMEOUT(events.size(), 2, 10000);
    QCOMPARE(events, (QList<Event>{{Started, id}, {Finished, id}}));
    QVERIFY(timer.elapsed() >= 150); // the sound took its time to play
}

void TestEspeakEngine::deviceRunsOnlyWhileSomethingPlays()
{
    AudioMixer mixer(std::chrono::milliseconds(300)); // closed after 300 ms of rest
    mixer.start(); // SDL_AUDIODRIVER=dummy in the test environment
    QVERIFY2(!mixer.isSilent(), qPrintable(mixer.deviceError()));
    QVERIFY(!mixer.isDeviceRunning()); // nothing to play yet
    QTRY_VERIFY_WITH_TIMEOUT(!mixer.isDeviceOpen(), 5000);
    EspeakSpeech speech(mixer);
    EspeakSpeechEngine &engine = speech.mainEngine();
    QVERIFY(engine.create());
    QList<Event> events;
    connect(&engine, &SpeechEngine::utteranceStarted, this, [&](UtteranceId id) { events.append({Started, id}); });
    connect(&engine, &SpeechEngine::utteranceFinished, this, [&](UtteranceId id) { events.append({Finished, id}); });

    const UtteranceId first = engine.speak(QStringLiteral("一二三四五"));
    QVERIFY(mixer.isDeviceRunning());
    QTRY_COMPARE_WITH_TIMEOUT(events.size(), 1, 10000);
    // Paused speech plays nothing: the device rests, and wakes again with it.
    QVERIFY(engine.pause());
    QVERIFY(!mixer.isDeviceRunning());
    QVERIFY(engine.resume());
    QVERIFY(mixer.isDeviceRunning());
    // The end of the last sample still arrives; then the device rests.
    QTRY_COMPARE_WITH_TIMEOUT(events.size(), 2, 10000);
    QCOMPARE(events.last(), Event(Finished, first));
    QVERIFY(!mixer.isDeviceRunning());

    // Stopping leaves nothing to play either; the next speech is heard again.
    engine.speak(QStringLiteral("六七八九十"));
    QVERIFY(mixer.isDeviceRunning());
    QVERIFY(engine.stop());
    QVERIFY(!mixer.isDeviceRunning());
    const UtteranceId last = engine.speak(QStringLiteral("好"));
    QTRY_VERIFY_WITH_TIMEOUT(events.contains(Event(Finished, last)), 10000);
    QVERIFY(!mixer.isDeviceRunning());

    // Left idle, the device is closed (a paused one still costs the feeding of
    // silence); the next speech opens it again and is played to its end.
    QVERIFY(mixer.isDeviceOpen());
    QTRY_VERIFY_WITH_TIMEOUT(!mixer.isDeviceOpen(), 5000);
    const UtteranceId again = engine.speak(QStringLiteral("好"));
    QVERIFY(mixer.isDeviceRunning());
    QTRY_VERIFY_WITH_TIMEOUT(events.contains(Event(Finished, again)), 10000);
    QVERIFY(!mixer.isSilent());
}

QObject *createEspeakEngineTest() { return new TestEspeakEngine; }
#include "tst_espeakengine.moc"
