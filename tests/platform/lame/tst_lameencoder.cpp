/*
 * Tests LameEncoder against a shell script written as lame into a temporary data directory, which
 * records its arguments and then writes, fails or sleeps, and against the real lame program for
 * audio checks. File encoding is expected to write to the partial path and leave either the
 * finished MP3 or, on failure, stop or a missing program, nothing, with any older MP3 kept.
 * Streaming tests push PCM through the PcmSink from startStream, from threads without an event
 * loop, and check finish, abort, dropping the sink and an encoder that exits early. Real-lame
 * results are decoded with WaveFile and compared by length.
 */
#include "core/soundfile/EncoderOptions.h"
#include "platform/lame/LameEncoder.h"

#include "WaveFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <csignal>
#include <thread>
#include <vector>

using namespace vellora;
using vellora::test::WaveFile;

namespace {

// A stand-in encoder in the data directory: it writes its arguments, one a line, to
// argv.txt beside itself, then does what `body` says with the last argument ($out).
QString writeFakeLame(const QString &dataDir, const QString &body)
{
    // Named exactly lame in the data directory, the name programFor looks for there.
    const QString path = QDir(dataDir).filePath(QStringLiteral("lame"));
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    // here is the script's own directory, so argv.txt lands beside it; each argument goes on its
    // own line, and the empty for loop leaves out set to the last argument, the output path.
    script.write("#!/bin/sh\n"
                 "here=$(dirname \"$0\")\n"
                 "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$here/argv.txt\"\n"
                 "for out; do :; done\n");
    script.write(body.toUtf8());
    script.write("\n");
    script.close();
    // programFor only picks an executable copy, as the plain file in the first test shows.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    return path;
}

// A missing argv.txt and a run with no arguments both give an empty list, since empty lines are
// skipped.
QStringList recordedArguments(const QString &dataDir)
{
    QFile file(QDir(dataDir).filePath(QStringLiteral("argv.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// A 440 Hz tone at amplitude 8000; the count is truncated, so 1.5 s at 22050 Hz is 33075 samples.
std::vector<qint16> sine(int sampleRate, double seconds)
{
    std::vector<qint16> samples(std::size_t(sampleRate * seconds));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = qint16(8000 * std::sin(2 * M_PI * 440 * double(i) / sampleRate));
    return samples;
}

// Writes the 44-byte PCM header: format 1, one channel, byte rate rate * 2, block align 2, 16
// bits. For 33075 samples dataBytes is 66150 and the RIFF size 66186.
bool writeWave(const QString &path, const std::vector<qint16> &samples, int sampleRate)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); };
    const auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char *>(&v), 2); };
    const quint32 dataBytes = quint32(samples.size() * 2);
    QByteArray header = "RIFF" + le32(36 + dataBytes) + "WAVEfmt " + le32(16) + le16(1) + le16(1)
                        + le32(quint32(sampleRate)) + le32(quint32(sampleRate * 2)) + le16(2) + le16(16) + "data"
                        + le32(dataBytes);
    file.write(header);
    file.write(reinterpret_cast<const char *>(samples.data()), qint64(dataBytes));
    return true;
}

bool processAlive(qint64 pid)
{
    // Signal 0 sends nothing; kill only reports whether the process exists and can be signalled.
    return ::kill(pid_t(pid), 0) == 0;
}

} // namespace

class TestLameEncoder : public QObject {
    Q_OBJECT
private slots:
    void programIsTheDataDirectoryCopyWhenExecutable();
    void argumentsReachTheEncoderOneByOne_data();
    void argumentsReachTheEncoderOneByOne();
    void failuresAreReportedAndLeaveNoMp3_data();
    void failuresAreReportedAndLeaveNoMp3();
    void stopKillsASlowEncoder();
    void missingProgramIsReported();
    void realEncoderMakesAnMp3OfTheWave();
    void streamFromAnotherThreadDecodesToTheSameLength();
    void streamArgumentsAndFailure();
    void abortedStreamLeavesNothing();
};

void TestLameEncoder::programIsTheDataDirectoryCopyWhenExecutable()
{
    QTemporaryDir data;
    // With no lame in the directory, a non-executable file or a directory named lame, programFor
    // gives the bare name; an executable file gives its absolute path.
    QCOMPARE(LameEncoder::programFor(data.path()), QStringLiteral("lame"));
    QFile plain(data.filePath(QStringLiteral("lame")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    plain.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(LameEncoder::programFor(data.path()), QStringLiteral("lame"));
    const QString own = writeFakeLame(data.path(), QStringLiteral("exit 0"));
    QCOMPARE(LameEncoder::programFor(data.path()), QFileInfo(own).absoluteFilePath());
    // sub/lame is a directory, so it is not taken as the program.
    QVERIFY(QDir(data.filePath(QStringLiteral("sub"))).mkpath(QStringLiteral("lame")));
    QCOMPARE(LameEncoder::programFor(data.filePath(QStringLiteral("sub"))), QStringLiteral("lame"));
}

void TestLameEncoder::argumentsReachTheEncoderOneByOne_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QStringList>("expected");
    // Options are split on whitespace into separate arguments.
    QTest::newRow("preset") << QStringLiteral("-b 128 --resample 16")
                            << QStringList{QStringLiteral("-b"), QStringLiteral("128"), QStringLiteral("--resample"),
                                           QStringLiteral("16")};
    QTest::newRow("custom") << QStringLiteral("-V 2") << QStringList{QStringLiteral("-V"), QStringLiteral("2")};
    // Empty options add no argument.
    QTest::newRow("none") << QString() << QStringList{};
    // %1 is the data directory: a shell would create the files named there.
    QTest::newRow("shell syntax") << QStringLiteral("-b 128; touch %1/pwned1 && touch \"%1/pwned2\" $(touch %1/pwned3)")
                                  << QStringList{QStringLiteral("-b"),        QStringLiteral("128;"),
                                                 QStringLiteral("touch"),     QStringLiteral("%1/pwned1"),
                                                 QStringLiteral("&&"),        QStringLiteral("touch"),
                                                 QStringLiteral("%1/pwned2"), QStringLiteral("$(touch"),
                                                 QStringLiteral("%1/pwned3)")};
}

void TestLameEncoder::argumentsReachTheEncoderOneByOne()
{
    QFETCH(QString, options);
    QFETCH(QStringList, expected);
    QTemporaryDir data;
    // The same temporary path goes into options and expected, so the row's placeholders compare
    // equal.
    options.replace(QStringLiteral("%1"), data.path());
    for (QString &argument : expected)
        argument.replace(QStringLiteral("%1"), data.path());
    // A name with CJK characters and a space must reach the program as one unchanged argument.
    const QString wav = data.filePath(QStringLiteral("名字 1.wav"));
    const QString mp3 = mp3PathFor(wav);
    writeFakeLame(data.path(), QStringLiteral("printf 'ID3-mp3' > \"$out\""));

    LameEncoder encoder(LameEncoder::programFor(data.path()), options);
    QString error;
    QVERIFY2(encoder.encodeFile(wav, mp3, {}, &error), qPrintable(error));
    // Order: the options, then the input WAV, then the partial path of the MP3; the script writes
    // there and the encoder leaves the content under the final name.
    QCOMPARE(recordedArguments(data.path()), (expected + QStringList{wav, LameEncoder::partialPathFor(mp3)}));
    QFile made(mp3);
    QVERIFY(made.open(QIODevice::ReadOnly));
    QCOMPARE(made.readAll(), QByteArray("ID3-mp3"));
    QVERIFY(!QFile::exists(LameEncoder::partialPathFor(mp3)));
    // Shell words such as ;, && and $( arrived as literal arguments, so none of these files may
    // exist.
    for (const char *name : {"pwned1", "pwned2", "pwned3"})
        QVERIFY(!QFile::exists(data.filePath(QLatin1String(name))));
}

void TestLameEncoder::failuresAreReportedAndLeaveNoMp3_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("message");
    // Rows: partial output then exit 1, exit 0 without output, an empty output file, and the
    // script killing itself with SIGKILL; each expects its own message text.
    QTest::newRow("exit code") << QStringLiteral("printf 'half' > \"$out\"; exit 1") << QStringLiteral("退出码 1");
    QTest::newRow("nothing written") << QStringLiteral("exit 0") << QStringLiteral("没有写出");
    QTest::newRow("empty file") << QStringLiteral(": > \"$out\"") << QStringLiteral("没有写出");
    QTest::newRow("killed") << QStringLiteral("printf 'half' > \"$out\"; kill -9 $$") << QStringLiteral("异常结束");
}

void TestLameEncoder::failuresAreReportedAndLeaveNoMp3()
{
    QFETCH(QString, body);
    QFETCH(QString, message);
    QTemporaryDir data;
    const QString mp3 = data.filePath(QStringLiteral("out.mp3"));
    writeFakeLame(data.path(), body);
    LameEncoder encoder(LameEncoder::programFor(data.path()), QStringLiteral("-b 16"));
    QString error;
    // in.wav is never created; the scripts ignore their input.
    QVERIFY(!encoder.encodeFile(data.filePath(QStringLiteral("in.wav")), mp3, {}, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
    QVERIFY(!QFile::exists(mp3));
    QVERIFY(!QFile::exists(LameEncoder::partialPathFor(mp3)));

    // An older MP3 of that name is kept when the new one fails.
    QFile older(mp3);
    QVERIFY(older.open(QIODevice::WriteOnly));
    older.write("older");
    older.close();
    // A null error pointer is accepted.
    QVERIFY(!encoder.encodeFile(data.filePath(QStringLiteral("in.wav")), mp3, {}, nullptr));
    QVERIFY(older.open(QIODevice::ReadOnly));
    QCOMPARE(older.readAll(), QByteArray("older"));
}

void TestLameEncoder::stopKillsASlowEncoder()
{
    QTemporaryDir data;
    const QString mp3 = data.filePath(QStringLiteral("out.mp3"));
    const QString pidFile = data.filePath(QStringLiteral("pid"));
    // exec makes sleep keep the shell's pid, so the recorded pid is the process that must be
    // killed.
    writeFakeLame(data.path(), QStringLiteral("printf 'part' > \"$out\"; echo $$ > \"$here/pid\"; exec sleep 60"));
    LameEncoder encoder(LameEncoder::programFor(data.path()), QString());
    std::stop_source stop;
    bool ok = true;
    QString error;
    QElapsedTimer timer;
    timer.start();
    // encodeFile blocks until the process ends or stop is requested, so it runs on its own thread.
    std::thread worker([&] { ok = encoder.encodeFile(data.filePath(QStringLiteral("in.wav")), mp3, stop.get_token(), &error); });
    // Waits until the pid is written, so the stop arrives while the encoder runs.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(pidFile).size() > 0, 10000);
    QFile file(pidFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const qint64 pid = file.readAll().trimmed().toLongLong();
    QVERIFY(pid > 0);
    QVERIFY(processAlive(pid));
    stop.request_stop();
    worker.join();
    // Far below the 60 s sleep: the encoder was killed, not waited for.
    QVERIFY(timer.elapsed() < 30'000);
    QVERIFY(!ok);
    QVERIFY(!error.isEmpty());
    QVERIFY(!processAlive(pid));
    QVERIFY(!QFile::exists(mp3));
    QVERIFY(!QFile::exists(LameEncoder::partialPathFor(mp3)));
}

void TestLameEncoder::missingProgramIsReported()
{
    QTemporaryDir data;
    // A path in an empty temporary directory, so the process cannot start.
    LameEncoder encoder(data.filePath(QStringLiteral("no-such-lame")), QString());
    QString error;
    QVERIFY(!encoder.encodeFile(data.filePath(QStringLiteral("in.wav")), data.filePath(QStringLiteral("o.mp3")), {},
                                &error));
    QVERIFY2(error.contains(QStringLiteral("无法启动")), qPrintable(error));
    error.clear();
    // startStream fails the same way and returns no sink.
    QVERIFY(!encoder.startStream(data.filePath(QStringLiteral("o.mp3")), 22050, &error));
    QVERIFY2(error.contains(QStringLiteral("无法启动")), qPrintable(error));
    QVERIFY(!QFile::exists(data.filePath(QStringLiteral("o.mp3"))));
    QVERIFY(!QFile::exists(LameEncoder::partialPathFor(data.filePath(QStringLiteral("o.mp3")))));
}

void TestLameEncoder::realEncoderMakesAnMp3OfTheWave()
{
    QTemporaryDir data;
    const QString wav = data.filePath(QStringLiteral("tone.wav"));
    const std::vector<qint16> samples = sine(22050, 1.5);
    QVERIFY(writeWave(wav, samples, 22050));
    // The real lame, by bare name; --resample 16 makes a 16 kHz MP3.
    LameEncoder encoder(QStringLiteral("lame"), QStringLiteral("-b 128 --resample 16"));
    QString error;
    QVERIFY2(encoder.encodeFile(wav, mp3PathFor(wav), {}, &error), qPrintable(error));
    const WaveFile decoded = WaveFile::decodeMp3(mp3PathFor(wav), data.filePath(QStringLiteral("back.wav")));
    QCOMPARE(decoded.sampleRate, 16000);
    // Allowed difference: 1152 samples at 16 kHz, 0.072 s.
    QVERIFY2(qAbs(decoded.seconds() - 1.5) <= 1152.0 / 16000, qPrintable(QString::number(decoded.seconds())));
}

void TestLameEncoder::streamFromAnotherThreadDecodesToTheSameLength()
{
    QTemporaryDir data;
    const QString mp3 = data.filePath(QStringLiteral("stream.mp3"));
    // Longer than a pipe holds, so writing has to wait for the encoder.
    const std::vector<qint16> samples = sine(22050, 20);
    LameEncoder encoder(QStringLiteral("lame"), QStringLiteral("-b 128 --resample 16"));
    // As generation does it: a worker thread starts and finishes the stream, the
    // synthesis thread writes the samples; neither has an event loop.
    QString error;
    bool started = false;
    bool written = true;
    bool visibleEarly = true;
    bool finished = false;
    std::thread worker([&] {
        std::unique_ptr<PcmSink> sink = encoder.startStream(mp3, 22050, &error);
        started = bool(sink);
        if (!sink)
            return;
        std::thread synthesis([&] {
            // The write is evaluated before && written, so every block is still written after a
            // failure, and written stays false once one fails. 441000 divides into 441 blocks of
            // 1000.
            for (std::size_t at = 0; at < samples.size(); at += 1000)
                written = sink->write(samples.data() + at, qsizetype(qMin<std::size_t>(1000, samples.size() - at)))
                          && written;
        });
        synthesis.join();
        visibleEarly = QFile::exists(mp3); // only under its temporary name until finished
        finished = sink->finish(&error);
    });
    worker.join();
    QVERIFY2(started, qPrintable(error));
    QVERIFY(written);
    QVERIFY(!visibleEarly);
    QVERIFY2(finished, qPrintable(error));
    QVERIFY(!QFile::exists(LameEncoder::partialPathFor(mp3)));
    const WaveFile decoded = WaveFile::decodeMp3(mp3, data.filePath(QStringLiteral("back.wav")));
    QCOMPARE(decoded.sampleRate, 16000);
    // 441000 / 22050 = 20.0 s.
    const double expected = double(samples.size()) / 22050;
    qInfo("streamed %.4f s, decoded %.4f s", expected, decoded.seconds());
    QVERIFY2(qAbs(decoded.seconds() - expected) <= 1152.0 / 16000,
             qPrintable(QStringLiteral("%1 s of %2 s").arg(decoded.seconds()).arg(expected)));
}

void TestLameEncoder::streamArgumentsAndFailure()
{
    QTemporaryDir data;
    const QString mp3 = data.filePath(QStringLiteral("s.mp3"));
    // Reads what it is given, then fails.
    writeFakeLame(data.path(), QStringLiteral("cat > \"$out\"; exit 2"));
    LameEncoder encoder(LameEncoder::programFor(data.path()), QStringLiteral("-V 2"));
    QString error;
    std::unique_ptr<PcmSink> sink = encoder.startStream(mp3, 22050, &error);
    QVERIFY2(sink, qPrintable(error));
    const std::vector<qint16> samples = sine(22050, 0.1);
    QVERIFY(sink->write(samples.data(), qsizetype(samples.size())));
    QVERIFY(!sink->finish(&error));
    QVERIFY2(error.contains(QStringLiteral("退出码 2")), qPrintable(error));
    QVERIFY(!QFile::exists(mp3));
    QVERIFY(!QFile::exists(LameEncoder::partialPathFor(mp3)));
    // Raw input at 22.05 kHz, 16-bit signed little-endian mono, then the options, - for stdin and
    // the partial path last.
    QCOMPARE(recordedArguments(data.path()),
             (QStringList{QStringLiteral("-r"), QStringLiteral("-s"), QStringLiteral("22.05"),
                          QStringLiteral("--bitwidth"), QStringLiteral("16"), QStringLiteral("--signed"),
                          QStringLiteral("--little-endian"), QStringLiteral("-m"), QStringLiteral("m"),
                          QStringLiteral("-V"), QStringLiteral("2"), QStringLiteral("-"),
                          LameEncoder::partialPathFor(mp3)}));

    // An encoder that ends early: writing fails instead of killing us with SIGPIPE.
    writeFakeLame(data.path(), QStringLiteral("exit 0"));
    sink = encoder.startStream(mp3, 22050, &error);
    QVERIFY(sink);
    const std::vector<qint16> many = sine(22050, 10);
    bool accepted = true;
    // Each write is 220500 samples; up to 20 of them give the pipe time to fail after the script
    // exits.
    for (int i = 0; i < 20 && accepted; ++i)
        accepted = sink->write(many.data(), qsizetype(many.size()));
    QVERIFY(!accepted);
    // Once failed, the sink rejects even a small write.
    QVERIFY(!sink->write(many.data(), 10)); // stays failed
    QVERIFY(!sink->finish(&error));
    QVERIFY(!QFile::exists(mp3));
}

void TestLameEncoder::abortedStreamLeavesNothing()
{
    QTemporaryDir data;
    const QString mp3 = data.filePath(QStringLiteral("a.mp3"));
    // The real lame, so the stream is still open and encoding when aborted.
    LameEncoder encoder(QStringLiteral("lame"), QStringLiteral("-b 64"));
    QString error;
    std::unique_ptr<PcmSink> sink = encoder.startStream(mp3, 22050, &error);
    QVERIFY2(sink, qPrintable(error));
    const std::vector<qint16> samples = sine(22050, 3);
    QVERIFY(sink->write(samples.data(), qsizetype(samples.size())));
    // abort removes the partial file and never produces the MP3.
    sink->abort();
    QVERIFY(!QFile::exists(mp3));
    QVERIFY(!QFile::exists(LameEncoder::partialPathFor(mp3)));

    // Dropping an unfinished sink gives up the same way.
    sink = encoder.startStream(mp3, 22050, &error);
    QVERIFY(sink);
    QVERIFY(sink->write(samples.data(), qsizetype(samples.size())));
    // Destroying the unfinished sink must clean up like abort.
    sink.reset();
    QVERIFY(!QFile::exists(mp3));
    QVERIFY(!QFile::exists(LameEncoder::partialPathFor(mp3)));
}

QTEST_GUILESS_MAIN(TestLameEncoder)
#include "tst_lameencoder.moc"
