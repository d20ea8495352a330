#include "fakes/AudioPathWatch.h"
#include "fakes/FailingDisk.h"
#include "fakes/SmallTmpfs.h"
#include "platform/audio/AudioMixer.h"
#include "platform/recording/FrameRing.h"
#include "platform/recording/MixerRecorder.h"
#include "platform/recording/SegmentWriter.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <memory>
#include <mutex>
#include <new>
#include <pthread.h>
#include <semaphore>
#include <thread>
#include <vector>

using namespace vellora;

Q_DECLARE_METATYPE(vellora::RecordingFormat)

namespace {

constexpr int MixerRate = AudioSource::SampleRate;

// The same value on every frame.
class SteadySource final : public AudioSource {
public:
    SteadySource(float left, float right) : m_left(left), m_right(right) {}
    void mixInto(float *out, int frames) override
    {
        for (int i = 0; i < frames; ++i) {
            out[2 * i] += m_left;
            out[2 * i + 1] += m_right;
        }
    }

private:
    float m_left;
    float m_right;
};

// Frame i has a different value on each channel, each a multiple of 1/256, so that every
// 16-bit sample is exact: a lost, repeated or swapped sample shows.
class RampSource final : public AudioSource {
public:
    static float left(qint64 i) { return float(i % 256 - 128) / 256.0f; }
    static float right(qint64 i) { return float(i * 3 % 256 - 128) / 256.0f; }
    // The 16-bit samples of frames [from, to), interleaved, as they are written.
    static QByteArray pcm16(qint64 from, qint64 to)
    {
        QByteArray out;
        for (qint64 i = from; i < to; ++i) {
            char bytes[4];
            qToLittleEndian(qint16((i % 256 - 128) * 128), bytes);
            qToLittleEndian(qint16((i * 3 % 256 - 128) * 128), bytes + 2);
            out.append(bytes, 4);
        }
        return out;
    }
    // The level of frame i: the mean of both channels as a 16-bit value.
    static int level(qint64 i) { return int((i % 256 - 128) + (i * 3 % 256 - 128)) * 64; }

    void mixInto(float *out, int frames) override
    {
        for (int i = 0; i < frames; ++i, ++m_frame) {
            out[2 * i] += left(m_frame);
            out[2 * i + 1] += right(m_frame);
        }
    }

private:
    qint64 m_frame = 0;
};

QByteArray expectedHeader(int channels, int rate, int bits, quint32 dataBytes)
{
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(channels) << quint32(rate) << quint32(rate * channels * bits / 8)
        << quint16(channels * bits / 8) << quint16(bits);
    out.writeRawData("data", 4);
    out << dataBytes;
    return header;
}

QByteArray expectedHeader(const RecordingFormat &format, quint32 dataBytes)
{
    return expectedHeader(format.channels, format.sampleRate, format.bitsPerSample, dataBytes);
}

struct Wave {
    QByteArray header;
    QByteArray data;
};

Wave readWave(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = file.readAll();
    return {all.left(44), all.mid(44)};
}

int sampleAt(const QByteArray &data, int bits, qsizetype index)
{
    if (bits == 16)
        return qFromLittleEndian<qint16>(data.constData() + 2 * index);
    return quint8(data.at(index));
}

// Every name in the folder, hidden ones (temporaries) included.
QStringList entries(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// Plays frames through the mixer by hand (the test is the audio thread), in device-sized
// blocks, never faster than the writer takes them.
void feed(AudioMixer &mixer, const MixerRecorder &recorder, qint64 frames)
{
    std::vector<float> buffer(2 * AudioMixer::DeviceFrames);
    while (frames > 0) {
        const int n = int(std::min<qint64>(frames, AudioMixer::DeviceFrames));
        while (recorder.isRecording() && recorder.room() < std::size_t(n))
            std::this_thread::yield();
        mixer.render(buffer.data(), n);
        frames -= n;
    }
}

qint64 seconds(double s)
{
    return qint64(s * MixerRate);
}

const RecordingSource ProgramOutput{};
const RecordingFormat CdQuality{2, 44100, 16};

// A disk whose writes wait until the test opens it: a writer stuck on a slow disk.
class WaitingDisk final : public DiskOperations {
public:
    int writeAll(int fd, QByteArrayView bytes) override
    {
        m_open.acquire();
        m_open.release();
        return DiskOperations::writeAll(fd, bytes);
    }
    void open() { m_open.release(); }

private:
    std::binary_semaphore m_open{0};
};

} // namespace

class TestRecording : public QObject {
    Q_OBJECT

private slots:
    void ringKeepsOrderAcrossTheWrapAndNeverOverwrites();
    void convertsToEachFormat_data();
    void convertsToEachFormat();
    void rotatesSegmentsByRecordedSound_data();
    void rotatesSegmentsByRecordedSound();
    void pauseLeavesTheGapOut();
    void stopBeforeAnySoundWritesAnEmptyRest();
    void refusesWhatCannotBeWritten_data();
    void refusesWhatCannotBeWritten();
    void fullDiskStopsAndKeepsEarlierSegments_data();
    void fullDiskStopsAndKeepsEarlierSegments();
    void stopTellsAFailureNotYetTold();
    void slowDiskDropsAndCountsInsteadOfWaiting();
    void feedingNeitherLocksNorAllocates();
    void levelsAreTheLastSamplesHeard();
    void keepsTheDeviceRunningThroughSilence();
    void listsTheProgramOutputFirst();
    void recordsACaptureSource();
};

void TestRecording::ringKeepsOrderAcrossTheWrapAndNeverOverwrites()
{
    FrameRing ring(6); // rounded up to 8 frames
    QCOMPARE(ring.capacity(), std::size_t(8));
    std::vector<float> in(2 * 20);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = float(i);
    std::vector<float> out(2 * 20, -1.0f);

    QCOMPARE(ring.push(in.data(), 5), std::size_t(5));
    QCOMPARE(ring.pop(out.data(), 3), std::size_t(3));
    // Six more fit, not seven: the slots of the two unread frames stay theirs.
    QCOMPARE(ring.room(), std::size_t(6));
    QCOMPARE(ring.push(in.data() + 2 * 5, 7), std::size_t(6));
    QCOMPARE(ring.room(), std::size_t(0));
    QCOMPARE(ring.push(in.data(), 1), std::size_t(0));
    QCOMPARE(ring.pop(out.data() + 2 * 3, 20), std::size_t(8));
    QCOMPARE(ring.pop(out.data(), 1), std::size_t(0));
    // Frames 0..10 in order, across the wrap.
    for (size_t i = 0; i < 2 * 11; ++i)
        QCOMPARE(out[i], float(i));
}

void TestRecording::convertsToEachFormat_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("bits");
    // Left 0.5 and right -0.25: 16384 and -8192 in 16 bits, 192 and 96 in 8 bits; as
    // mono their mean 0.125: 4096 and 144.
    QTest::addColumn<QList<int>>("frameValues");
    for (int rate : {8000, 11025, 22050, 44100}) {
        QTest::addRow("%d Hz stereo 16", rate) << 2 << rate << 16 << QList<int>{16384, -8192};
        QTest::addRow("%d Hz stereo 8", rate) << 2 << rate << 8 << QList<int>{192, 96};
        QTest::addRow("%d Hz mono 16", rate) << 1 << rate << 16 << QList<int>{4096};
        QTest::addRow("%d Hz mono 8", rate) << 1 << rate << 8 << QList<int>{144};
    }
}

void TestRecording::convertsToEachFormat()
{
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(int, bits);
    QFETCH(QList<int>, frameValues);
    const RecordingFormat format{channels, rate, bits};

    AudioMixer mixer;
    mixer.addSource(std::make_shared<SteadySource>(0.5f, -0.25f));
    QTemporaryDir dir;
    MixerRecorder recorder(mixer);
    QString error;
    QVERIFY2(recorder.start(ProgramOutput, format, dir.path(), 600, &error), qPrintable(error));
    feed(mixer, recorder, seconds(1));
    QVERIFY2(recorder.stop(&error), qPrintable(error));

    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("0.wav")});
    const Wave wave = readWave(dir.filePath(QStringLiteral("0.wav")));
    const int blockAlign = channels * bits / 8;
    QCOMPARE(wave.data.size(), qsizetype(rate) * blockAlign); // one second, to the frame
    QCOMPARE(wave.header, expectedHeader(format, quint32(wave.data.size())));
    // The resampler needs a few milliseconds to settle at the start and the end; a
    // steady value then comes out as it went in (one step of rounding allowed).
    const int edge = rate == MixerRate ? 0 : rate / 50;
    const int tolerance = rate == MixerRate ? 0 : 1;
    for (int frame = edge; frame < rate - edge; ++frame) {
        for (int channel = 0; channel < channels; ++channel) {
            const int value = sampleAt(wave.data, bits, qsizetype(frame) * channels + channel);
            if (std::abs(value - frameValues[channel]) > tolerance)
                QFAIL(qPrintable(QStringLiteral("frame %1 channel %2: %3").arg(frame).arg(channel).arg(value)));
        }
    }
}

void TestRecording::rotatesSegmentsByRecordedSound_data()
{
    QTest::addColumn<RecordingFormat>("format");
    QTest::addColumn<double>("played");
    QTest::addColumn<QList<int>>("segments");
    QTest::addColumn<int>("restFrames"); // in the output's rate

    QTest::newRow("two and a half seconds") << CdQuality << 2.5 << QList<int>{1, 2} << 22050;
    QTest::newRow("exactly two seconds: an empty rest") << CdQuality << 2.0 << QList<int>{1, 2} << 0;
    QTest::newRow("less than one segment") << CdQuality << 0.4 << QList<int>{} << 17640;
    // Cut by the sound written, not by what the mixer played: 8000 bytes a segment.
    QTest::newRow("8000 Hz mono 8 bits") << RecordingFormat{1, 8000, 8} << 2.5 << QList<int>{1, 2} << 4000;
}

void TestRecording::rotatesSegmentsByRecordedSound()
{
    QFETCH(RecordingFormat, format);
    QFETCH(double, played);
    QFETCH(QList<int>, segments);
    QFETCH(int, restFrames);

    AudioMixer mixer;
    mixer.addSource(std::make_shared<RampSource>());
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("录音"));
    MixerRecorder recorder(mixer);
    QSignalSpy written(&recorder, &Recorder::segmentWritten);
    QString error;
    QVERIFY2(recorder.start(ProgramOutput, format, folder, 1, &error), qPrintable(error));
    feed(mixer, recorder, seconds(played));
    QVERIFY2(recorder.stop(&error), qPrintable(error));

    QList<int> announced;
    for (const auto &arguments : written)
        announced.append(arguments.at(0).toInt());
    QCOMPARE(announced, segments);
    QStringList expectedNames{QStringLiteral("0.wav")};
    for (int n : segments)
        expectedNames.append(QString::number(n) + QStringLiteral(".wav"));
    expectedNames.sort();
    QCOMPARE(entries(folder), expectedNames); // no temporary left behind

    const int blockAlign = format.channels * format.bitsPerSample / 8;
    QByteArray all;
    for (int n : segments) {
        const Wave segment = readWave(QDir(folder).filePath(QString::number(n) + QStringLiteral(".wav")));
        QCOMPARE(segment.data.size(), qsizetype(format.bytesPerSecond()));
        QCOMPARE(segment.header, expectedHeader(format, quint32(format.bytesPerSecond())));
        all += segment.data;
    }
    const Wave rest = readWave(QDir(folder).filePath(QStringLiteral("0.wav")));
    QCOMPARE(rest.data.size(), qsizetype(restFrames) * blockAlign);
    QCOMPARE(rest.header, expectedHeader(format, quint32(rest.data.size())));
    all += rest.data;
    if (format == CdQuality) // unconverted: every sample across the cuts, in order
        QCOMPARE(all, RampSource::pcm16(0, seconds(played)));
}

void TestRecording::pauseLeavesTheGapOut()
{
    AudioMixer mixer;
    mixer.addSource(std::make_shared<RampSource>());
    QTemporaryDir dir;
    MixerRecorder recorder(mixer);
    QString error;
    QVERIFY2(recorder.start(ProgramOutput, CdQuality, dir.path(), 600, &error), qPrintable(error));
    feed(mixer, recorder, seconds(0.5));
    recorder.pause();
    QVERIFY(recorder.isRecording()); // paused counts
    feed(mixer, recorder, seconds(0.3));
    recorder.resume();
    feed(mixer, recorder, seconds(0.2));
    QCOMPARE(recorder.recordedMs(), 700);
    QVERIFY2(recorder.stop(&error), qPrintable(error));
    QVERIFY(!recorder.isRecording());

    const Wave wave = readWave(dir.filePath(QStringLiteral("0.wav")));
    QCOMPARE(wave.data, RampSource::pcm16(0, seconds(0.5)) + RampSource::pcm16(seconds(0.8), seconds(1.0)));
}

void TestRecording::stopBeforeAnySoundWritesAnEmptyRest()
{
    AudioMixer mixer;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("录音"));
    MixerRecorder recorder(mixer);
    QString error;
    QVERIFY2(recorder.start(ProgramOutput, RecordingFormat{1, 22050, 16}, folder, 600, &error), qPrintable(error));
    QVERIFY(!recorder.start(ProgramOutput, CdQuality, folder, 600, &error)); // one at a time
    QVERIFY(!error.isEmpty());
    QVERIFY(recorder.isRecording());
    QVERIFY2(recorder.stop(&error), qPrintable(error));

    // "0.wav" is there after every stop, so what comes after (preview, saving) finds a
    // valid file: here one without samples.
    QCOMPARE(entries(folder), QStringList{QStringLiteral("0.wav")});
    const Wave wave = readWave(QDir(folder).filePath(QStringLiteral("0.wav")));
    QCOMPARE(wave.header, expectedHeader(1, 22050, 16, 0));
    QVERIFY(wave.data.isEmpty());
    QCOMPARE(recorder.recordedMs(), 0);
    // Stopping again does nothing.
    QVERIFY(recorder.stop(&error));
    QCOMPARE(entries(folder), QStringList{QStringLiteral("0.wav")});
}

void TestRecording::refusesWhatCannotBeWritten_data()
{
    QTest::addColumn<RecordingFormat>("format");
    QTest::addColumn<int>("segmentSeconds");
    QTest::newRow("three channels") << RecordingFormat{3, 22050, 16} << 600;
    QTest::newRow("48 kHz") << RecordingFormat{2, 48000, 16} << 600;
    QTest::newRow("24 bits") << RecordingFormat{2, 44100, 24} << 600;
    QTest::newRow("no segment length") << CdQuality << 0;
    // 176,400 bytes a second: past 24,347 s a segment's size no longer fits the header.
    QTest::newRow("a segment past 4 GiB") << CdQuality << 24348;
}

void TestRecording::refusesWhatCannotBeWritten()
{
    QFETCH(RecordingFormat, format);
    QFETCH(int, segmentSeconds);
    AudioMixer mixer;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("录音"));
    MixerRecorder recorder(mixer);
    QString error;
    QVERIFY(!recorder.start(ProgramOutput, format, folder, segmentSeconds, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!recorder.isRecording());
    QVERIFY(!QFileInfo::exists(folder));
}

void TestRecording::fullDiskStopsAndKeepsEarlierSegments_data()
{
    QTest::addColumn<bool>("realDisk");
    QTest::newRow("a disk that fills in the second segment") << false;
    QTest::newRow("a real file system filled up") << true;
}

void TestRecording::fullDiskStopsAndKeepsEarlierSegments()
{
    QFETCH(bool, realDisk);
    const RecordingFormat format{1, 8000, 8}; // 8000 bytes a segment
    const QByteArray firstSegmentHeader = expectedHeader(format, 8000);

    // The injected disk has room for the first segment (its header written twice) and
    // the second's first header, and fails in the second's samples.
    test::FailingDisk failingDisk(test::FailingDisk::Write, ENOSPC, 44 + 8000 + 44 + 44 + 100);
    DiskOperations realOperations;
    test::SmallTmpfs tmpfs;
    QTemporaryDir dir;
    if (realDisk && !tmpfs.isMounted())
        QSKIP(qPrintable(tmpfs.whyNot()));
    const QString folder = realDisk ? tmpfs.filePath(QStringLiteral("录音")) : dir.filePath(QStringLiteral("录音"));

    AudioMixer mixer;
    mixer.addSource(std::make_shared<SteadySource>(0.5f, 0.5f));
    MixerRecorder recorder(mixer, realDisk ? static_cast<DiskOperations &>(realOperations) : failingDisk);
    QSignalSpy written(&recorder, &Recorder::segmentWritten);
    QSignalSpy failed(&recorder, &Recorder::failed);
    QString error;
    QVERIFY2(recorder.start(ProgramOutput, format, folder, 1, &error), qPrintable(error));
    if (realDisk) {
        feed(mixer, recorder, seconds(1.2));
        QTRY_COMPARE(written.count(), 1);
        QVERIFY(tmpfs.fill());
        feed(mixer, recorder, seconds(1.3));
    } else {
        feed(mixer, recorder, seconds(2.5));
    }
    QTRY_COMPARE(failed.count(), 1);
    QVERIFY(!failed.at(0).at(0).toString().isEmpty());
    QVERIFY(!recorder.isRecording());

    // Nothing more is taken, and stopping has nothing left to write or to report.
    feed(mixer, recorder, seconds(0.5));
    QVERIFY(recorder.stop(&error));
    QCoreApplication::processEvents();
    QCOMPARE(failed.count(), 1);
    QCOMPARE(written.count(), 1);
    QCOMPARE(entries(folder), QStringList{QStringLiteral("1.wav")}); // no half segment, no temporary
    const Wave first = readWave(QDir(folder).filePath(QStringLiteral("1.wav")));
    QCOMPARE(first.header, firstSegmentHeader);
    QCOMPARE(first.data.size(), 8000);
}

void TestRecording::stopTellsAFailureNotYetTold()
{
    // The disk is full from the first byte; stop() comes before the event loop could
    // deliver failed(): the failure is told once, by stop().
    test::FailingDisk disk(test::FailingDisk::Write, ENOSPC, 0);
    QTemporaryDir dir;
    AudioMixer mixer;
    mixer.addSource(std::make_shared<SteadySource>(0.5f, 0.5f));
    MixerRecorder recorder(mixer, disk);
    QSignalSpy failed(&recorder, &Recorder::failed);
    QString error;
    QVERIFY2(recorder.start(ProgramOutput, CdQuality, dir.path(), 600, &error), qPrintable(error));
    feed(mixer, recorder, seconds(0.1));
    QVERIFY(!recorder.stop(&error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!recorder.isRecording());
    QCoreApplication::processEvents();
    QCOMPARE(failed.count(), 0);
    QCOMPARE(entries(dir.path()), QStringList{});

    // The next recording is not troubled by the last one's failure.
    disk.setFailing(test::FailingDisk::Nothing);
    QVERIFY2(recorder.start(ProgramOutput, CdQuality, dir.path(), 600, &error), qPrintable(error));
    feed(mixer, recorder, seconds(0.1));
    QCoreApplication::processEvents();
    QVERIFY2(recorder.stop(&error), qPrintable(error));
    QCOMPARE(failed.count(), 0);
    QCOMPARE(readWave(dir.filePath(QStringLiteral("0.wav"))).data.size(), qsizetype(4410) * 4);
}

void TestRecording::slowDiskDropsAndCountsInsteadOfWaiting()
{
    WaitingDisk disk;
    QTemporaryDir dir;
    constexpr std::size_t RingFrames = 4096;
    SegmentWriter writer(disk, RingFrames);
    QString error;
    QVERIFY2(writer.start(dir.path(), CdQuality, 600, &error), qPrintable(error));

    // One second, while the writer is stuck on its first write: every push returns.
    std::vector<float> block(2 * 1024, 0.25f);
    std::size_t taken = 0;
    const int blocks = 43;
    for (int i = 0; i < blocks; ++i)
        taken += writer.push(block.data(), 1024);
    const qint64 pushed = qint64(blocks) * 1024;
    // At most what the ring holds, and one piece the writer took out before it got stuck.
    QVERIFY(taken <= 2 * RingFrames);
    QCOMPARE(writer.droppedFrames(), pushed - qint64(taken));

    disk.open();
    QVERIFY2(writer.stop(&error), qPrintable(error));
    // What was taken is all written.
    QCOMPARE(readWave(dir.filePath(QStringLiteral("0.wav"))).data.size(), qsizetype(taken) * 4);
}

void TestRecording::feedingNeitherLocksNorAllocates()
{
    AudioMixer mixer; // not started: the test is the audio thread
    mixer.addSource(std::make_shared<RampSource>());
    QTemporaryDir dir;
    MixerRecorder recorder(mixer);
    QString error;
    QVERIFY2(recorder.start(ProgramOutput, RecordingFormat{1, 22050, 16}, dir.path(), 1, &error), qPrintable(error));
    std::vector<float> buffer(2 * AudioMixer::DeviceFrames);

    heapCallsOnAudioPath = 0;
    locksOnAudioPath = 0;
    // Three seconds: segments are completed and announced meanwhile, on other threads.
    for (int i = 0; i < 130; ++i) {
        while (recorder.room() < AudioMixer::DeviceFrames)
            std::this_thread::yield();
        onAudioPath = true;
        mixer.render(buffer.data(), AudioMixer::DeviceFrames);
        onAudioPath = false;
    }
    QCOMPARE(heapCallsOnAudioPath.load(), 0);
    QCOMPARE(locksOnAudioPath.load(), 0);
    QVERIFY2(recorder.stop(&error), qPrintable(error));
    QCOMPARE(recorder.droppedFrames(), 0);
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("2.wav"))));

    // The counters do count.
    std::mutex mutex;
    onAudioPath = true;
    mutex.lock();
    mutex.unlock();
    ::operator delete(::operator new(16));
    onAudioPath = false;
    QVERIFY(locksOnAudioPath.load() > 0);
    QVERIFY(heapCallsOnAudioPath.load() > 0);
}

void TestRecording::levelsAreTheLastSamplesHeard()
{
    AudioMixer mixer;
    mixer.addSource(std::make_shared<RampSource>());
    QTemporaryDir dir;
    MixerRecorder recorder(mixer);
    QString error;
    QVERIFY2(recorder.start(ProgramOutput, CdQuality, dir.path(), 600, &error), qPrintable(error));
    QCOMPARE(recorder.recentLevels(30), QList<int>{});

    feed(mixer, recorder, 3000);
    QList<int> expected;
    for (qint64 i = 2995; i < 3000; ++i)
        expected.append(RampSource::level(i));
    QCOMPARE(recorder.recentLevels(5), expected);
    QCOMPARE(recorder.recentLevels(5000).size(), 2048); // as far back as it keeps

    // Paused, nothing is heard.
    recorder.pause();
    feed(mixer, recorder, 100);
    QCOMPARE(recorder.recentLevels(5), expected);
    QVERIFY2(recorder.stop(&error), qPrintable(error));
}

void TestRecording::keepsTheDeviceRunningThroughSilence()
{
    AudioMixer mixer(std::chrono::hours(1));
    mixer.start(); // SDL's dummy driver: a device that plays in real time, on its own thread
    if (!mixer.isDeviceOpen())
        QSKIP(qPrintable(QStringLiteral("no sound device: ") + mixer.deviceError()));
    QVERIFY(!mixer.isDeviceRunning()); // nothing plays

    QTemporaryDir dir;
    MixerRecorder recorder(mixer);
    QString error;
    QVERIFY2(recorder.start(ProgramOutput, CdQuality, dir.path(), 600, &error), qPrintable(error));
    QVERIFY(mixer.isDeviceRunning());
    mixer.restWhenIdle(); // as after each sentence: the silence goes on being recorded
    QVERIFY(mixer.isDeviceRunning());
    QTRY_VERIFY(recorder.recordedMs() >= 100);

    recorder.pause();
    QVERIFY(!mixer.isDeviceRunning()); // nothing to record: it may rest
    recorder.resume();
    QVERIFY(mixer.isDeviceRunning());

    QVERIFY2(recorder.stop(&error), qPrintable(error));
    QVERIFY(!mixer.isDeviceRunning());
    const Wave wave = readWave(dir.filePath(QStringLiteral("0.wav")));
    QVERIFY(wave.data.size() >= 100 * 44100 * 4 / 1000);
    QCOMPARE(wave.header, expectedHeader(CdQuality, quint32(wave.data.size())));
    QCOMPARE(wave.data.count('\0'), wave.data.size()); // silence, recorded
}

void TestRecording::listsTheProgramOutputFirst()
{
    AudioMixer mixer;
    MixerRecorder recorder(mixer);
    const QList<RecordingSource> sources = recorder.sources();
    QVERIFY(!sources.isEmpty());
    QVERIFY(sources.first().isProgramOutput());
    QCOMPARE(sources.first().description, MixerRecorder::programOutputDescription());
    for (qsizetype i = 1; i < sources.size(); ++i) {
        QVERIFY(!sources.at(i).name.isEmpty());
        QCOMPARE(sources.at(i).description, sources.at(i).name);
    }

    // A source that is not there: nothing starts, nothing is written.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("录音"));
    QString error;
    QVERIFY(!recorder.start({QStringLiteral("no such source"), QStringLiteral("?")}, CdQuality, folder, 600, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!recorder.isRecording());
    QVERIFY(!QFileInfo::exists(folder));
}

void TestRecording::recordsACaptureSource()
{
    AudioMixer mixer;
    MixerRecorder recorder(mixer);
    const QList<RecordingSource> sources = recorder.sources();
    if (sources.size() < 2)
        QSKIP("no capture source");
    QTemporaryDir dir;
    QString error;
    const RecordingFormat format{1, 11025, 16};
    QVERIFY2(recorder.start(sources.at(1), format, dir.path(), 600, &error), qPrintable(error));
    QTRY_VERIFY(recorder.recordedMs() >= 100); // SDL's thread hears it in real time
    QVERIFY2(recorder.stop(&error), qPrintable(error));
    const Wave wave = readWave(dir.filePath(QStringLiteral("0.wav")));
    QVERIFY(wave.data.size() >= 11025 * 2 / 10);
    QCOMPARE(wave.header, expectedHeader(format, quint32(wave.data.size())));
}

QTEST_GUILESS_MAIN(TestRecording)
#include "tst_recording.moc"
