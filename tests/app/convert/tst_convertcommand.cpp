/*
 * Runs the built converter as a child process, with no display and SDL's dummy audio driver, and
 * checks its exit status, its stdout and stderr, and the files it leaves behind. Each test writes
 * its input text into a QTemporaryDir and points --data-dir at a folder under it. It then reads
 * the written WAV or MP3 bytes directly: runs of near-silent samples measure pauses, and lame
 * decodes the MP3 for the lyrics-timing check. Every test goes through run, which waits up to two
 * minutes and turns a crash or timeout into status -1.
 */
#include "core/common/GbkCodec.h"
#include "core/reading/segmentation/PauseSymbolTable.h"
#include "fakes/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

// Runs `vellora --convert` the way a user does, without a display.
class TestConvertCommand : public QObject {
    Q_OBJECT
private slots:
    void writesTheWaveAndNamesIt();
    void pauseSymbolBecomesASilence();
    void mp3RemovesItsWaveUnlessBothAreAsked_data();
    void mp3RemovesItsWaveUnlessBothAreAsked();
    void refusesWhatCannotBeDone_data();
    void refusesWhatCannotBeDone();
    void compatibleModeWritesLyricsThatFollowTheAudio();
    void severalInputsGoIntoAFolderUnderTheirNames();

private:
    // status holds the exit code after a normal exit and -1 after a crash or timeout; out and err
    // hold each stream's whole captured output.
    struct Result {
        int status;
        QByteArray out;
        QByteArray err;
    };
    // VELLORA_EXECUTABLE is a compile-time define holding the program path; closing the write
    // channel gives the program end-of-file on stdin instead of leaving it waiting.
    static Result run(const QStringList &arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Without DISPLAY the conversion has to run headless, and the dummy SDL audio driver keeps
        // SDL away from any sound device.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VELLORA_EXECUTABLE), arguments);
        process.closeWriteChannel();
        // On timeout "timeout" is put in err, so a failing comparison on err shows why.
        if (!process.waitForFinished(120000))
            return {-1, {}, "timeout"};
        // A crash (CrashExit) maps to -1, so it can never match an expected status of 0, 1 or 2.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
                process.readAllStandardError()};
    }
    // Always writes to 书.txt in dir, so a second call in the same test overwrites the first input.
    // It returns an empty path if the open fails or the write is short, which then makes the
    // converter fail.
    static QString writeText(const QTemporaryDir &dir, const QByteArray &utf8)
    {
        const QString path = dir.filePath(QStringLiteral("书.txt"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(utf8) != utf8.size())
            return {};
        return path;
    }
};

void TestConvertCommand::writesTheWaveAndNamesIt()
{
    QTemporaryDir dir;
    const QString input = writeText(dir, "第一句话。\nThe second line is English.\n第三句。\n");
    const QString output = dir.filePath(QStringLiteral("书.wav"));
    const Result result = run({QStringLiteral("--data-dir"), dir.filePath(QStringLiteral("data")),
                               QStringLiteral("--convert"), input, output});
    QCOMPARE(result.status, 0);
    QVERIFY2(result.err.isEmpty(), result.err.constData()); // no progress when stderr is not a terminal
    QCOMPARE(QString::fromUtf8(result.out), output + u'\n');
    const QByteArray bytes = vellora::test::readFileBytes(output);
    // The WAV is read with a fixed 46-byte header: the "data" tag at offset 38, its 32-bit
    // little-endian length at 42 and samples from 46, so a different header layout fails here.
    QCOMPARE(bytes.mid(38, 4), QByteArray("data"));
    const quint32 dataBytes = qFromLittleEndian<quint32>(bytes.constData() + 42);
    // The declared data length must cover every byte after the header, so nothing may trail the
    // samples.
    QCOMPARE(dataBytes, quint32(bytes.size() - 46));
    // 22050 samples per second × 2 bytes × 2 seconds = 88200 bytes, taking the output as mono
    // 16-bit at 22050 Hz, as the sample scans below do.
    QVERIFY(dataBytes > 22050 * 2 * 2); // more than two seconds of speech
    // Nothing but the text, the output and the data folder: no temporary left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{QStringLiteral("data"), QStringLiteral("书.txt"), QStringLiteral("书.wav")}));
}

void TestConvertCommand::pauseSymbolBecomesASilence()
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    // The data folder must exist before the pause table is written into it.
    QVERIFY(QDir().mkpath(data));
    // Only this symbol pauses, for a second.
    vellora::PauseSymbolTable::writeFile(data, {{QStringLiteral("※"), QStringLiteral("1")}});
    // The same sentence is converted with and without ※, so the only difference between the two
    // outputs is the pause.
    const QString input = writeText(dir, "今天天气很好※我们去公园散步");
    const QString withPause = dir.filePath(QStringLiteral("pause.wav"));
    QCOMPARE(run({QStringLiteral("--data-dir"), data, QStringLiteral("--convert"), input, withPause}).status, 0);
    // This overwrites the first 书.txt, which is harmless because the first conversion has already
    // finished.
    const QString plainInput = writeText(dir, "今天天气很好我们去公园散步");
    const QString withoutPause = dir.filePath(QStringLiteral("plain.wav"));
    QCOMPARE(run({QStringLiteral("--data-dir"), data, QStringLiteral("--convert"), plainInput, withoutPause}).status, 0);

    // The longest quiet stretch inside the speech (leading and trailing quiet left out).
    const auto longestQuiet = [](const QByteArray &bytes) {
        // Samples are read as 16-bit values from offset 46, under the same header assumption as
        // above.
        const auto *samples = reinterpret_cast<const qint16 *>(bytes.constData() + 46);
        const qsizetype count = (bytes.size() - 46) / 2;
        // first and last move inward past samples with magnitude under 200, so the silence before
        // and after the speech is not counted.
        qsizetype first = 0, last = count - 1;
        while (first < count && std::abs(samples[first]) < 200)
            ++first;
        // last > first stops the loop for an all-quiet file: first then equals count, the scan
        // loop never runs, and the result is 0.
        while (last > first && std::abs(samples[last]) < 200)
            --last;
        qsizetype longest = 0, run = 0;
        for (qsizetype i = first; i <= last; ++i) {
            // run counts consecutive quiet samples and drops to 0 at any loud one, while longest
            // keeps the largest run; 22050 quiet samples in a row give 1.0 s.
            run = std::abs(samples[i]) < 200 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return double(longest) / 22050.0;
    };
    const double pause = longestQuiet(vellora::test::readFileBytes(withPause));
    const double none = longestQuiet(vellora::test::readFileBytes(withoutPause));
    // The upper bound 1.6 leaves room for the engine's own short quiet on either side of the
    // one-second pause; without the symbol, no gap may reach half a second.
    QVERIFY2(pause >= 0.95 && pause < 1.6, qPrintable(QString::number(pause)));
    QVERIFY2(none < 0.5, qPrintable(QString::number(none)));
}

void TestConvertCommand::mp3RemovesItsWaveUnlessBothAreAsked_data()
{
    // Each row gives the output name passed, whether --wav-and-mp3 is added, and the files
    // expected in out/ in name order.
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("both");
    QTest::addColumn<QStringList>("files");
    // With an MP3 alone, the intermediate wave must not remain.
    QTest::newRow("mp3") << QStringLiteral("书.mp3") << false << QStringList{QStringLiteral("书.mp3")};
    QTest::newRow("mp3 and wav") << QStringLiteral("书.mp3") << true
                                 << QStringList{QStringLiteral("书.mp3"), QStringLiteral("书.wav")};
    // Naming the .wav while asking for both still produces both files.
    QTest::newRow("wav named, both asked") << QStringLiteral("书.wav") << true
                                           << QStringList{QStringLiteral("书.mp3"), QStringLiteral("书.wav")};
}

void TestConvertCommand::mp3RemovesItsWaveUnlessBothAreAsked()
{
    QFETCH(QString, output);
    QFETCH(bool, both);
    QFETCH(QStringList, files);
    QTemporaryDir dir;
    const QString input = writeText(dir, "第一句话。\nThe second line is English.\n");
    // A separate out/ folder keeps the input text out of the entryList check.
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    QStringList arguments{QStringLiteral("--data-dir"), dir.filePath(QStringLiteral("data")), QStringLiteral("--convert"),
                          input, dir.filePath(QStringLiteral("out/")) + output};
    if (both)
        arguments << QStringLiteral("--wav-and-mp3");
    const Result result = run(arguments);
    QCOMPARE(result.status, 0);
    QStringList written;
    for (const QString &name : files)
        written << dir.filePath(QStringLiteral("out/")) + name;
    // Sorting the printed lines keeps the check independent of the order in which the two paths
    // are printed.
    QStringList printed = QString::fromUtf8(result.out).split(u'\n', Qt::SkipEmptyParts);
    printed.sort();
    QCOMPARE(printed, written);
    QCOMPARE(QDir(dir.filePath(QStringLiteral("out"))).entryList(QDir::Files, QDir::Name), files);
    // An MP3 stream: an ID3 tag or a frame sync at its start, and a few seconds' worth of bytes.
    const QByteArray mp3 = vellora::test::readFileBytes(dir.filePath(QStringLiteral("out/书.mp3")));
    // The file must start with an ID3 tag, or with a frame sync: a first byte of 0xFF and the top
    // three bits of the second byte set (mask 0xE0).
    QVERIFY(mp3.startsWith("ID3") || (quint8(mp3[0]) == 0xFF && (quint8(mp3[1]) & 0xE0) == 0xE0));
    // More than 10000 bytes, so a header-only or near-empty file fails.
    QVERIFY(mp3.size() > 10000);
}

void TestConvertCommand::refusesWhatCannotBeDone_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // /proc/self exists but does not accept new files. Rows with status 1 fail at run time, and
    // rows with status 2 are rejected arguments; message is text that stderr must contain.
    QTest::newRow("folder cannot be written") << QString() << QStringLiteral("/proc/self/书.wav") << 1
                                              << QStringLiteral("cannot write into the folder");
    QTest::newRow("folder missing") << QString() << QStringLiteral("/nonexistent-folder/书.wav") << 1 << QStringLiteral("书.wav");
    // OUT in an output path is replaced by the temporary folder in the test body.
    QTest::newRow("input missing") << QStringLiteral("/nonexistent-folder/in.txt") << QStringLiteral("OUT/书.wav") << 1
                                   << QStringLiteral("in.txt");
    QTest::newRow("not a sound file name") << QString() << QStringLiteral("OUT/书.ogg") << 2 << QStringLiteral(".wav or .mp3");
    // The space-separated value splits into two paths, so the text file becomes a second input and
    // the last path is the only output.
    QTest::newRow("several inputs without a folder")
        << QString() << QStringLiteral("OUT/书.txt OUT/书.wav") << 2 << QStringLiteral("output folder");
}

void TestConvertCommand::refusesWhatCannotBeDone()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // An empty input column means a valid text is written, so only the output is at fault.
    if (input.isEmpty())
        input = writeText(dir, "一句话。\n");
    output.replace(QStringLiteral("OUT"), dir.path());
    // Every path after the input goes on the command line, but only the last is checked for
    // absence.
    const QStringList outputs = output.split(u' ');
    output = outputs.last();
    const Result result = run(QStringList{QStringLiteral("--data-dir"), dir.filePath(QStringLiteral("data")),
                                          QStringLiteral("--convert"), input}
                              + outputs);
    QCOMPARE(result.status, status);
    // On refusal nothing is printed on stdout, the reason goes to stderr, and no output file may
    // exist afterwards.
    QVERIFY(result.out.isEmpty());
    QVERIFY2(QString::fromUtf8(result.err).contains(message), result.err.constData());
    QVERIFY(!QFileInfo::exists(output));
}

void TestConvertCommand::compatibleModeWritesLyricsThatFollowTheAudio()
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(data));
    // Only 。 pauses, for one second, so the gap between the two sentences is that pause.
    vellora::PauseSymbolTable::writeFile(data, {{QStringLiteral("。"), QStringLiteral("1")}});
    const QString input = writeText(dir, "今天天气很好。我们去公园散步。");
    const QString output = dir.filePath(QStringLiteral("书.mp3"));
    // --lrc adds a lyrics file beside the MP3, and its path is printed as a second stdout line.
    const Result result = run({QStringLiteral("--data-dir"), data, QStringLiteral("--convert"), input, output,
                               QStringLiteral("--lrc")});
    QCOMPARE(result.status, 0);
    QCOMPARE(QString::fromUtf8(result.out), output + u'\n' + dir.filePath(QStringLiteral("书.lrc")) + u'\n');
    // The lyrics file is read as GBK bytes, and its lines end with CRLF.
    const QString lyrics = vellora::GbkCodec::decode(vellora::test::readFileBytes(dir.filePath(QStringLiteral("书.lrc"))));
    // The header lines come first, then the first sentence at 00:00.00; the next line must also
    // start with "[00:", so the second sentence begins within the first minute.
    QVERIFY2(lyrics.startsWith(QStringLiteral("[al:Vellora]\r\n[by:Vellora 5.9]\r\n\r\n[00:00.00]今天天气很好。\r\n[00:")),
             qPrintable(lyrics));
    // Captures the seconds of the tag before 我们; "[00:02.35]我们" gives 2.35.
    const QRegularExpression tag(QStringLiteral("\\[00:(\\d+(?:\\.\\d+)?)\\]我们"));
    const QRegularExpressionMatch second = tag.match(lyrics);
    QVERIFY2(second.hasMatch(), qPrintable(lyrics));
    const double secondTag = second.captured(1).toDouble();

    // The decoded MP3: the second sentence is heard one second (its pause) after the
    // first sentence's speech ended, which is where its lyric line starts.
    QProcess lame;
    const QString decoded = dir.filePath(QStringLiteral("back.wav"));
    // Needs lame on PATH. The decoded WAV's sample rate is read from header offset 24.
    lame.start(QStringLiteral("lame"), {QStringLiteral("--quiet"), QStringLiteral("--decode"), output, decoded});
    QVERIFY(lame.waitForFinished(60000) && lame.exitCode() == 0);
    const QByteArray bytes = vellora::test::readFileBytes(decoded);
    const int rate = int(qFromLittleEndian<quint32>(bytes.constData() + 24));
    // The data chunk is located by searching for "data" rather than by assuming lame's header
    // length; samples start 8 bytes later, after the tag and its length field.
    const qsizetype dataAt = bytes.indexOf("data") + 8;
    const auto *samples = reinterpret_cast<const qint16 *>(bytes.constData() + dataAt);
    const qsizetype count = (bytes.size() - dataAt) / 2;
    // The first quiet stretch of more than 0.8 s, and the sound after it.
    qsizetype quietStart = -1, soundAgain = -1, run = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (std::abs(samples[i]) < 300) {
            // The start is recorded once, when the run reaches exactly rate × 0.8 samples; at
            // 22050 Hz that is 17640 samples, giving quietStart = i − 17639.
            if (++run == qsizetype(rate * 0.8) && quietStart < 0)
                quietStart = i - run + 1;
        } else {
            // A loud sample before any long quiet only resets run; once a long quiet has been
            // found, a loud sample ends the scan.
            if (quietStart >= 0 && i > quietStart) {
                soundAgain = i;
                break;
            }
            run = 0;
        }
    }
    QVERIFY(quietStart > 0 && soundAgain > quietStart);
    const double quietStartS = double(quietStart) / rate, soundAgainS = double(soundAgain) / rate;
    const QString measured = QStringLiteral("tag %1 s, quiet from %2 s to %3 s").arg(secondTag).arg(quietStartS).arg(soundAgainS);
    qInfo().noquote() << measured;
    // The tag is after the last sound of the first sentence (the engine's own short
    // closing quiet belongs to it) and a second before the next sound.
    QVERIFY2(secondTag >= quietStartS - 0.03, qPrintable(measured));
    // The tag must sit one second before the next sound, within 0.05 s (0.03 + 0.02); a sound
    // resuming at 3.40 s needs a tag between 2.35 and 2.45.
    QVERIFY2(std::abs(soundAgainS - 1.0 - secondTag) <= 0.03 + 0.02, qPrintable(measured));
}

void TestConvertCommand::severalInputsGoIntoAFolderUnderTheirNames()
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("a"));
    QDir(dir.path()).mkpath(QStringLiteral("b"));
    QDir(dir.path()).mkpath(QStringLiteral("out"));
    QStringList inputs;
    // Two inputs share the name 第一章.txt in different folders, so their outputs would collide in
    // one folder.
    for (const char *name : {"a/第一章.txt", "b/第一章.txt", "b/第二章.txt"}) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("一句话。");
        inputs.append(path);
    }
    const QString out = dir.filePath(QStringLiteral("out"));
    // The last argument is the output folder, which several inputs require (see the refusal rows).
    const Result result = run(QStringList{QStringLiteral("--data-dir"), dir.filePath(QStringLiteral("data")),
                                          QStringLiteral("--convert")}
                              + inputs + QStringList{out});
    QVERIFY2(result.status == 0, result.err.constData());
    // The second 第一章 input is written as 第一章-2b.wav, so it does not overwrite the first; the paths
    // are printed in input order.
    const QStringList expected{QStringLiteral("第一章.wav"), QStringLiteral("第一章-2b.wav"), QStringLiteral("第二章.wav")};
    QStringList printed;
    for (const QString &name : expected)
        printed.append(QDir(out).filePath(name));
    QCOMPARE(QString::fromUtf8(result.out), printed.join(u'\n') + u'\n');
    for (const QString &path : printed)
        QVERIFY(QFileInfo(path).size() > 46);
}

// QTEST_GUILESS_MAIN creates no GUI application, since the tests only start processes and read
// files.
QTEST_GUILESS_MAIN(TestConvertCommand)
#include "tst_convertcommand.moc"
