/*
 * Runs the built executable as a child process with command-line speech options and checks its
 * exit status, standard output, standard error and any WAV file it writes. run() removes DISPLAY
 * and selects SDL's dummy audio driver, so every command must work without a display and without a
 * real sound card. Separate tests cover text from standard input, --data-dir in different places,
 * one-line error reports for bad arguments, and a stored setting read from a GBK-encoded ini file.
 * The WAV checks expect the "data" tag at byte 38, its length at byte 42 and the samples from byte
 * 46.
 */
#include "core/common/GbkCodec.h"
#include "fakes/TestFiles.h"

#include <QDir>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

// Runs the program's speech commands the way a user does, without a display.
class TestSpeechCommands : public QObject {
    Q_OBJECT
private slots:
    void listsVoicesMandarinFirst();
    void writesWave();
    void speaksThroughTheSoundCard();
    void textThatLooksLikeAnOptionIsSpoken();
    void readsTextFromStandardInput();
    void readsTextLongerThanAnArgumentCanHold();
    void acceptsDataDir_data();
    void acceptsDataDir();
    void rejectsBadArguments_data();
    void rejectsBadArguments();
    void followsTheStoredMandarinSwitch();

private:
    // status is the exit code, or -1 after a crash or a timeout.
    struct Result {
        int status;
        QByteArray out;
        QByteArray err;
    };
    static Result run(const QStringList &arguments, const QByteArray &input = {})
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With no DISPLAY the program cannot reach a display.
        environment.remove(QStringLiteral("DISPLAY"));
        // SDL's dummy driver discards the sound, so speaking aloud needs no sound card.
        environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VELLORA_EXECUTABLE), arguments);
        process.write(input);
        // Closing the write channel gives the program end of input; without it "--say -" would
        // keep waiting for more text.
        process.closeWriteChannel();
        // After 60 s the result is -1 with "timeout" on standard error, which fails every status
        // check.
        if (!process.waitForFinished(60000))
            return {-1, {}, "timeout"};
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
                process.readAllStandardError()};
    }
};

void TestSpeechCommands::listsVoicesMandarinFirst()
{
    // The first voice listed is Mandarin, out of more than 20.
    const Result result = run({QStringLiteral("--list-voices")});
    QCOMPARE(result.status, 0);
    const QStringList voices = QString::fromUtf8(result.out).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(voices.size() > 20);
    QCOMPARE(voices.first(), QStringLiteral("Chinese Mandarin 中文普通话"));
    QVERIFY(voices.contains(QStringLiteral("English - America")));
}

void TestSpeechCommands::writesWave()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.wav"));
    const Result result = run({QStringLiteral("--say"), QStringLiteral("你好，今天天气很好。Hello, world."), QStringLiteral("--wav"), path,
                               QStringLiteral("--voice"), QStringLiteral("Chinese Mandarin 中文普通话 - female 2"),
                               QStringLiteral("--rate"), QStringLiteral("2"), QStringLiteral("--volume"), QStringLiteral("80")});
    QCOMPARE(result.status, 0);
    QVERIFY(result.err.isEmpty());
    const QByteArray bytes = vellora::test::readFileBytes(path);
    QCOMPARE(bytes.mid(38, 4), QByteArray("data"));
    // The little-endian length at byte 42 must equal every byte after the 46-byte header.
    const quint32 dataBytes = qFromLittleEndian<quint32>(bytes.constData() + 42);
    QCOMPARE(dataBytes, quint32(bytes.size() - 46));
    // 22050 samples per second × 2 bytes × 2 seconds = 88200 bytes, taking 16-bit mono sound.
    QVERIFY(dataBytes > 22050 * 2 * 2); // more than two seconds of speech
}

void TestSpeechCommands::speaksThroughTheSoundCard()
{
    // Speaking aloud goes to the dummy driver; only the status and an empty standard error are
    // checked.
    const Result result = run({QStringLiteral("--say"), QStringLiteral("好")});
    QCOMPARE(result.status, 0);
    QVERIFY(result.err.isEmpty());
}

void TestSpeechCommands::textThatLooksLikeAnOptionIsSpoken()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dash.wav"));
    // "-h" after --say is spoken text, not an option; a file larger than the 46-byte header proves
    // sound was written.
    const Result result = run({QStringLiteral("--say"), QStringLiteral("-h"), QStringLiteral("--wav"), path});
    QCOMPARE(result.status, 0);
    QVERIFY(result.err.isEmpty());
    QVERIFY(QFileInfo(path).size() > 46);
}

// "--say -" speaks what comes on standard input, exactly as the same text given as the
// argument.
void TestSpeechCommands::readsTextFromStandardInput()
{
    QTemporaryDir dir;
    const QString text = QStringLiteral("今天的天气很好，我们去公园散步。\nThe quick brown fox.\n你听到了吗？");
    const QString fromArgument = dir.filePath(QStringLiteral("argument.wav"));
    const QString fromInput = dir.filePath(QStringLiteral("input.wav"));
    QCOMPARE(run({QStringLiteral("--say"), text, QStringLiteral("--wav"), fromArgument}).status, 0);
    const Result result = run({QStringLiteral("--say"), QStringLiteral("-"), QStringLiteral("--wav"), fromInput}, text.toUtf8());
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.status, 0);
    const QByteArray expected = vellora::test::readFileBytes(fromArgument);
    QVERIFY(expected.size() > 22050 * 2);
    // The two WAV files must be byte for byte the same.
    QCOMPARE(vellora::test::readFileBytes(fromInput), expected);
}

// An argument holds at most 128 KiB: a longer text comes through standard input, and all
// of it is spoken.
void TestSpeechCommands::readsTextLongerThanAnArgumentCanHold()
{
    QTemporaryDir dir;
    // Blanks cost espeak-ng nothing to read; the words at both ends must be heard.
    const QByteArray text = "你好。" + QByteArray(200 * 1024, ' ') + "再见。";
    const QString both = dir.filePath(QStringLiteral("both.wav"));
    const QString first = dir.filePath(QStringLiteral("first.wav"));
    const Result result = run({QStringLiteral("--say"), QStringLiteral("-"), QStringLiteral("--wav"), both}, text);
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.status, 0);
    QCOMPARE(run({QStringLiteral("--say"), QStringLiteral("你好。"), QStringLiteral("--wav"), first}).status, 0);
    // The second sentence adds about as much speech again as the first.
    QVERIFY2(QFileInfo(both).size() > QFileInfo(first).size() * 3 / 2,
             qPrintable(QStringLiteral("%1 bytes for both, %2 for the first").arg(QFileInfo(both).size()).arg(QFileInfo(first).size())));
}

void TestSpeechCommands::acceptsDataDir_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("wave");
    // --data-dir is taken before or after the command, as two arguments or in the = form.
    QTest::newRow("before --list-voices") << QStringList{"--data-dir", "DIR", "--list-voices"} << QString();
    QTest::newRow("after --list-voices") << QStringList{"--list-voices", "--data-dir=DIR"} << QString();
    QTest::newRow("--say to a file") << QStringList{"--data-dir", "DIR", "--say", "好", "--wav", "OUT"} << "OUT";
    QTest::newRow("--say aloud") << QStringList{"--say", "好", "--data-dir", "DIR"} << QString();
}

void TestSpeechCommands::acceptsDataDir()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, wave);
    QTemporaryDir dir;
    const QString wavePath = dir.filePath(QStringLiteral("out.wav"));
    // DIR and OUT in each argument become the temporary directory and the wave path.
    for (QString &argument : arguments)
        argument.replace(QStringLiteral("DIR"), dir.path()).replace(QStringLiteral("OUT"), wavePath);
    const Result result = run(arguments);
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.status, 0);
    if (arguments.contains(QStringLiteral("--list-voices")))
        QVERIFY(result.out.startsWith("Chinese Mandarin 中文普通话\n"));
    // Rows with an empty wave write no file.
    if (!wave.isEmpty())
        QVERIFY(QFileInfo(wavePath).size() > 46);
}

void TestSpeechCommands::rejectsBadArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Each row has exactly one bad argument.
    QTest::newRow("rate out of range") << QStringList{"--say", "x", "--rate", "11"};
    QTest::newRow("volume not a number") << QStringList{"--say", "x", "--volume", "loud"};
    QTest::newRow("unknown voice") << QStringList{"--say", "x", "--voice", "nobody"};
    QTest::newRow("unwritable file") << QStringList{"--say", "x", "--wav", "/nonexistent-dir/x.wav"};
    QTest::newRow("unknown option") << QStringList{"--say", "x", "--shout"};
}

void TestSpeechCommands::rejectsBadArguments()
{
    QFETCH(QStringList, arguments);
    const Result result = run(arguments);
    QVERIFY(result.status > 0);
    // A failure is one line on standard error, starting with "vellora: ", with a nonzero status.
    QCOMPARE(result.err.count('\n'), 1);
    QVERIFY(result.err.startsWith("vellora: "));
}

// "2024年" is read digit by digit (二零二四年) when Mandarin text is prepared, and as
// a number (两千零二十四年, longer) when the user turned that off for the program.
void TestSpeechCommands::followsTheStoredMandarinSwitch()
{
    QTemporaryDir on;
    QTemporaryDir off;
    // A data directory that is never made means no stored settings, so the default applies.
    const QString absent = on.filePath(QStringLiteral("never-made"));
    // The ini is GBK-encoded with CRLF line ends and turns 朗读时规范数字和多音字 off.
    QVERIFY(vellora::test::writeFileBytes(off.filePath(QStringLiteral("ini.ini")),
                                          vellora::GbkCodec::encode(QStringLiteral("[ini]\r\n朗读时规范数字和多音字=假\r\n"))));
    const auto speechBytes = [](const QString &dataDir, const QString &wave) {
        const Result result = run({QStringLiteral("--data-dir"), dataDir, QStringLiteral("--say"), QStringLiteral("2024年"),
                                   QStringLiteral("--wav"), wave});
        // -1 on failure makes the size checks below fail.
        return result.status == 0 ? QFileInfo(wave).size() : -1;
    };
    const qint64 prepared = speechBytes(absent, on.filePath(QStringLiteral("a.wav")));
    const qint64 plain = speechBytes(off.path(), off.filePath(QStringLiteral("b.wav")));
    QVERIFY(prepared > 46);
    // Plain must be more than 10% longer: for example, if prepared is 100000 bytes, plain must
    // exceed 110000.
    QVERIFY2(plain > prepared * 11 / 10, qPrintable(QStringLiteral("%1 bytes plain, %2 prepared").arg(plain).arg(prepared)));
    QVERIFY(!QFileInfo::exists(absent)); // reading the settings made no data directory
}

QTEST_GUILESS_MAIN(TestSpeechCommands)
#include "tst_speechcommands.moc"
