#include "app/CommandLine.h"

#include <QProcess>
#include <QTest>

using namespace vellora;

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parsesOptions()
    {
        CommandLine commandLine;
        QVERIFY(commandLine.parse({"vellora", "--data-dir", "/tmp/d", "--read", "b.txt", "a.txt"}));
        QCOMPARE(commandLine.dataDir(), QStringLiteral("/tmp/d"));
        QCOMPARE(commandLine.readFile(), QStringLiteral("b.txt"));
        QCOMPARE(commandLine.files(), QStringList{"a.txt"});
        QVERIFY(!commandLine.wantsHelp());
        QVERIFY(!commandLine.wantsVersion());
    }

    void rejectsUnknownOption()
    {
        CommandLine commandLine;
        QVERIFY(!commandLine.parse({"vellora", "--no-such-thing"}));
        QVERIFY(commandLine.errorText().contains(QStringLiteral("no-such-thing")));
    }

    void helpAndVersionNeedNoDisplay_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("expected");
        QTest::newRow("version") << "--version" << "Vellora 5.9";
        QTest::newRow("help") << "--help" << "--data-dir <DIR>";
    }
    void helpAndVersionNeedNoDisplay()
    {
        QFETCH(QString, option);
        QFETCH(QString, expected);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VELLORA_EXECUTABLE), {option});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QVERIFY2(process.readAllStandardOutput().contains(expected.toUtf8()), qPrintable(option));
    }

    void unknownOptionFailsWithOneLine()
    {
        QProcess process;
        process.start(QStringLiteral(VELLORA_EXECUTABLE), {QStringLiteral("--no-such-thing")});
        QVERIFY(process.waitForFinished(30000));
        QVERIFY(process.exitCode() != 0);
        const QByteArray error = process.readAllStandardError();
        QCOMPARE(error.count('\n'), 1);
        QVERIFY(error.startsWith("vellora: "));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
