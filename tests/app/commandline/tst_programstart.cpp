#include "core/common/GbkCodec.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <unistd.h>

// Starts the program as a user does, through `vellora`, which hands every command that
// needs a window to the window program.
class TestProgramStart : public QObject {
    Q_OBJECT
private slots:
    void terminationRightAfterStartEndsPromptlyAndSaves_data();
    void terminationRightAfterStartEndsPromptlyAndSaves();

private:
    // The window program, once `vellora` has replaced itself by it.
    static bool runsWindowProgram(qint64 pid)
    {
        return QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid)).endsWith(QStringLiteral("/vellora-window"));
    }
};

void TestProgramStart::terminationRightAfterStartEndsPromptlyAndSaves_data()
{
    QTest::addColumn<QByteArray>("dataDirName");
    QTest::addColumn<bool>("whileLoading");
    QTest::addColumn<int>("boundMs");
    QTest::addColumn<bool>("throughEnvironment");
    // While the window program loads and starts: the signal waits for its handler and
    // the exit steps, instead of ending the program with nothing saved.
    QTest::newRow("while loading") << QByteArray("数据") << true << 5000 << false;
    // Once it runs (its settings file written): the sound device was opened a moment ago,
    // and ending must not wait for it to close. The bound leaves room for a machine busy
    // with other work (the exit steps write their files through to the disk).
    QTest::newRow("once started") << QByteArray("数据") << false << 3000 << false;
    // A name in GBK, not UTF-8: the settings go into the folder these bytes name.
    QTest::newRow("once started, data directory named in GBK") << QByteArray("\xca\xfd\xbe\xdd") << false << 3000 << false;
    QTest::newRow("once started, VELLORA_DATA_DIR named in GBK") << QByteArray("\xca\xfd\xbe\xdd") << false << 3000 << true;
}

// SIGTERM right after start: the program ends within a short time, and its exit steps
// have saved the settings.
void TestProgramStart::terminationRightAfterStartEndsPromptlyAndSaves()
{
    QFETCH(QByteArray, dataDirName);
    QFETCH(bool, whileLoading);
    QFETCH(int, boundMs);
    QFETCH(bool, throughEnvironment);
    QTemporaryDir dir;
    const QByteArray dataDir = QFile::encodeName(dir.path()) + '/' + dataDirName;
    const QByteArray iniPath = dataDir + "/ini.ini";
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The sound server of the test environment when there is one, as the program
    // finds it on a desktop; SDL's stand-in without.
    if (environment.contains(QStringLiteral("PULSE_RUNTIME_PATH")))
        environment.remove(QStringLiteral("SDL_AUDIODRIVER"));
    else
        environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    // QProcess passes arguments as UTF-8: the bytes go through the shell's printf.
    QString escaped;
    for (const char byte : dataDir)
        escaped += QStringLiteral("\\x%1").arg(uint(static_cast<unsigned char>(byte)), 2, 16, QLatin1Char('0'));
    environment.insert(QStringLiteral("DATA_DIR_ESCAPED"), escaped);
    process.setProcessEnvironment(environment);
    const QString command = throughEnvironment
                                ? QStringLiteral("VELLORA_DATA_DIR=\"$(printf '%b' \"$DATA_DIR_ESCAPED\")\" exec \"$0\"")
                                : QStringLiteral("exec \"$0\" --data-dir \"$(printf '%b' \"$DATA_DIR_ESCAPED\")\"");
    process.start(QStringLiteral("/bin/bash"), {QStringLiteral("-c"), command, QStringLiteral(VELLORA_EXECUTABLE)});
    QVERIFY(process.waitForStarted());
    const auto ready = [&] {
        return whileLoading ? runsWindowProgram(process.processId()) : ::access(iniPath.constData(), F_OK) == 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(ready() || process.state() == QProcess::NotRunning, 30000);
    QVERIFY2(process.state() == QProcess::Running, process.readAllStandardError().constData());
    QVERIFY(runsWindowProgram(process.processId()));

    QElapsedTimer sinceSignal;
    sinceSignal.start();
    QCOMPARE(::kill(pid_t(process.processId()), SIGTERM), 0);
    QVERIFY(process.waitForFinished(30000));
    const qint64 elapsed = sinceSignal.elapsed();
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY2(elapsed < boundMs, qPrintable(QStringLiteral("ended %1 ms after SIGTERM").arg(elapsed)));

    // The exit steps ran: they store the window's size, which nothing else writes.
    FILE *file = std::fopen(iniPath.constData(), "rb");
    QVERIFY2(file, "no ini.ini in the data directory these bytes name");
    QByteArray settings(1 << 16, '\0');
    settings.resize(qsizetype(std::fread(settings.data(), 1, size_t(settings.size()), file)));
    std::fclose(file);
    const QString text = vellora::GbkCodec::decode(settings);
    QVERIFY2(QRegularExpression(QStringLiteral("^初始窗口宽=\\d+\r$"), QRegularExpression::MultilineOption).match(text).hasMatch(),
             qPrintable(text));
}

QTEST_GUILESS_MAIN(TestProgramStart)
#include "tst_programstart.moc"
