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

    void speechCompanionAloneIsRejected_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("named");
        QTest::newRow("voice") << QStringList{"vellora", "--voice", "English - America"} << "--voice";
        QTest::newRow("rate") << QStringList{"vellora", "--rate", "3", "a.txt"} << "--rate";
        QTest::newRow("volume") << QStringList{"vellora", "--volume", "50"} << "--volume";
        QTest::newRow("wav") << QStringList{"vellora", "--data-dir", "/tmp/d", "--wav", "out.wav"} << "--wav";
    }
    void speechCompanionAloneIsRejected()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, named);
        CommandLine commandLine;
        QVERIFY(!commandLine.parse(arguments));
        QVERIFY2(commandLine.errorText().contains(named), qPrintable(commandLine.errorText()));
        QVERIFY(commandLine.errorText().contains(QStringLiteral("--say")));
    }

    void helpListsSpeechOptions_data()
    {
        QTest::addColumn<QString>("option");
        for (const char *option : {"--say <TEXT>", "--list-voices", "--voice <D>", "--rate <R>", "--volume <V>", "--wav <OUT>"})
            QTest::newRow(option) << QString::fromLatin1(option);
    }
    void helpListsSpeechOptions()
    {
        QFETCH(QString, option);
        CommandLine commandLine;
        QVERIFY(commandLine.parse({"vellora", "--help"}));
        QVERIFY(commandLine.wantsHelp());
        // In the option list, not only in the description above it.
        const QString help = commandLine.helpText();
        const QString options = help.mid(help.indexOf(QStringLiteral("Options:")));
        QVERIFY2(options.contains(option), qPrintable(help));
    }

    void helpAndVersionNeedNoDisplay_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("expected");
        QTest::newRow("version") << "--version" << "Vellora 5.9";
        QTest::newRow("help") << "--help" << "--data-dir <DIR>";
        QTest::newRow("help with a speech command") << "--say x --help" << "--data-dir <DIR>";
        QTest::newRow("version with a speech command") << "--list-voices --version" << "Vellora 5.9";
        QTest::newRow("help names --data-dir with the speech commands") << "--help" << "vellora [--data-dir DIR] --say TEXT";
        QTest::newRow("version with a data directory and a speech command")
            << "--data-dir /tmp/nowhere --list-voices --version" << "Vellora 5.9";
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
        process.start(QStringLiteral(VELLORA_EXECUTABLE), option.split(u' '));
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
