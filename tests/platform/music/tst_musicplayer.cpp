#include "fakes/AudioPathWatch.h"
#include "platform/audio/AudioMixer.h"
#include "platform/music/MixerMusicPlayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <dlfcn.h>
#include <functional>
#include <mutex>
#include <new>
#include <pthread.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <vector>

using namespace vellora;

namespace {

constexpr int Rate = AudioSource::SampleRate;
constexpr int Wav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int Flac16 = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
constexpr int OggVorbis = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
constexpr int Mp3 = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;

qint64 framesOf(qint64 ms)
{
    return (ms * Rate + 999) / 1000;
}

using SampleFunction = std::function<double(qint64 frame, int channel)>;

// Writes the file with libsndfile. whole: the values are 16-bit sample values, written as
// they are, so that they come back exactly.
bool writeSound(const QString &path, int format, int rate, int channels, qint64 frames, const SampleFunction &sample,
                bool whole = false)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file) {
        qWarning("cannot write %s: %s", qPrintable(path), sf_strerror(nullptr));
        return false;
    }
    if (whole)
        sf_command(file, SFC_SET_NORM_DOUBLE, nullptr, SF_FALSE);
    std::vector<double> buffer;
    bool written = true;
    for (qint64 at = 0; at < frames && written; at += 4096) {
        const qint64 count = std::min<qint64>(4096, frames - at);
        buffer.resize(size_t(count * channels));
        for (qint64 i = 0; i < count; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[size_t(i * channels + c)] = sample(at + i, c);
        written = sf_writef_double(file, buffer.data(), count) == count;
    }
    return sf_close(file) == 0 && written;
}

// A ramp that names each frame: frame k holds 1000 + k % 30000 on the left (never
// silent) and its negative on the right (mono: the left alone).
double rampSample(qint64 frame, int channel)
{
    const double value = 1000 + double(frame % 30000);
    return channel == 1 ? -value : value;
}

bool writeRamp(const QString &path, int format, int channels, qint64 frames)
{
    return writeSound(path, format, Rate, channels, frames, rampSample, true);
}

// The frame of the ramp a decoded left sample belongs to (modulo 30000).
int rampFrame(float left)
{
    return int(std::lround(double(left) * 32768.0)) - 1000;
}

// Where the mixed ramp departs from frames first.. first + count, then silence; empty
// when it does not.
QString rampMismatch(const std::vector<float> &out, qint64 first, qint64 count)
{
    const qint64 frames = qint64(out.size()) / 2;
    if (frames < count)
        return QStringLiteral("only %1 frames pulled").arg(frames);
    for (qint64 i = 0; i < frames; ++i) {
        const float l = out[size_t(2 * i)];
        const float r = out[size_t(2 * i + 1)];
        if (i < count) {
            const int expected = int((first + i) % 30000);
            if (rampFrame(l) != expected || r != -l)
                return QStringLiteral("frame %1 of the sound holds ramp frame %2 (right %3), not %4")
                    .arg(i).arg(rampFrame(l)).arg(double(r)).arg(expected);
        } else if (l != 0.0f || r != 0.0f) {
            return QStringLiteral("sound after the end, at frame %1 of %2 (ramp frame %3)").arg(i).arg(count).arg(rampFrame(l));
        }
    }
    return {};
}

bool silent(const std::vector<float> &out)
{
    return std::all_of(out.begin(), out.end(), [](float f) { return f == 0.0f; });
}

// A player on a mixer that the test pulls itself, as the device would.
struct Rig {
    explicit Rig(MixerMusicPlayer::Decoding decoding = MixerMusicPlayer::Decoding::ByHand) : player(mixer, decoding) {}

    // Renders frames in buffers of chunk; decodes ahead before each, as the decoding
    // thread would have, unless dry.
    std::vector<float> pull(qint64 frames, int chunk = AudioMixer::DeviceFrames, bool decode = true)
    {
        std::vector<float> out(size_t(frames) * 2, 0.0f);
        for (qint64 at = 0; at < frames; at += chunk) {
            const int count = int(std::min<qint64>(chunk, frames - at));
            if (decode)
                player.decodeAhead();
            mixer.render(out.data() + 2 * at, count);
            QCoreApplication::processEvents();
        }
        return out;
    }

    // Renders until the end is told, and a buffer beyond it.
    std::vector<float> pullToEnd(int chunk, qint64 limit)
    {
        std::vector<float> out;
        while (ended.isEmpty() && qint64(out.size()) / 2 < limit) {
            const std::vector<float> more = pull(chunk, chunk);
            out.insert(out.end(), more.begin(), more.end());
        }
        const std::vector<float> beyond = pull(chunk, chunk);
        out.insert(out.end(), beyond.begin(), beyond.end());
        return out;
    }

    AudioMixer mixer;
    MixerMusicPlayer player;
    QSignalSpy ended{&player, &MusicPlayer::reachedEnd};
};

} // namespace

class TestMusicPlayer : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_ramp; // 3 s, 44.1 kHz stereo WAV

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_ramp = path(QStringLiteral("ramp.wav"));
        QVERIFY(writeRamp(m_ramp, Wav16, 2, 3 * Rate));
    }

    void formats_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<double>("period");      // of the sawtooth the file holds, in seconds
        QTest::addColumn<double>("toleranceMs"); // of where the sound is heard and of the length

        // A short sawtooth tells the moment to a frame or so; a lossy coding needs a long one.
        QTest::newRow("WAV 44.1 kHz stereo") << Wav16 << 44100 << 2 << 0.1 << 0.03;
        QTest::newRow("WAV 44.1 kHz mono") << Wav16 << 44100 << 1 << 0.1 << 0.03;
        QTest::newRow("WAV 22,050 Hz mono") << Wav16 << 22050 << 1 << 0.1 << 0.1;
        QTest::newRow("FLAC 48 kHz stereo") << Flac16 << 48000 << 2 << 0.1 << 0.1;
        QTest::newRow("WAV 44.1 kHz four channels") << Wav16 << 44100 << 4 << 0.1 << 0.03;
        QTest::newRow("Ogg Vorbis 44.1 kHz stereo") << OggVorbis << 44100 << 2 << 2.0 << 5.0;
        QTest::newRow("MP3 44.1 kHz stereo") << Mp3 << 44100 << 2 << 2.0 << 5.0;
    }

    // Opens, knows its length, seeks to where it is asked and plays to the file's end,
    // with mono on both sides and the front pair of more channels.
    void formats()
    {
        QFETCH(int, format);
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(double, period);
        QFETCH(double, toleranceMs);
        constexpr double Amplitude = 0.8;
        const QString file = path(QStringLiteral("sawtooth-%1").arg(QTest::currentDataTag()));
        const auto sawtooth = [&](qint64 frame, int channel) {
            const double t = double(frame) / rate;
            const double value = Amplitude * (t / period - std::floor(t / period) - 0.5);
            return channel == 0 ? value : channel == 1 ? -value : 0.9;
        };
        QVERIFY(writeSound(file, format, rate, channels, 3 * rate, sawtooth));

        Rig rig;
        QVERIFY2(rig.player.open(file), qPrintable(rig.player.errorString()));
        QCOMPARE(rig.player.state(), MusicPlayer::State::Stopped);
        QCOMPARE(rig.player.positionMs(), 0);
        QVERIFY2(std::abs(rig.player.lengthMs() - 3000) <= toleranceMs,
                 qPrintable(QString::number(rig.player.lengthMs())));
        QCOMPARE(rig.player.end(), rig.player.lengthMs());

        constexpr qint64 SeekMs = 1250;
        rig.player.playFrom(SeekMs);
        QCOMPARE(rig.player.state(), MusicPlayer::State::Playing);
        const std::vector<float> out = rig.pullToEnd(AudioMixer::DeviceFrames, 4 * Rate);

        // Where the first frames lie on the sawtooth: the moment heard, to within the tolerance.
        double offsetSum = 0;
        constexpr int Probe = 64;
        for (int i = 0; i < Probe; ++i) {
            const double phase = double(out[size_t(2 * i)]) / Amplitude + 0.5;
            const double expected = SeekMs / 1000.0 + double(i) / Rate;
            const double cycles = std::round(expected / period - phase);
            offsetSum += (cycles + phase) * period - expected;
        }
        const double offsetMs = offsetSum / Probe * 1000;
        QVERIFY2(std::abs(offsetMs) <= toleranceMs, qPrintable(QStringLiteral("heard %1 ms off").arg(offsetMs)));
        for (int i = 0; i < Probe; ++i) {
            const float l = out[size_t(2 * i)], r = out[size_t(2 * i + 1)];
            QVERIFY2(channels == 1 ? r == l : std::abs(r + l) < 0.05f,
                     qPrintable(QStringLiteral("frame %1: left %2 right %3").arg(i).arg(double(l)).arg(double(r))));
        }

        QCOMPARE(rig.ended.count(), 1);
        QCOMPARE(rig.player.state(), MusicPlayer::State::Stopped);
        QCOMPARE(rig.player.positionMs(), rig.player.end());
        qint64 heard = qint64(out.size()) / 2;
        while (heard > 0 && out[size_t(2 * heard - 2)] == 0.0f && out[size_t(2 * heard - 1)] == 0.0f)
            --heard;
        const double heardMs = double(heard) * 1000 / Rate;
        QVERIFY2(std::abs(heardMs - double(rig.player.lengthMs() - SeekMs)) <= toleranceMs + 0.05,
                 qPrintable(QStringLiteral("heard %1 ms").arg(heardMs)));
    }

    void startAndEndAreExactFrames_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<qint64>("startMs");
        QTest::addColumn<qint64>("endMs"); // -1: the file's end
        QTest::addColumn<int>("chunk");    // frames the device asks for at a time

        QTest::newRow("WAV from the start") << Wav16 << qint64(0) << qint64(1000) << 1024;
        QTest::newRow("WAV, buffers across blocks") << Wav16 << qint64(1234) << qint64(2345) << 777;
        QTest::newRow("WAV to the file's end") << Wav16 << qint64(500) << qint64(-1) << 4096;
        QTest::newRow("WAV, one millisecond") << Wav16 << qint64(1000) << qint64(1001) << 1;
        QTest::newRow("FLAC, buffers across blocks") << Flac16 << qint64(1234) << qint64(2345) << 777;
    }

    // The first frame heard is the start's, exactly end - start frames are heard without
    // a gap, then the end is told once and the player rests there.
    void startAndEndAreExactFrames()
    {
        QFETCH(int, format);
        QFETCH(qint64, startMs);
        QFETCH(qint64, endMs);
        QFETCH(int, chunk);
        QString file = m_ramp;
        if (format != Wav16) {
            file = path(QStringLiteral("ramp-%1").arg(format));
            QVERIFY(writeRamp(file, format, 2, 3 * Rate));
        }

        Rig rig;
        QVERIFY(rig.player.open(file));
        QCOMPARE(rig.player.lengthMs(), 3000);
        if (endMs >= 0)
            rig.player.setEnd(endMs);
        const qint64 startFrame = framesOf(startMs);
        const qint64 endFrame = endMs >= 0 ? framesOf(endMs) : 3 * Rate;
        rig.player.playFrom(startMs);
        QCOMPARE(rig.player.positionMs(), startMs);

        const std::vector<float> out = rig.pullToEnd(chunk, 4 * Rate);
        const QString mismatch = rampMismatch(out, startFrame, endFrame - startFrame);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        QCOMPARE(rig.ended.count(), 1);
        QCOMPARE(rig.player.state(), MusicPlayer::State::Stopped);
        QCOMPARE(rig.player.positionMs(), endMs >= 0 ? endMs : 3000);

        // From where it rests, at the end, it ends again at once, never inside the call.
        rig.player.playFrom(-1);
        QCOMPARE(rig.ended.count(), 1);
        QCOMPARE(rig.player.state(), MusicPlayer::State::Stopped);
        QVERIFY(silent(rig.pull(chunk, chunk)));
        QTRY_COMPARE(rig.ended.count(), 2);
    }

    void playFromAtOrPastTheEnd_data()
    {
        QTest::addColumn<qint64>("endMs"); // -1: none set
        QTest::addColumn<qint64>("fromMs");
        QTest::addColumn<qint64>("restsAtMs");

        QTest::newRow("at the end") << qint64(1000) << qint64(1000) << qint64(1000);
        QTest::newRow("past the end") << qint64(1000) << qint64(2500) << qint64(1000);
        QTest::newRow("end at zero") << qint64(0) << qint64(0) << qint64(0);
        QTest::newRow("past the file") << qint64(-1) << qint64(3100) << qint64(3000);
        QTest::newRow("end past the file") << qint64(9000) << qint64(3000) << qint64(3000);
    }

    // Nothing is heard; the player stops at the end and tells it afterwards.
    void playFromAtOrPastTheEnd()
    {
        QFETCH(qint64, endMs);
        QFETCH(qint64, fromMs);
        QFETCH(qint64, restsAtMs);
        Rig rig;
        QVERIFY(rig.player.open(m_ramp));
        if (endMs >= 0)
            rig.player.setEnd(endMs);
        QCOMPARE(rig.player.end(), restsAtMs);
        rig.player.playFrom(fromMs);
        QCOMPARE(rig.ended.count(), 0);
        QCOMPARE(rig.player.state(), MusicPlayer::State::Stopped);
        QCOMPARE(rig.player.positionMs(), restsAtMs);
        QVERIFY(silent(rig.pull(4096)));
        QTRY_COMPARE(rig.ended.count(), 1);
        QCOMPARE(rig.player.positionMs(), restsAtMs);
    }

    void pauseKeepsThePlace_data()
    {
        QTest::addColumn<QString>("resume");
        QTest::newRow("toggle") << QStringLiteral("toggle");
        QTest::newRow("play from the current position") << QStringLiteral("current");
        QTest::newRow("play from the position read") << QStringLiteral("position");
    }

    // Paused, nothing is heard and the position holds; resumed, the next frame follows.
    void pauseKeepsThePlace()
    {
        QFETCH(QString, resume);
        Rig rig;
        QVERIFY(rig.player.open(m_ramp));
        rig.player.playFrom(0);
        const std::vector<float> before = rig.pull(3000, 1000);
        QVERIFY2(rampMismatch(before, 0, 3000).isEmpty(), qPrintable(rampMismatch(before, 0, 3000)));
        rig.player.togglePause();
        QCOMPARE(rig.player.state(), MusicPlayer::State::Paused);
        const qint64 position = rig.player.positionMs();
        QCOMPARE(position, 3000 * 1000 / Rate);
        QVERIFY(silent(rig.pull(4096)));
        QCOMPARE(rig.player.positionMs(), position);

        if (resume == u"toggle")
            rig.player.togglePause();
        else if (resume == u"current")
            rig.player.playFrom(-1);
        else
            rig.player.playFrom(rig.player.positionMs());
        QCOMPARE(rig.player.state(), MusicPlayer::State::Playing);
        const std::vector<float> after = rig.pull(2000, 1000);
        QVERIFY2(rampMismatch(after, 3000, 2000).isEmpty(), qPrintable(rampMismatch(after, 3000, 2000)));
    }

    // A seek far into a long file reads from there, not everything before it, and what
    // was queued from the old place is never heard.
    void seekGoesStraightThere()
    {
        const QString file = path(QStringLiteral("long.wav"));
        constexpr qint64 Seconds = 60;
        QVERIFY(writeRamp(file, Wav16, 1, Seconds * Rate));
        Rig rig;
        QVERIFY(rig.player.open(file));
        QCOMPARE(rig.player.lengthMs(), Seconds * 1000);
        rig.player.playFrom(0);
        rig.pull(1000);
        rig.player.playFrom(50000);
        QCOMPARE(rig.player.positionMs(), 50000);
        const std::vector<float> out = rig.pull(2048);
        QVERIFY2(rig.player.fileFramesDecoded() < 3 * Rate, qPrintable(QString::number(rig.player.fileFramesDecoded())));
        const qint64 target = framesOf(50000);
        for (int i = 0; i < 2048; ++i) {
            QCOMPARE(rampFrame(out[size_t(2 * i)]), int((target + i) % 30000));
            QCOMPARE(out[size_t(2 * i + 1)], out[size_t(2 * i)]);
        }
        QCOMPARE(rig.player.positionMs(), (target + 2048) * 1000 / Rate);
    }

    // Until the decoding side has caught up, silence is mixed and the position waits.
    void dryRingIsSilentAndHoldsThePosition()
    {
        Rig rig;
        QVERIFY(rig.player.open(m_ramp));
        rig.player.playFrom(2000);
        QVERIFY(silent(rig.pull(4096, 1024, false)));
        QCOMPARE(rig.player.positionMs(), 2000);
        QCOMPARE(rig.player.state(), MusicPlayer::State::Playing);
        const std::vector<float> out = rig.pull(1500);
        QVERIFY2(rampMismatch(out, framesOf(2000), 1500).isEmpty(), qPrintable(rampMismatch(out, framesOf(2000), 1500)));
    }

    void channelVolumes_data()
    {
        QTest::addColumn<QList<QPoint>>("volumes"); // set one after the other, left and right
        QTest::addColumn<bool>("reopen");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");

        QTest::newRow("as opened") << QList<QPoint>{} << false << 100 << 100;
        QTest::newRow("both halved") << QList<QPoint>{{50, 50}} << false << 50 << 50;
        QTest::newRow("left silent") << QList<QPoint>{{0, 100}} << false << 0 << 100;
        QTest::newRow("below the range keeps the left")
            << QList<QPoint>{{40, 60}, {-1, 20}} << false << 40 << 20;
        QTest::newRow("above the range keeps the right")
            << QList<QPoint>{{40, 60}, {70, 101}} << false << 70 << 60;
        QTest::newRow("a new file plays at full volume") << QList<QPoint>{{10, 30}} << true << 100 << 100;
    }

    // Each channel gets its own volume (linear: volume / 100 of the amplitude).
    void channelVolumes()
    {
        QFETCH(QList<QPoint>, volumes);
        QFETCH(bool, reopen);
        QFETCH(int, left);
        QFETCH(int, right);
        Rig rig;
        QVERIFY(rig.player.open(m_ramp));
        for (const QPoint &v : volumes)
            rig.player.setVolume(v.x(), v.y());
        if (reopen)
            QVERIFY(rig.player.open(m_ramp));
        rig.player.playFrom(0);
        const std::vector<float> out = rig.pull(2000);
        for (int i = 0; i < 2000; ++i) {
            const float sample = float(1000 + i) / 32768.0f;
            QCOMPARE(out[size_t(2 * i)], sample * (float(left) / 100.0f));
            QCOMPARE(out[size_t(2 * i + 1)], -sample * (float(right) / 100.0f));
        }
    }

    void unreadableFilesLeaveThePlayerEmpty_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << QStringLiteral("missing");
        QTest::newRow("text named .mp3") << QStringLiteral("text");
        QTest::newRow("empty file") << QStringLiteral("empty");
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("named pipe") << QStringLiteral("fifo");
        QTest::newRow("no name") << QStringLiteral("none");
    }

    // What cannot be decoded is not opened, and whatever was open is closed all the same.
    // A named pipe is refused without waiting for a writer.
    void unreadableFilesLeaveThePlayerEmpty()
    {
        QFETCH(QString, kind);
        QString file = path(QStringLiteral("bad-%1.mp3").arg(kind));
        if (kind == u"text") {
            QFile text(file);
            QVERIFY(text.open(QIODevice::WriteOnly));
            QVERIFY(text.write(QByteArray(5000, 'x')) == 5000);
        } else if (kind == u"empty") {
            QFile empty(file);
            QVERIFY(empty.open(QIODevice::WriteOnly));
        } else if (kind == u"folder") {
            QVERIFY(QDir().mkpath(file));
        } else if (kind == u"fifo") {
            QCOMPARE(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        } else if (kind == u"none") {
            file.clear();
        }

        Rig rig;
        QVERIFY(rig.player.open(m_ramp));
        rig.player.playFrom(0);
        rig.pull(1024);
        QVERIFY(!rig.player.open(file));
        QVERIFY(!rig.player.errorString().isEmpty());
        QCOMPARE(rig.player.state(), MusicPlayer::State::Empty);
        QCOMPARE(rig.player.positionMs(), -1);
        QCOMPARE(rig.player.lengthMs(), 0);
        rig.player.playFrom(0);
        QCOMPARE(rig.player.state(), MusicPlayer::State::Empty);
        QVERIFY(silent(rig.pull(4096)));
        QCoreApplication::processEvents();
        QCOMPARE(rig.ended.count(), 0);
    }

    // Closed, the player is empty and an end the audio thread had reached is not told.
    void closeEmptiesAndForgetsAnEndUnderway()
    {
        Rig rig;
        QVERIFY(rig.player.open(m_ramp));
        rig.player.setEnd(50);
        rig.player.playFrom(0);
        rig.player.decodeAhead();
        std::vector<float> out(4096 * 2);
        rig.mixer.render(out.data(), 4096); // reaches the end; nobody has looked yet
        QCOMPARE(rampMismatch(out, 0, framesOf(50)), QString());
        rig.player.close();
        QCoreApplication::processEvents();
        QCOMPARE(rig.ended.count(), 0);
        QCOMPARE(rig.player.state(), MusicPlayer::State::Empty);
        QCOMPARE(rig.player.positionMs(), -1);
        rig.player.playFrom(0);
        QVERIFY(silent(rig.pull(2048)));

        // Open again: it plays from a clean start.
        QVERIFY(rig.player.open(m_ramp));
        rig.player.playFrom(100);
        const std::vector<float> again = rig.pull(1000);
        QVERIFY2(rampMismatch(again, framesOf(100), 1000).isEmpty(), qPrintable(rampMismatch(again, framesOf(100), 1000)));
    }

    // The decoding thread keeps the mixer fed by itself; the range is heard whole.
    void decodingThreadFeedsTheMixer()
    {
        Rig rig(MixerMusicPlayer::Decoding::OwnThread);
        QVERIFY(rig.player.open(m_ramp));
        rig.player.setEnd(400);
        rig.player.playFrom(100);
        std::vector<float> heard;
        std::vector<float> buffer(AudioMixer::DeviceFrames * 2);
        const auto render = [&] {
            rig.mixer.render(buffer.data(), AudioMixer::DeviceFrames);
            for (int i = 0; i < AudioMixer::DeviceFrames; ++i)
                if (buffer[size_t(2 * i)] != 0.0f) // the ramp is never silent: a dry buffer is
                    heard.insert(heard.end(), {buffer[size_t(2 * i)], buffer[size_t(2 * i + 1)]});
            return rig.ended.count();
        };
        QTRY_COMPARE_WITH_TIMEOUT(render(), 1, 20000);
        QVERIFY2(rampMismatch(heard, framesOf(100), framesOf(400) - framesOf(100)).isEmpty(),
                 qPrintable(rampMismatch(heard, framesOf(100), framesOf(400) - framesOf(100))));
        QCOMPARE(rig.player.positionMs(), 400);
    }

    // The audio thread's part neither allocates nor waits on a lock: not while playing,
    // not when dropping what a seek left behind, not at the end.
    void mixingNeitherAllocatesNorLocks()
    {
        Rig rig;
        QVERIFY(rig.player.open(m_ramp));
        rig.player.setVolume(70, 40);
        rig.player.setEnd(2000);
        rig.player.playFrom(0);
        std::vector<float> buffer(AudioMixer::DeviceFrames * 2);
        const auto renderOnAudioPath = [&] {
            rig.player.decodeAhead();
            heapCallsOnAudioPath = 0;
            locksOnAudioPath = 0;
            onAudioPath = true;
            rig.mixer.render(buffer.data(), AudioMixer::DeviceFrames);
            onAudioPath = false;
            return heapCallsOnAudioPath.load() + locksOnAudioPath.load();
        };
        for (int i = 0; i < 10; ++i)
            QCOMPARE(renderOnAudioPath(), 0);
        rig.player.playFrom(1900); // leaves blocks to drop; the end comes within the next buffers
        for (int i = 0; i < 10; ++i)
            QCOMPARE(renderOnAudioPath(), 0);
        QTRY_COMPARE(rig.ended.count(), 1);

        // The counting itself works.
        std::mutex mutex;
        onAudioPath = true;
        { std::lock_guard lock(mutex); }
        ::operator delete(::operator new(16));
        onAudioPath = false;
        QVERIFY(locksOnAudioPath.load() > 0);
        QVERIFY(heapCallsOnAudioPath.load() > 0);
    }
};

QTEST_GUILESS_MAIN(TestMusicPlayer)
#include "tst_musicplayer.moc"
