#include "platform/audio/AudioMixer.h"
#include "platform/espeak/EspeakSpeech.h"
#include "platform/espeak/EspeakSynthesizer.h"
#include "platform/espeak/EspeakUtterance.h"

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <future>
#include <new>
#include <vector>

// Every allocation of this test program is counted, on every thread, so the test
// can tell how much memory the synthesis of a silence took.
namespace {
std::atomic<std::size_t> bytesAllocated{0};

void *allocate(std::size_t size)
{
    bytesAllocated += size;
    if (void *memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
} // namespace

void *operator new(std::size_t size) { return allocate(size); }
void *operator new[](std::size_t size) { return allocate(size); }
void operator delete(void *memory) noexcept { std::free(memory); }
void operator delete[](void *memory) noexcept { std::free(memory); }
void operator delete(void *memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void *memory, std::size_t) noexcept { std::free(memory); }

using namespace vellora;

namespace {

const EspeakVoice ChineseVoice{QStringLiteral("Chinese"), QByteArray("sit/cmn-Latn-pinyin"), QByteArray("gmw/en")};
const EspeakVoice EnglishVoice{QStringLiteral("English"), QByteArray("gmw/en"), QByteArray()};

// Collects what the synthesizer renders.
class CollectingSink final : public SampleSink {
public:
    bool accept(const qint16 *given, int count) override
    {
        samples.insert(samples.end(), given, given + count);
        return true;
    }
    std::vector<qint16> samples;
};

// Milliseconds of silence at the end of samples.
double trailingSilenceMs(const std::vector<qint16> &samples)
{
    const auto last = std::find_if(samples.rbegin(), samples.rend(), [](qint16 v) { return std::abs(v) > 8; });
    return double(last - samples.rbegin()) * 1000.0 / SpeechSampleRate;
}

} // namespace

// Where the voice's own sentence pause is heard, and silence that is only a length.
class TestSpeechTiming : public QObject {
    Q_OBJECT
private slots:
    void voicePauseOnlyWhereASentenceEnds_data();
    void voicePauseOnlyWhereASentenceEnds();
    void renderedPiecesEndAsTheyAreMarked_data();
    void renderedPiecesEndAsTheyAreMarked();
    void spokenSilenceTakesNoSampleMemory();
};

void TestSpeechTiming::voicePauseOnlyWhereASentenceEnds_data()
{
    // The text pieces as "words|" (no pause after) or "words." (the voice's pause).
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("markup");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QStringList>("pieces");
    QTest::newRow("one sentence") << QStringLiteral("你好。") << false << true << QStringList{"你好。."};
    QTest::newRow("without a closing mark") << QStringLiteral("你好") << false << true << QStringList{"你好."};
    QTest::newRow("english run inside a chinese sentence")
        << QStringLiteral("你好big dog世界。") << false << true << QStringList{"你好|", "big dog|", "世界。."};
    QTest::newRow("english sentence inside a chinese text")
        << QStringLiteral("Hello, world. 你好") << false << true << QStringList{"Hello, world..", " 你好."};
    QTest::newRow("english voice, two sentences") << QStringLiteral("One. Two.") << false << false
                                                  << QStringList{"One. Two.."};
    QTest::newRow("split by markup") << QStringLiteral("<rate absspeed=\"5\"/>今天<rate absspeed=\"0\"/>天气好")
                                     << true << true << QStringList{"今天|", "天气好."};
    QTest::newRow("silence after the words") << QStringLiteral("你好<silence msec=\"300\"/>") << true << true
                                             << QStringList{"你好."};
    QTest::newRow("quoted sentence end") << QStringLiteral("<rate absspeed=\"1\"/>他说“好。”<rate absspeed=\"0\"/>然后")
                                         << true << true << QStringList{"他说“好。”.", "然后."};
}

void TestSpeechTiming::voicePauseOnlyWhereASentenceEnds()
{
    QFETCH(QString, text);
    QFETCH(bool, markup);
    QFETCH(bool, chinese);
    QFETCH(QStringList, pieces);
    const SpeechSettings settings{chinese ? ChineseVoice : EnglishVoice, 0, 100};
    QStringList built;
    for (const SpeechPiece &piece : buildSpeechPieces(text, markup, settings, EspeakVoiceCatalog()))
        if (!piece.text.isEmpty())
            built << piece.text + (piece.endPause ? u'.' : u'|');
    QCOMPARE(built, pieces);
}

void TestSpeechTiming::renderedPiecesEndAsTheyAreMarked_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("chinese");
    QTest::newRow("chinese sentence") << QStringLiteral("今天的天气很好。") << true;
    QTest::newRow("mixed sentence") << QStringLiteral("你好big dog世界。") << true;
    QTest::newRow("english sentence") << QStringLiteral("The weather is fine.") << false;
}

// Through the real library: a piece marked as a sentence end closes with the
// voice's pause (about 300 ms), the runs of a sentence end at their last sound.
void TestSpeechTiming::renderedPiecesEndAsTheyAreMarked()
{
    QFETCH(QString, text);
    QFETCH(bool, chinese);
    EspeakSynthesizer synthesizer;
    QVERIFY(synthesizer.isReady());
    const EspeakVoice *voice = chinese ? synthesizer.catalog().firstChinese()
                                       : synthesizer.catalog().find(QStringLiteral("English - America"));
    QVERIFY(voice);
    const QList<SpeechPiece> pieces = buildSpeechPieces(text, false, {*voice, 0, 100}, synthesizer.catalog());
    QVERIFY(pieces.last().endPause);
    for (const SpeechPiece &piece : pieces) {
        std::promise<std::vector<qint16>> rendered;
        synthesizer.post([&] {
            CollectingSink sink;
            synthesizer.renderPiece(piece, sink);
            rendered.set_value(std::move(sink.samples));
        });
        const std::vector<qint16> samples = rendered.get_future().get();
        QVERIFY(samples.size() > 2205);
        const double silence = trailingSilenceMs(samples);
        const QString what = piece.text + QStringLiteral(": %1 ms").arg(silence);
        if (piece.endPause)
            QVERIFY2(silence > 200, qPrintable(what));
        else
            QVERIFY2(silence < 60, qPrintable(what));
    }
}

// A minute of silence in speech markup is a length in the stream, not a minute of
// samples (2.6 MB).
void TestSpeechTiming::spokenSilenceTakesNoSampleMemory()
{
    AudioMixer mixer; // not started: nothing plays, the stream only fills
    EspeakSpeech speech(mixer);
    EspeakSpeechEngine &engine = speech.mainEngine();
    QVERIFY(engine.create());
    // Live speech goes before background work: an empty file job ends after it.
    QTemporaryDir dir;
    const auto barrier = [&] { engine.startFileJob({}, dir.filePath(QStringLiteral("b.wav")))->waitForFinished(); };
    barrier();
    const std::size_t before = bytesAllocated;
    engine.speak(QStringLiteral("<silence msec=\"60000\"/>"));
    barrier();
    const std::size_t used = bytesAllocated - before;
    QVERIFY2(used < 256 * 1024, qPrintable(QString::number(used)));
    QCOMPARE(engine.pendingUtterances(), 1);

    // It plays, as zeros, as long as it lasts.
    std::vector<float> buffer(2 * 44100);
    for (int second = 0; second < 59; ++second) {
        mixer.render(buffer.data(), 44100);
        QVERIFY(std::all_of(buffer.begin(), buffer.end(), [](float f) { return f == 0.0f; }));
    }
    QCOMPARE(engine.pendingUtterances(), 1);
    mixer.render(buffer.data(), 44100);
    mixer.render(buffer.data(), 44100);
    QCOMPARE(engine.pendingUtterances(), 0);
}

QTEST_GUILESS_MAIN(TestSpeechTiming)
#include "tst_speechtiming.moc"
