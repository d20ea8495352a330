#include "platform/audio/AudioMixer.h"
#include "platform/audio/SpeechStream.h"
#include "platform/audio/SpscRing.h"

#include <QHash>
#include <QStringList>
#include <QTemporaryFile>
#include <QTest>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Every allocation and release of this test program goes through here, so the
// test can tell whether the audio callback path did any.
namespace {
thread_local bool onAudioPath = false;
std::atomic<int> heapCallsOnAudioPath{0};

void *allocate(std::size_t size)
{
    if (onAudioPath)
        ++heapCallsOnAudioPath;
    if (void *memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void release(void *memory) noexcept
{
    if (memory && onAudioPath)
        ++heapCallsOnAudioPath;
    std::free(memory);
}
} // namespace

void *operator new(std::size_t size) { return allocate(size); }
void *operator new[](std::size_t size) { return allocate(size); }
void operator delete(void *memory) noexcept { release(memory); }
void operator delete[](void *memory) noexcept { release(memory); }
void operator delete(void *memory, std::size_t) noexcept { release(memory); }
void operator delete[](void *memory, std::size_t) noexcept { release(memory); }

using namespace vellora;

namespace {

// Names the segments and turns the stream's events into "a+" (started), "a-"
// (finished) and "a:3@50" (word at text position 3, sample 50).
struct Recorder {
    QHash<quint64, QString> names;
    QStringList events;

    quint64 open(SpeechStream &stream, const QString &name)
    {
        const quint64 id = stream.openSegment();
        names.insert(id, name);
        return id;
    }
    // Takes what the stream recorded; returns everything taken so far.
    const QStringList &take(SpeechStream &stream)
    {
        SpeechStreamEvent event;
        while (stream.takeEvent(event)) {
            const QString name = names.value(event.segment, QStringLiteral("?"));
            switch (event.kind) {
            case SpeechStreamEvent::Started: events.append(name + u'+'); break;
            case SpeechStreamEvent::Finished: events.append(name + u'-'); break;
            case SpeechStreamEvent::Word:
                events.append(QStringLiteral("%1:%2@%3").arg(name).arg(event.textPosition).arg(event.sample));
                break;
            }
        }
        return events;
    }
};

std::vector<float> pull(SpeechStream &stream, int frames)
{
    std::vector<float> out(size_t(frames) * AudioSource::Channels, 0.0f);
    stream.mixInto(out.data(), frames);
    return out;
}

bool silent(const std::vector<float> &frames)
{
    for (float f : frames)
        if (f != 0.0f)
            return false;
    return true;
}

bool readable(int fd)
{
    pollfd watched{fd, POLLIN, 0};
    return poll(&watched, 1, 0) == 1;
}

std::vector<qint16> tone(int count, qint16 value = 8000) { return std::vector<qint16>(size_t(count), value); }

} // namespace

class TestSpeechStream : public QObject {
    Q_OBJECT
private slots:
    void playsSegmentsInOrderAndEndsAfterLastSample();
    void emptySegmentStartsAndEndsWhenReached();
    void openSegmentWaitsForTheSynthesizer();
    void wordsArriveWhenTheirSampleIsPlayed();
    void flushDropsEverythingAtOnce_data();
    void flushDropsEverythingAtOnce();
    void pauseHoldsQueuedSpeech();
    void eventFdIsReadableWhileEventsWait();
    void fullRingHoldsPlayingInsteadOfLosingEvents();
    void audioPathNeitherAllocatesNorFrees();
    void ringKeepsOrderBetweenTwoThreads();
    void mixerWithDummyDriverPlaysInRealTime();
    void mixerWithoutDeviceStillPaces();
    void alsaWithoutDeviceKeepsStderrQuiet();
};

void TestSpeechStream::playsSegmentsInOrderAndEndsAfterLastSample()
{
    SpeechStream stream;
    Recorder r;
    const auto a = r.open(stream, QStringLiteral("a"));
    const auto b = r.open(stream, QStringLiteral("b"));
    QVERIFY(a != b);
    const auto samples = tone(100);
    QVERIFY(stream.append(a, samples.data(), 100));
    stream.close(a);
    QVERIFY(stream.append(b, samples.data(), 50));
    stream.close(b);

    // 100 samples at 22,050 Hz are 200 frames at the mixer's 44,100 Hz.
    auto out = pull(stream, 198);
    QCOMPARE(r.take(stream), QStringList{"a+"});
    QCOMPARE(out[2 * 197], 8000.0f / 32768.0f);
    pull(stream, 2);
    QCOMPARE(r.take(stream), (QStringList{"a+", "a-"}));
    pull(stream, 100);
    QCOMPARE(r.take(stream), (QStringList{"a+", "a-", "b+", "b-"}));
    QCOMPARE(stream.pendingSegments(), 0);
    QVERIFY(silent(pull(stream, 64)));
}

void TestSpeechStream::emptySegmentStartsAndEndsWhenReached()
{
    SpeechStream stream;
    Recorder r;
    const auto a = r.open(stream, QStringLiteral("a"));
    const auto e = r.open(stream, QStringLiteral("e"));
    stream.close(e);
    const auto samples = tone(10);
    stream.append(a, samples.data(), 10);
    stream.close(a);
    pull(stream, 10);
    QCOMPARE(r.take(stream), QStringList{"a+"});
    pull(stream, 10);
    QCOMPARE(r.take(stream), (QStringList{"a+", "a-", "e+", "e-"}));
}

void TestSpeechStream::openSegmentWaitsForTheSynthesizer()
{
    SpeechStream stream;
    Recorder r;
    const auto a = r.open(stream, QStringLiteral("a"));
    QVERIFY(silent(pull(stream, 100)));
    QVERIFY(r.take(stream).isEmpty()); // nothing synthesized yet: not started
    const auto samples = tone(10);
    stream.append(a, samples.data(), 10);
    pull(stream, 100);
    QCOMPARE(r.take(stream), QStringList{"a+"}); // played out but still open: no end
    stream.close(a);
    pull(stream, 2);
    QCOMPARE(r.take(stream), (QStringList{"a+", "a-"}));
}

void TestSpeechStream::wordsArriveWhenTheirSampleIsPlayed()
{
    SpeechStream stream;
    Recorder r;
    const auto a = r.open(stream, QStringLiteral("a"));
    QVERIFY(stream.addWord(a, 0, 2, 0));
    QVERIFY(stream.addWord(a, 3, 4, 50));
    const auto samples = tone(100);
    stream.append(a, samples.data(), 100);
    QVERIFY(stream.addWord(a, 8, 1, 100)); // where the samples end
    stream.close(a);
    pull(stream, 100); // samples 0..49
    QCOMPARE(r.take(stream), (QStringList{"a+", "a:0@0"}));
    pull(stream, 2); // sample 50
    QCOMPARE(r.take(stream), (QStringList{"a+", "a:0@0", "a:3@50"}));
    pull(stream, 98);
    QCOMPARE(r.take(stream), (QStringList{"a+", "a:0@0", "a:3@50", "a:8@100", "a-"}));
}

void TestSpeechStream::flushDropsEverythingAtOnce_data()
{
    QTest::addColumn<bool>("takenBeforeFlush");
    QTest::newRow("start already taken") << true;
    QTest::newRow("start still waiting to be taken") << false;
}

void TestSpeechStream::flushDropsEverythingAtOnce()
{
    QFETCH(bool, takenBeforeFlush);
    SpeechStream stream;
    Recorder r;
    const auto a = r.open(stream, QStringLiteral("a"));
    const auto samples = tone(1000);
    stream.append(a, samples.data(), 1000);
    stream.addWord(a, 5, 1, 500);
    stream.close(a);
    QVERIFY(!silent(pull(stream, 100)));
    if (takenBeforeFlush)
        QCOMPARE(r.take(stream), QStringList{"a+"});
    stream.flush();
    QVERIFY(!stream.isLive(a));
    QVERIFY(!stream.append(a, samples.data(), 10)); // the synthesizer learns it was purged
    QVERIFY(silent(pull(stream, 3000)));
    QCOMPARE(r.take(stream), takenBeforeFlush ? QStringList{"a+"} : QStringList{});
    QCOMPARE(stream.pendingSegments(), 0);

    const auto b = r.open(stream, QStringLiteral("b"));
    stream.close(b);
    pull(stream, 2);
    QCOMPARE(r.take(stream).mid(takenBeforeFlush ? 1 : 0), (QStringList{"b+", "b-"}));
}

void TestSpeechStream::pauseHoldsQueuedSpeech()
{
    SpeechStream stream;
    Recorder r;
    const auto a = r.open(stream, QStringLiteral("a"));
    const auto samples = tone(100);
    stream.append(a, samples.data(), 100);
    stream.close(a);
    pull(stream, 100);
    stream.setPaused(true);
    QVERIFY(silent(pull(stream, 1000)));
    const auto b = r.open(stream, QStringLiteral("b"));
    stream.close(b);
    QCOMPARE(r.take(stream), QStringList{"a+"});
    stream.setPaused(false);
    pull(stream, 100);
    QCOMPARE(r.take(stream), (QStringList{"a+", "a-", "b+", "b-"}));
}

void TestSpeechStream::eventFdIsReadableWhileEventsWait()
{
    SpeechStream stream;
    Recorder r;
    QVERIFY(!readable(stream.eventFd()));
    const auto a = r.open(stream, QStringLiteral("a"));
    const auto samples = tone(100);
    stream.append(a, samples.data(), 100);
    pull(stream, 10);
    QVERIFY(readable(stream.eventFd()));
    stream.clearWakeup();
    QVERIFY(!readable(stream.eventFd()));
    QCOMPARE(r.take(stream), QStringList{"a+"});
    pull(stream, 10); // nothing new happened: nobody is woken
    QVERIFY(!readable(stream.eventFd()));
}

void TestSpeechStream::fullRingHoldsPlayingInsteadOfLosingEvents()
{
    SpeechStream stream;
    Recorder r;
    QStringList expected;
    const int count = int(SpeechStream::EventCapacity); // twice as many events as the ring holds
    for (int i = 0; i < count; ++i) {
        const QString name = QString::number(i);
        stream.close(r.open(stream, name));
        expected << name + u'+' << name + u'-';
    }
    pull(stream, 2);
    QCOMPARE(r.take(stream).size(), count);
    QCOMPARE(stream.pendingSegments(), count / 2);
    pull(stream, 2);
    QCOMPARE(r.take(stream), expected);
    QCOMPARE(stream.pendingSegments(), 0);
}

void TestSpeechStream::audioPathNeitherAllocatesNorFrees()
{
    AudioMixer mixer; // not started: the test is the audio thread
    auto stream = std::make_shared<SpeechStream>();
    mixer.addSource(stream);
    Recorder r;
    const auto samples = tone(3000);
    const auto a = r.open(*stream, QStringLiteral("a"));
    for (int i = 0; i < 3; ++i) // several blocks, as the synthesizer gives them
        stream->append(a, samples.data(), 1000);
    stream->addWord(a, 0, 1, 0);
    stream->addWord(a, 1, 1, 1500);
    stream->close(a);
    stream->close(r.open(*stream, QStringLiteral("e")));
    const auto b = r.open(*stream, QStringLiteral("b"));
    stream->append(b, samples.data(), 500);
    stream->close(b);
    std::vector<float> buffer(2 * 512);

    heapCallsOnAudioPath = 0;
    onAudioPath = true;
    for (int i = 0; i < 20; ++i)
        mixer.render(buffer.data(), 512);
    onAudioPath = false;
    QCOMPARE(heapCallsOnAudioPath.load(), 0);
    QCOMPARE(r.take(*stream), (QStringList{"a+", "a:0@0", "a:1@1500", "a-", "e+", "e-", "b+", "b-"}));
    stream->releasePlayed(); // the samples are freed here, on the consuming thread
    QCOMPARE(stream->pendingSegments(), 0);
}

void TestSpeechStream::ringKeepsOrderBetweenTwoThreads()
{
    SpscRing<int, 64> ring;
    constexpr int Count = 20'000;
    std::thread producer([&ring] {
        for (int i = 0; i < Count;) {
            if (ring.push(i))
                ++i;
            else
                std::this_thread::yield(); // full: let the consumer run
        }
    });
    int expected = 0;
    bool inOrder = true;
    while (expected < Count) {
        int value = -1;
        if (ring.pop(value)) {
            inOrder = inOrder && value == expected;
            ++expected;
        } else {
            std::this_thread::yield();
        }
    }
    producer.join();
    QVERIFY(inOrder);
    int rest = 0;
    QVERIFY(!ring.pop(rest));
}

void TestSpeechStream::mixerWithDummyDriverPlaysInRealTime()
{
    qputenv("SDL_AUDIODRIVER", "dummy");
    AudioMixer mixer;
    auto stream = std::make_shared<SpeechStream>();
    mixer.addSource(stream);
    mixer.start();
    QVERIFY(!mixer.isSilent());
    QVERIFY(mixer.statusText().isEmpty());
    Recorder r;
    const auto s = r.open(*stream, QStringLiteral("s"));
    const auto samples = tone(SpeechStream::SourceRate / 10); // 100 ms
    stream->append(s, samples.data(), int(samples.size()));
    stream->close(s);
    QVERIFY(!mixer.isDeviceRunning()); // it runs only when told something plays
    mixer.play();
    QVERIFY(mixer.isDeviceRunning());
    QTRY_VERIFY_WITH_TIMEOUT(r.take(*stream).contains(QStringLiteral("s-")), 5000);
    mixer.restWhenIdle();
    QVERIFY(!mixer.isDeviceRunning());
}

void TestSpeechStream::mixerWithoutDeviceStillPaces()
{
    qputenv("SDL_AUDIODRIVER", "no-such-driver");
    AudioMixer mixer;
    auto stream = std::make_shared<SpeechStream>();
    mixer.addSource(stream);
    mixer.start();
    qputenv("SDL_AUDIODRIVER", "dummy");
    QVERIFY(mixer.isSilent());
    QVERIFY(!mixer.statusText().isEmpty());
    Recorder r;
    const auto s = r.open(*stream, QStringLiteral("s"));
    const auto samples = tone(SpeechStream::SourceRate / 10);
    stream->append(s, samples.data(), int(samples.size()));
    stream->close(s);
    QTRY_VERIFY_WITH_TIMEOUT(r.take(*stream).contains(QStringLiteral("s-")), 5000);
}

void TestSpeechStream::alsaWithoutDeviceKeepsStderrQuiet()
{
    QTemporaryFile captured;
    QVERIFY(captured.open());
    fflush(stderr);
    const int savedStderr = dup(STDERR_FILENO);
    dup2(captured.handle(), STDERR_FILENO);
    qputenv("SDL_AUDIODRIVER", "alsa");
    // ALSA's default device would otherwise reach the sound server of the test run.
    const QByteArray pulseRuntime = qgetenv("PULSE_RUNTIME_PATH");
    qunsetenv("PULSE_RUNTIME_PATH");
    {
        AudioMixer mixer;
        mixer.start();
        qputenv("SDL_AUDIODRIVER", "dummy");
        if (!pulseRuntime.isEmpty())
            qputenv("PULSE_RUNTIME_PATH", pulseRuntime);
        fflush(stderr);
        dup2(savedStderr, STDERR_FILENO);
        close(savedStderr);
        if (!mixer.isSilent())
            QSKIP("this machine has an ALSA sound device");
        QVERIFY(!mixer.statusText().isEmpty()); // the user is still told, once, in the status line
    }
    QVERIFY(captured.seek(0)); // stderr wrote through the same open file and moved its offset
    QCOMPARE(captured.readAll(), QByteArray());
}

QTEST_GUILESS_MAIN(TestSpeechStream)
#include "tst_speechstream.moc"
