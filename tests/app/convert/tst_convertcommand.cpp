#include "fakes/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

// Runs `vellora --convert` the way a user does, without a display.
class TestConvertCommand : public QObject {
    Q_OBJECT
private slots:
    void writesTheWaveAndNamesIt();
    void refusesWhatCannotBeDone_data();
    void refusesWhatCannotBeDone();

private:
    struct Result {
        int status;
        QByteArray out;
        QByteArray err;
    };
    static Result run(const QStringList &arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VELLORA_EXECUTABLE), arguments);
        process.closeWriteChannel();
        if (!process.waitForFinished(120000))
            return {-1, {}, "timeout"};
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
                process.readAllStandardError()};
    }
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
    QCOMPARE(bytes.mid(38, 4), QByteArray("data"));
    const quint32 dataBytes = qFromLittleEndian<quint32>(bytes.constData() + 42);
    QCOMPARE(dataBytes, quint32(bytes.size() - 46));
    QVERIFY(dataBytes > 22050 * 2 * 2); // more than two seconds of speech
    // Nothing but the text, the output and the data folder: no temporary left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{QStringLiteral("data"), QStringLiteral("书.txt"), QStringLiteral("书.wav")}));
}

void TestConvertCommand::refusesWhatCannotBeDone_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("folder cannot be written") << QString() << QStringLiteral("/proc/self/书.wav") << 1
                                              << QStringLiteral("cannot write into the folder");
    QTest::newRow("folder missing") << QString() << QStringLiteral("/nonexistent-folder/书.wav") << 1 << QStringLiteral("书.wav");
    QTest::newRow("input missing") << QStringLiteral("/nonexistent-folder/in.txt") << QStringLiteral("OUT/书.wav") << 1
                                   << QStringLiteral("in.txt");
    QTest::newRow("not a sound file name") << QString() << QStringLiteral("OUT/书.ogg") << 2 << QStringLiteral(".wav or .mp3");
}

void TestConvertCommand::refusesWhatCannotBeDone()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    if (input.isEmpty())
        input = writeText(dir, "一句话。\n");
    output.replace(QStringLiteral("OUT"), dir.path());
    const Result result = run({QStringLiteral("--data-dir"), dir.filePath(QStringLiteral("data")),
                               QStringLiteral("--convert"), input, output});
    QCOMPARE(result.status, status);
    QVERIFY(result.out.isEmpty());
    QVERIFY2(QString::fromUtf8(result.err).contains(message), result.err.constData());
    QVERIFY(!QFileInfo::exists(output));
}

QTEST_GUILESS_MAIN(TestConvertCommand)
#include "tst_convertcommand.moc"
