#include "platform/audio/AudioMixer.h"
#include "platform/audio/SpeechStream.h"

#include <QStringList>
#include <QTest>
#include <memory>
#include <vector>

using namespace vellora;

namespace {

// Records callbacks as they fire, with the number of frames rendered before.
struct Recorder {
    QStringList events;
    SpeechStream::Callback note(const QString &what) { return [this, what] { events.append(what); }; }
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

std::vector<qint16> tone(int count, qint16 value = 8000) { return std::vector<qint16>(size_t(count), value); }

} // namespace

class TestSpeechStream : public QObject {
    Q_OBJECT
private slots:
    void playsSegmentsInOrderAndEndsAfterLastSample();
    void emptySegmentStartsAndEndsWhenReached();
    void openSegmentWaitsForTheSynthesizer();
    void flushDropsEverythingAtOnce();
    void pauseHoldsQueuedSpeech();
    void mixerWithDummyDriverPlaysInRealTime();
    void mixerWithoutDeviceStillPaces();
};

void TestSpeechStream::playsSegmentsInOrderAndEndsAfterLastSample()
{
    SpeechStream stream;
    Recorder r;
    const auto a = stream.openSegment(r.note("a+"), r.note("a-"));
    const auto b = stream.openSegment(r.note("b+"), r.note("b-"));
    const auto samples = tone(100);
    QVERIFY(stream.append(a, samples.data(), 100));
    stream.close(a);
    QVERIFY(stream.append(b, samples.data(), 50));
    stream.close(b);

    // 100 samples at 22,050 Hz are 200 frames at the mixer's 44,100 Hz.
    auto out = pull(stream, 198);
    QCOMPARE(r.events, QStringList{"a+"});
    QCOMPARE(out[2 * 197], 8000.0f / 32768.0f);
    pull(stream, 2);
    QCOMPARE(r.events, (QStringList{"a+", "a-"}));
    pull(stream, 100);
    QCOMPARE(r.events, (QStringList{"a+", "a-", "b+", "b-"}));
    QCOMPARE(stream.pendingSegments(), 0);
    QVERIFY(silent(pull(stream, 64)));
}

void TestSpeechStream::emptySegmentStartsAndEndsWhenReached()
{
    SpeechStream stream;
    Recorder r;
    const auto a = stream.openSegment(r.note("a+"), r.note("a-"));
    const auto e = stream.openSegment(r.note("e+"), r.note("e-"));
    stream.close(e);
    const auto samples = tone(10);
    stream.append(a, samples.data(), 10);
    stream.close(a);
    pull(stream, 10);
    QCOMPARE(r.events, QStringList{"a+"});
    pull(stream, 10);
    QCOMPARE(r.events, (QStringList{"a+", "a-", "e+", "e-"}));
}

void TestSpeechStream::openSegmentWaitsForTheSynthesizer()
{
    SpeechStream stream;
    Recorder r;
    const auto a = stream.openSegment(r.note("a+"), r.note("a-"));
    QVERIFY(silent(pull(stream, 100)));
    QVERIFY(r.events.isEmpty()); // nothing synthesized yet: not started
    const auto samples = tone(10);
    stream.append(a, samples.data(), 10);
    pull(stream, 100);
    QCOMPARE(r.events, QStringList{"a+"}); // played out but still open: no end
    stream.close(a);
    pull(stream, 2);
    QCOMPARE(r.events, (QStringList{"a+", "a-"}));
}

void TestSpeechStream::flushDropsEverythingAtOnce()
{
    SpeechStream stream;
    Recorder r;
    const auto a = stream.openSegment(r.note("a+"), r.note("a-"));
    const auto samples = tone(1000);
    stream.append(a, samples.data(), 1000);
    QVERIFY(!silent(pull(stream, 100)));
    stream.flush();
    QVERIFY(!stream.isLive(a));
    QVERIFY(!stream.append(a, samples.data(), 10)); // the synthesizer learns it was purged
    QVERIFY(silent(pull(stream, 100)));
    QCOMPARE(r.events, QStringList{"a+"});
}

void TestSpeechStream::pauseHoldsQueuedSpeech()
{
    SpeechStream stream;
    Recorder r;
    const auto a = stream.openSegment(r.note("a+"), r.note("a-"));
    const auto samples = tone(100);
    stream.append(a, samples.data(), 100);
    stream.close(a);
    pull(stream, 100);
    stream.setPaused(true);
    QVERIFY(silent(pull(stream, 1000)));
    const auto b = stream.openSegment(r.note("b+"), r.note("b-"));
    stream.close(b);
    QCOMPARE(r.events, QStringList{"a+"});
    stream.setPaused(false);
    pull(stream, 100);
    QCOMPARE(r.events, (QStringList{"a+", "a-", "b+", "b-"}));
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
    std::atomic<bool> ended{false};
    const auto s = stream->openSegment({}, [&] { ended = true; });
    const auto samples = tone(SpeechStream::SourceRate / 10); // 100 ms
    stream->append(s, samples.data(), int(samples.size()));
    stream->close(s);
    QTRY_VERIFY_WITH_TIMEOUT(ended, 5000);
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
    std::atomic<bool> ended{false};
    const auto s = stream->openSegment({}, [&] { ended = true; });
    const auto samples = tone(SpeechStream::SourceRate / 10);
    stream->append(s, samples.data(), int(samples.size()));
    stream->close(s);
    QTRY_VERIFY_WITH_TIMEOUT(ended, 5000);
}

QTEST_GUILESS_MAIN(TestSpeechStream)
#include "tst_speechstream.moc"
