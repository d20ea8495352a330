/*
 * Tests SpeechStream, the queue of speech segments that a synthesizer fills on one thread and the
 * audio mixer plays on another, together with SpscRing and AudioMixer. A segment is opened, given
 * samples, silence and word marks, then closed. Pulls through mixInto or mixAt play it at the
 * mixer rate, two frames per speech sample, and the stream records Started, Word and Finished
 * events, which Recorder drains with takeEvent. The tests cover order, the start lead, scheduling
 * by time and by gap, flush and pause, the event fd and a full event ring. Using the onAudioPath
 * flag and its counters, they also check that the audio path neither touches the heap nor takes a
 * lock. The last tests open real AudioMixer devices chosen through SDL_AUDIODRIVER.
 */
#include "fakes/AudioPathWatch.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SpeechStream.h"
#include "platform/audio/SpscRing.h"

#include <QHash>
#include <QStringList>
#include <QTemporaryFile>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <memory>
#include <new>
#include <poll.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace vellora;

namespace {

// Names the segments and turns the stream's events into "a+" (started), "a-"
// (finished) and "a:3@50" (word at text position 3, sample 50).
struct Recorder {
    // Maps segment ids to labels; an event for an unknown id is printed under "?".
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
        // Drains every waiting event in order. Events pile up across calls, so each check compares
        // the whole history.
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
    // Interleaved stereo, zero-filled before mixing.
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

// The frames of one channel.
std::vector<float> left(const std::vector<float> &frames)
{
    std::vector<float> channel;
    // Every second value is the left channel of one frame.
    for (size_t i = 0; i < frames.size(); i += 2)
        channel.push_back(frames[i]);
    return channel;
}

// The first frame that sounds, or -1.
int firstSound(const std::vector<float> &channel)
{
    const auto it = std::find_if(channel.begin(), channel.end(), [](float f) { return f != 0.0f; });
    return it == channel.end() ? -1 : int(it - channel.begin());
}

// Pulls buffers of 512 frames, as the device does, each played 512 frames after
// the one before from startNs on; returns one channel of everything pulled.
std::vector<float> pullOnTime(SpeechStream &stream, qint64 startNs, int buffers)
{
    constexpr int Frames = 512;
    std::vector<float> channel;
    for (int i = 0; i < buffers; ++i) {
        std::vector<float> out(2 * Frames, 0.0f);
        // Buffer i is due 512 frames after buffer i-1. For example, i = 1 adds 512e9 / 44,100, or
        // 11,609,977 ns after integer division. The product is taken in qint64 to avoid overflow.
        stream.mixAt(out.data(), Frames, startNs + qint64(i) * Frames * 1'000'000'000 / AudioSource::SampleRate);
        const std::vector<float> l = left(out);
        channel.insert(channel.end(), l.begin(), l.end());
    }
    return channel;
}

qint64 nsOfFrames(int frames)
{
    // Truncates; for example, 200 frames give 4,535,147 ns.
    return qint64(frames) * 1'000'000'000 / AudioSource::SampleRate;
}

bool readable(int fd)
{
    pollfd watched{fd, POLLIN, 0};
    // A zero timeout makes poll only look, never wait.
    return poll(&watched, 1, 0) == 1;
}

// A flat tone that plays as 8000/32768 in every frame, so a frame's value shows whether it belongs
// to a segment.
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
    void audioPathTakesNoLockWhileBeingFed();
    void scheduledSegmentStartsOnItsSample_data();
    void scheduledSegmentStartsOnItsSample();
    void scheduledSegmentWaitsBehindTheOneBefore();
    void segmentAfterPreviousStartsTheGapAfterItsEnd_data();
    void segmentAfterPreviousStartsTheGapAfterItsEnd();
    void segmentStartsWithALeadOrComplete();
    void silenceIsALengthPlayedAsZeros();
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
    // Frame 197 is the last one pulled and still carries a's sample, yet Finished waits until
    // frame 199 has played.
    QCOMPARE(out[2 * 197], 8000.0f / 32768.0f);
    pull(stream, 2);
    QCOMPARE(r.take(stream), (QStringList{"a+", "a-"}));
    // b's 50 samples are 100 frames, so b starts and finishes in one pull.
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
    // e is closed while still empty, before a has samples; it waits its turn behind a.
    stream.close(e);
    const auto samples = tone(10);
    stream.append(a, samples.data(), 10);
    stream.close(a);
    pull(stream, 10);
    QCOMPARE(r.take(stream), QStringList{"a+"});
    // The second 10 frames end a. e has nothing to play, so it starts and finishes in the same
    // pull.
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
    const auto samples = tone(int(SpeechStream::StartLeadSamples));
    stream.append(a, samples.data(), int(samples.size()));
    // Pulls well past the samples; while the segment is open, running out does not finish it.
    pull(stream, 2 * int(samples.size()) + 100);
    QCOMPARE(r.take(stream), QStringList{"a+"}); // played out but still open: no end
    stream.close(a);
    pull(stream, 2);
    QCOMPARE(r.take(stream), (QStringList{"a+", "a-"}));
}

void TestSpeechStream::segmentStartsWithALeadOrComplete()
{
    SpeechStream stream;
    Recorder r;
    const auto a = r.open(stream, QStringLiteral("a"));
    const auto samples = tone(int(SpeechStream::StartLeadSamples));
    // Less than the lead: a synthesizer held up now would leave a hole, so it waits.
    stream.append(a, samples.data(), int(samples.size()) - 1);
    QVERIFY(silent(pull(stream, 1000)));
    QVERIFY(r.take(stream).isEmpty());
    // One more sample reaches the lead, and sound begins on the first frame of the next pull.
    stream.append(a, samples.data(), 1);
    const auto out = pull(stream, 1000);
    QCOMPARE(firstSound(left(out)), 0);
    QCOMPARE(r.take(stream), QStringList{"a+"});

    // A short segment complete before its lead starts at once.
    const auto b = r.open(stream, QStringLiteral("b"));
    // The flush drops b while it is still open, so b never starts and is no longer live.
    stream.flush();
    const auto c = r.open(stream, QStringLiteral("c"));
    stream.append(c, samples.data(), 100);
    // c's 100 samples fall short of the lead, and while c is open it stays silent.
    QVERIFY(silent(pull(stream, 100)));
    stream.close(c);
    QCOMPARE(firstSound(left(pull(stream, 100))), 0);
    QVERIFY(!stream.isLive(b));
    QCOMPARE(r.take(stream), (QStringList{"a+", "c+"}));
}

void TestSpeechStream::scheduledSegmentStartsOnItsSample_data()
{
    // Buffers of 512 frames; a frame is 1/44,100 s and a speech sample two frames.
    QTest::addColumn<int>("dueFrame");    // when the segment is due, in frames after the first buffer's start
    QTest::addColumn<int>("soundsFrame"); // where its first sample is heard
    QTest::newRow("inside the first buffer") << 100 << 100;
    // A sample spans two frames, so a due time on odd frame 101 starts at the next even frame,
    // 102.
    QTest::newRow("odd frame: the next whole sample") << 101 << 102;
    QTest::newRow("inside a later buffer") << 3 * 512 + 300 << 3 * 512 + 300;
    QTest::newRow("on a buffer's first frame") << 2 * 512 << 2 * 512;
    // Due 700 frames before the first buffer, so it is already late and plays from frame 0.
    QTest::newRow("already past: at once") << -700 << 0;
}

void TestSpeechStream::scheduledSegmentStartsOnItsSample()
{
    QFETCH(int, dueFrame);
    QFETCH(int, soundsFrame);
    SpeechStream stream;
    Recorder r;
    const qint64 start = 1'000'000'000'000;
    // nsOfFrames rounds down: 100 frames give 2,267,573 ns, though the exact time is about
    // 2,267,573.7 ns. The extra 1 ns puts the due time just past the frame instead of just before
    // it.
    const auto a = stream.openSegment(start + nsOfFrames(dueFrame) + 1);
    r.names.insert(a, QStringLiteral("a"));
    const auto samples = tone(100);
    stream.append(a, samples.data(), 100);
    stream.close(a);
    // Five buffers are 2560 frames, enough for the latest case: 3*512 + 300 + 200 = 2036.
    const std::vector<float> channel = pullOnTime(stream, start, 5);
    QCOMPARE(firstSound(channel), soundsFrame);
    // 100 samples are 200 frames, so the last sounding frame is soundsFrame + 199.
    QCOMPARE(channel[size_t(soundsFrame) + 199], 8000.0f / 32768.0f);
    QCOMPARE(channel[size_t(soundsFrame) + 200], 0.0f);
    // The end is told with the time its last sample has played.
    SpeechStreamEvent event;
    QVERIFY(stream.takeEvent(event));
    QCOMPARE(event.kind, SpeechStreamEvent::Started);
    // Started carries the time its first frame plays, within one microsecond.
    QVERIFY(std::abs(event.timeNs - (start + nsOfFrames(soundsFrame))) < 1000);
    QVERIFY(stream.takeEvent(event));
    QCOMPARE(event.kind, SpeechStreamEvent::Finished);
    QVERIFY(std::abs(event.timeNs - (start + nsOfFrames(soundsFrame + 200))) < 1000);
}

void TestSpeechStream::scheduledSegmentWaitsBehindTheOneBefore()
{
    SpeechStream stream;
    Recorder r;
    const qint64 start = 1'000'000'000'000;
    const auto samples = tone(300); // 600 frames
    const auto a = r.open(stream, QStringLiteral("a"));
    stream.append(a, samples.data(), 300);
    stream.close(a);
    // Due while a still plays: right behind it, without a gap.
    const auto b = stream.openSegment(start + nsOfFrames(400));
    r.names.insert(b, QStringLiteral("b"));
    stream.append(b, samples.data(), 300);
    stream.close(b);
    // Due later: exactly then, silence before.
    const auto c = stream.openSegment(start + nsOfFrames(2000));
    r.names.insert(c, QStringLiteral("c"));
    stream.append(c, samples.data(), 300);
    stream.close(c);
    // a plays frames 0 to 599. b, due at 400, follows it at 600 to 1199, and c waits for its due
    // frame and plays 2000 to 2599.
    const std::vector<float> channel = pullOnTime(stream, start, 6);
    QCOMPARE(firstSound(channel), 0);
    QVERIFY(std::all_of(channel.begin() + 1, channel.begin() + 1200, [](float f) { return f != 0.0f; }));
    QVERIFY(std::all_of(channel.begin() + 1200, channel.begin() + 2000, [](float f) { return f == 0.0f; }));
    QVERIFY(channel[2000] != 0.0f);
    QCOMPARE(channel[2599], 8000.0f / 32768.0f);
    QCOMPARE(channel[2600], 0.0f);
    QCOMPARE(r.take(stream), (QStringList{"a+", "a-", "b+", "b-", "c+", "c-"}));
}

void TestSpeechStream::segmentAfterPreviousStartsTheGapAfterItsEnd_data()
{
    // The one before plays 100 samples (200 frames) from the first frame on, in
    // buffers of 512 frames.
    QTest::addColumn<bool>("hasPrevious");
    QTest::addColumn<int>("gapFrames");
    // Rows: with a ending at frame 200, a gap of 100 starts b at 300. An odd gap of 101 rounds up
    // to whole sample 302. When given after two buffers (1024 frames), a gap of 2000 is still
    // ahead at 2200, while a gap of 300 has passed, so b starts at 1024.
    QTest::addColumn<int>("givenAfterBuffers"); // 0: queued before anything played
    QTest::addColumn<int>("soundsFrame");
    QTest::newRow("queued, no gap: right behind") << true << 0 << 0 << 200;
    QTest::newRow("queued, gap inside the same buffer") << true << 100 << 0 << 300;
    QTest::newRow("queued, odd gap: the next whole sample") << true << 101 << 0 << 302;
    QTest::newRow("queued, gap into a later buffer") << true << 1000 << 0 << 1200;
    QTest::newRow("given after the end, still in time") << true << 2000 << 2 << 2200;
    QTest::newRow("given too late: at once") << true << 300 << 2 << 1024;
    QTest::newRow("nothing played before: at once") << false << 300 << 0 << 0;
}

// The pause after a sentence is timed from the sample where the listener heard it
// end, whenever the next one is given.
void TestSpeechStream::segmentAfterPreviousStartsTheGapAfterItsEnd()
{
    QFETCH(bool, hasPrevious);
    QFETCH(int, gapFrames);
    QFETCH(int, givenAfterBuffers);
    QFETCH(int, soundsFrame);
    SpeechStream stream;
    const qint64 start = 1'000'000'000'000;
    const auto samples = tone(100);
    if (hasPrevious) {
        const auto a = stream.openSegment();
        stream.append(a, samples.data(), 100);
        stream.close(a);
    }
    // With givenAfterBuffers 0 this pulls nothing, so b is queued before any sound.
    std::vector<float> channel = pullOnTime(stream, start, givenAfterBuffers);
    const auto b = stream.openSegmentAfterPrevious(nsOfFrames(gapFrames));
    // b uses the value 3000 so its frames can be told apart from a's 8000.
    const auto quiet = tone(100, 3000);
    stream.append(b, quiet.data(), 100);
    stream.close(b);
    // The remaining buffers continue the same timeline, eight buffers in all.
    const std::vector<float> rest = pullOnTime(stream, start + nsOfFrames(512 * givenAfterBuffers), 8 - givenAfterBuffers);
    channel.insert(channel.end(), rest.begin(), rest.end());
    const auto firstOfB = std::find(channel.begin(), channel.end(), 3000.0f / 32768.0f);
    QVERIFY(firstOfB != channel.end());
    // The first frame of b is the interpolated one before its first whole sample.
    QCOMPARE(int(firstOfB - channel.begin()) - 1, soundsFrame);
    // Between a's last frame and b only silence is heard.
    if (soundsFrame > 200 && hasPrevious)
        QVERIFY(std::all_of(channel.begin() + 200, channel.begin() + soundsFrame, [](float f) { return f == 0.0f; }));
}

void TestSpeechStream::silenceIsALengthPlayedAsZeros()
{
    SpeechStream stream;
    Recorder r;
    // Ten minutes of silence cost what a few samples do.
    const auto huge = r.open(stream, QStringLiteral("huge"));
    // The counter is reset here, so it measures only what appendSilence allocates.
    bytesAllocated = 0;
    QVERIFY(stream.appendSilence(huge, 10 * 60 * qint64(SpeechStream::SourceRate)));
    QVERIFY2(bytesAllocated < 1024, qPrintable(QString::number(bytesAllocated)));
    stream.flush();
    // Once flushed, huge is no longer live, and appending to it fails.
    QVERIFY(!stream.appendSilence(huge, 10));

    // Between two sounds, silence plays as zeros for exactly its length.
    const auto a = r.open(stream, QStringLiteral("a"));
    const auto samples = tone(100);
    stream.append(a, samples.data(), 100);
    // 1000 samples of silence are 2000 frames: tone at 0 to 199, zeros, then tone again at 2200 to
    // 2399. The edge frames 200 and 2200 are left unchecked.
    QVERIFY(stream.appendSilence(a, 1000));
    stream.append(a, samples.data(), 100);
    stream.close(a);
    const std::vector<float> channel = left(pull(stream, 3000));
    QCOMPARE(channel[199], 8000.0f / 32768.0f);
    QVERIFY(std::all_of(channel.begin() + 201, channel.begin() + 2200, [](float f) { return f == 0.0f; }));
    QCOMPARE(channel[2201], 8000.0f / 32768.0f);
    QCOMPARE(channel[2399], 8000.0f / 32768.0f);
    QCOMPARE(channel[2400], 0.0f);
    QCOMPARE(r.take(stream), (QStringList{"a+", "a-"}));

    // A segment of nothing but silence ends after it too.
    const auto quiet = r.open(stream, QStringLiteral("q"));
    // 500 silent samples are 1000 frames, so 998 frames only start the segment and 2 more finish
    // it; mid(2) skips a's two events.
    stream.appendSilence(quiet, 500);
    stream.close(quiet);
    QVERIFY(silent(pull(stream, 998)));
    QCOMPARE(r.take(stream).mid(2), QStringList{"q+"});
    pull(stream, 2);
    QCOMPARE(r.take(stream).mid(2), (QStringList{"q+", "q-"}));
}

void TestSpeechStream::wordsArriveWhenTheirSampleIsPlayed()
{
    SpeechStream stream;
    Recorder r;
    const auto a = r.open(stream, QStringLiteral("a"));
    // Words can be marked before their samples arrive. Each is told once the sample it names is
    // played.
    QVERIFY(stream.addWord(a, 0, 2, 0));
    QVERIFY(stream.addWord(a, 3, 4, 50));
    const auto samples = tone(100);
    stream.append(a, samples.data(), 100);
    QVERIFY(stream.addWord(a, 8, 1, 100)); // where the samples end
    stream.close(a);
    pull(stream, 100); // samples 0..49
    QCOMPARE(r.take(stream), (QStringList{"a+", "a:0@0"}));
    // Sample 50 is frames 100 and 101.
    pull(stream, 2); // sample 50
    QCOMPARE(r.take(stream), (QStringList{"a+", "a:0@0", "a:3@50"}));
    pull(stream, 98);
    // The word at sample 100, just past the last sample, is still told, before Finished.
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
    // The word at sample 500 lies beyond what was pulled before the flush, and it is never told.
    stream.addWord(a, 5, 1, 500);
    stream.close(a);
    QVERIFY(!silent(pull(stream, 100)));
    if (takenBeforeFlush)
        QCOMPARE(r.take(stream), QStringList{"a+"});
    stream.flush();
    QVERIFY(!stream.isLive(a));
    QVERIFY(!stream.append(a, samples.data(), 10)); // the synthesizer learns it was purged
    QVERIFY(silent(pull(stream, 3000)));
    // A Started event not yet taken is dropped by the flush too.
    QCOMPARE(r.take(stream), takenBeforeFlush ? QStringList{"a+"} : QStringList{});
    QCOMPARE(stream.pendingSegments(), 0);

    const auto b = r.open(stream, QStringLiteral("b"));
    stream.close(b);
    pull(stream, 2);
    // mid skips a's earlier Started when it was taken before the flush.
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
    // Paused after 50 of a's 100 samples, the stream plays silence, and b is queued meanwhile.
    stream.setPaused(true);
    QVERIFY(silent(pull(stream, 1000)));
    const auto b = r.open(stream, QStringLiteral("b"));
    stream.close(b);
    QCOMPARE(r.take(stream), QStringList{"a+"});
    stream.setPaused(false);
    // a's remaining 50 samples are exactly these 100 frames, and the empty b follows at once.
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
    stream.close(a);
    pull(stream, 10);
    QVERIFY(readable(stream.eventFd()));
    // clearWakeup resets the fd without taking the event, which is still there to take.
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
    // One pull fills the event ring with half the segments' events. The rest wait, unplayed,
    // rather than losing theirs.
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
    // The same 1000 samples are appended three times, as three blocks.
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

    // The counters count only while onAudioPath is set.
    heapCallsOnAudioPath = 0;
    onAudioPath = true;
    // Twenty renders of 512 frames make 10,240 frames, enough for a's 6000, e, and b's 1000.
    for (int i = 0; i < 20; ++i)
        mixer.render(buffer.data(), 512);
    onAudioPath = false;
    QCOMPARE(heapCallsOnAudioPath.load(), 0);
    QCOMPARE(r.take(*stream), (QStringList{"a+", "a:0@0", "a:1@1500", "a-", "e+", "e-", "b+", "b-"}));
    stream->releasePlayed(); // the samples are freed here, on the consuming thread
    QCOMPARE(stream->pendingSegments(), 0);
}

void TestSpeechStream::audioPathTakesNoLockWhileBeingFed()
{
    AudioMixer mixer; // not started: the test is the audio thread
    auto stream = std::make_shared<SpeechStream>();
    mixer.addSource(stream);
    const quint64 a = stream->openSegment();
    const auto samples = tone(512);
    for (qint64 filled = 0; filled < SpeechStream::StartLeadSamples; filled += 512)
        stream->append(a, samples.data(), 512);
    // A synthesizer feeding on as fast as it can, a word now and then, while the
    // consuming thread asks about the stream: the audio thread must never wait for them.
    std::atomic<bool> feeding{true};
    // Samples: the feeder keeps a lead and no more, and the test (faster than real
    // time) plays only what a real synthesizer would have had ready.
    std::atomic<qint64> played{0};
    std::atomic<qint64> fed{SpeechStream::StartLeadSamples};
    std::thread feeder([&] {
        for (int i = 0; feeding; ++i) {
            // The feeder stays at most two leads ahead of what has been played.
            if (fed > played + 2 * SpeechStream::StartLeadSamples) {
                std::this_thread::yield();
                continue;
            }
            stream->append(a, samples.data(), 512);
            fed += 512;
            if (i % 8 == 0)
                stream->addWord(a, i, 1, qint64(i) * 512);
            (void)stream->hasSound();
        }
        stream->close(a);
    });
    std::vector<float> buffer(2 * 512);
    int silentBuffers = 0;
    locksOnAudioPath = 0;
    for (int i = 0; i < 2000; ++i) {
        // Before each render, the test waits until the feeder holds half a lead beyond the 256
        // samples that render plays, so no buffer should run short.
        while (fed < played + 256 + SpeechStream::StartLeadSamples / 2)
            std::this_thread::yield();
        onAudioPath = true;
        mixer.render(buffer.data(), 512);
        onAudioPath = false;
        // A 512-frame render plays 256 samples.
        played += 256;
        silentBuffers += silent(buffer) ? 1 : 0;
    }
    feeding = false;
    feeder.join();
    QCOMPARE(locksOnAudioPath.load(), 0);
    // No silent buffer means the audio thread never ran dry while the feeder worked alongside it.
    QCOMPARE(silentBuffers, 0);
    // The lock counter does count: the feeding side takes one.
    onAudioPath = true;
    (void)stream->isLive(a);
    onAudioPath = false;
    QVERIFY(locksOnAudioPath.load() > 0);
}

void TestSpeechStream::ringKeepsOrderBetweenTwoThreads()
{
    // One producer and one consumer; push returns false when the ring is full and pop returns
    // false when it is empty.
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
            // A value out of order does not stop the loop; draining goes on so the producer can
            // finish and be joined.
            inOrder = inOrder && value == expected;
            ++expected;
        } else {
            std::this_thread::yield();
        }
    }
    producer.join();
    QVERIFY(inOrder);
    int rest = 0;
    // Every value was taken, so the ring ends empty.
    QVERIFY(!ring.pop(rest));
}

void TestSpeechStream::mixerWithDummyDriverPlaysInRealTime()
{
    // The dummy SDL driver lets a real device open with no sound hardware.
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
    // 100 ms of speech should finish well within the five seconds that QTRY_VERIFY_WITH_TIMEOUT
    // polls.
    QTRY_VERIFY_WITH_TIMEOUT(r.take(*stream).contains(QStringLiteral("s-")), 5000);
    // Once nothing is playing, restWhenIdle stops the device again.
    mixer.restWhenIdle();
    QVERIFY(!mixer.isDeviceRunning());
}

void TestSpeechStream::mixerWithoutDeviceStillPaces()
{
    // An unknown driver makes the device fail to open. The variable is reset right after start so
    // later tests do not inherit it.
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
    // Without a device, the mixer still plays segments through to Finished at their own pace.
    QTRY_VERIFY_WITH_TIMEOUT(r.take(*stream).contains(QStringLiteral("s-")), 5000);
}

void TestSpeechStream::alsaWithoutDeviceKeepsStderrQuiet()
{
    QTemporaryFile captured;
    QVERIFY(captured.open());
    // stderr is flushed and then pointed at a temporary file, keeping the old descriptor to
    // restore it.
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
        // The environment and stderr are restored inside the block, before any QSKIP or check can
        // leave the function.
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
    // Nothing reached stderr while the mixer was starting.
    QCOMPARE(captured.readAll(), QByteArray());
}

QTEST_GUILESS_MAIN(TestSpeechStream)
#include "tst_speechstream.moc"
