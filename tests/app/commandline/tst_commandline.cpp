/*
 * Checks how CommandLine turns arguments into one command and its settings, both in process and by
 * running the built program. The in-process tests call parse() with the program name as the first
 * argument. They then read the chosen command, the say request with its defaults, the action and
 * read-text values, or the error text, which must name the offending option or value. Path
 * arguments are built from raw argv bytes to check that they come back byte for byte.
 * Child-process tests start VELLORA_EXECUTABLE to check help and version with no display, the
 * shared libraries the loader brings in for commands without a window, and the one-line error for
 * an unknown option.
 */
#include "app/cli/CommandLine.h"
#include "platform/unix/ArgumentBytes.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace vellora;

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parsesOptions()
    {
        CommandLine commandLine;
        // The --read value goes to readFile() and the bare a.txt goes to files(), so the two stay
        // apart.
        QVERIFY(commandLine.parse({"vellora", "--data-dir", "/tmp/d", "--read", "b.txt", "a.txt"}));
        QCOMPARE(commandLine.dataDir(), QStringLiteral("/tmp/d"));
        QCOMPARE(commandLine.readFile(), QStringLiteral("b.txt"));
        QCOMPARE(commandLine.files(), QStringList{"a.txt"});
        QVERIFY(!commandLine.wantsHelp());
        QVERIFY(!commandLine.wantsVersion());
    }

    void recognisesCommand_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("text");
        using C = CommandLine::Command;
        // With no command option, or with only files, --data-dir and --read, the command is
        // Window.
        QTest::newRow("nothing") << QStringList{} << int(C::Window) << QString();
        QTest::newRow("a file") << QStringList{"a.txt"} << int(C::Window) << QString();
        QTest::newRow("read") << QStringList{"--data-dir", "/tmp/d", "--read", "a.txt"} << int(C::Window) << QString();
        // "-3" is taken as the rate value, not as an option.
        QTest::newRow("say") << QStringList{"--say", "你好", "--rate", "-3"} << int(C::Say) << "你好";
        QTest::newRow("say from standard input") << QStringList{"--say", "-", "--wav", "o.wav"} << int(C::Say) << "-";
        // After --say, text that looks like an option is kept as the say text.
        QTest::newRow("say text like an option") << QStringList{"--say", "-h"} << int(C::Say) << "-h";
        QTest::newRow("say =") << QStringList{"--say=--version"} << int(C::Say) << "--version";
        QTest::newRow("list voices") << QStringList{"--list-voices", "--data-dir=/tmp/d"} << int(C::ListVoices) << QString();
        // Help and version outrank the other commands whatever their position, and -v selects
        // version.
        QTest::newRow("help wins over say") << QStringList{"--say", "x", "--help"} << int(C::Help) << QString();
        QTest::newRow("version wins over list") << QStringList{"--list-voices", "-v"} << int(C::Version) << QString();
        QTest::newRow("action") << QStringList{"--action", "pause", "--data-dir", "/tmp/d"} << int(C::Action) << QString();
        QTest::newRow("action list") << QStringList{"--action=list"} << int(C::Action) << QString();
        QTest::newRow("read text") << QStringList{"--read-text", "你好"} << int(C::ReadText) << QString();
    }
    // The text column is empty for every command but Say, so sayRequest().text is also checked to
    // stay empty for those.
    void recognisesCommand()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, command);
        QFETCH(QString, text);
        CommandLine commandLine;
        // parse() expects the program name first, as argv gives it, and the rows leave it out.
        arguments.prepend(QStringLiteral("vellora"));
        QVERIFY2(commandLine.parse(arguments), qPrintable(commandLine.errorText()));
        QCOMPARE(int(commandLine.command()), command);
        QCOMPARE(commandLine.sayRequest().text, text);
    }

    void readsRemoteRequest()
    {
        CommandLine commandLine;
        QVERIFY(commandLine.parse({"vellora", "--action", "next-article"}));
        QCOMPARE(commandLine.actionName(), QStringLiteral("next-article"));
        QVERIFY(commandLine.parse({"vellora", "--read-text", "你好。"}));
        QCOMPARE(commandLine.readTextArgument(), QStringLiteral("你好。"));
    }

    // Rate -10 and volume 0 are accepted; without these options the defaults are no voice, rate 0,
    // volume 100 and no WAV path.
    void readsSayRequest()
    {
        CommandLine commandLine;
        QVERIFY(commandLine.parse({"vellora", "--say", "x", "--voice", "English - America", "--rate", "-10", "--volume",
                                   "0", "--wav", "o.wav"}));
        const CommandLine::SayRequest &say = commandLine.sayRequest();
        QCOMPARE(say.voice, std::optional<QString>(QStringLiteral("English - America")));
        QCOMPARE(say.rate, -10);
        QCOMPARE(say.volume, 0);
        QCOMPARE(say.wavPath, QStringLiteral("o.wav"));

        QVERIFY(commandLine.parse({"vellora", "--say", "x"}));
        QCOMPARE(commandLine.sayRequest().voice, std::nullopt);
        QCOMPARE(commandLine.sayRequest().rate, 0);
        QCOMPARE(commandLine.sayRequest().volume, 100);
        QVERIFY(commandLine.sayRequest().wavPath.isEmpty());
    }

    // Each row pairs arguments that parse() must refuse with text the error must contain.
    void rejectsWhatTheCommandCannotUse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("named");
        QTest::newRow("file with say") << QStringList{"--say", "x", "a.txt"} << "a.txt";
        QTest::newRow("file with list") << QStringList{"--list-voices", "a.txt"} << "a.txt";
        QTest::newRow("read with say") << QStringList{"--say", "x", "--read", "a.txt"} << "--read";
        // Rate 11 is refused, while readsSayRequest accepts -10.
        QTest::newRow("rate out of range") << QStringList{"--say", "x", "--rate", "11"} << "--rate";
        QTest::newRow("volume not a number") << QStringList{"--say", "x", "--volume", "loud"} << "loud";
        // --say as the last argument leaves it with no text.
        QTest::newRow("say without its text") << QStringList{"--say"} << "say";
        QTest::newRow("file with action") << QStringList{"--action", "start", "a.txt"} << "a.txt";
        QTest::newRow("read with action") << QStringList{"--action", "start", "--read", "a.txt"} << "--read";
        QTest::newRow("voice with read text") << QStringList{"--read-text", "x", "--voice", "v"} << "--voice";
        // Action and read text together, or two actions, are refused with the same phrase.
        QTest::newRow("action and read text") << QStringList{"--action", "start", "--read-text", "x"} << "one of them";
        QTest::newRow("two actions") << QStringList{"--action", "start", "--action", "stop"} << "one of them";
        QTest::newRow("action with an empty name") << QStringList{"--action", ""} << "name of an action";
    }
    void rejectsWhatTheCommandCannotUse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, named);
        CommandLine commandLine;
        arguments.prepend(QStringLiteral("vellora"));
        QVERIFY(!commandLine.parse(arguments));
        QVERIFY2(commandLine.errorText().contains(named), qPrintable(commandLine.errorText()));
    }

    // The bytes of a path argument come back exactly, also when they are not UTF-8.
    void pathArgumentsKeepTheirBytes()
    {
        // These bytes are not UTF-8 and are written straight into argv, then go through
        // CommandLine::arguments as a real main would pass them.
        QByteArray dataDir("/tmp/\xc4\xe3\xba\xc3");
        QByteArray file("\xff.txt");
        QByteArray program("vellora");
        QByteArray option("--data-dir");
        // argc 4 counts the four strings before the terminating null.
        char *argv[] = {program.data(), option.data(), dataDir.data(), file.data(), nullptr};
        CommandLine commandLine;
        QVERIFY(commandLine.parse(CommandLine::arguments(4, argv)));
        // argument_bytes::encode turns each parsed string back into bytes, so equality with the
        // input shows nothing was lost.
        QCOMPARE(argument_bytes::encode(commandLine.dataDir()), dataDir);
        QCOMPARE(commandLine.files().size(), 1);
        QCOMPARE(argument_bytes::encode(commandLine.files().constFirst()), file);
    }

    void rejectsUnknownOption()
    {
        CommandLine commandLine;
        QVERIFY(!commandLine.parse({"vellora", "--no-such-thing"}));
        QVERIFY(commandLine.errorText().contains(QStringLiteral("no-such-thing")));
    }

    // --voice, --rate, --volume and --wav without --say are refused, and the error names both the
    // option and --say.
    void speechCompanionAloneIsRejected_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("named");
        QTest::newRow("voice") << QStringList{"vellora", "--voice", "English - America"} << "--voice";
        QTest::newRow("rate") << QStringList{"vellora", "--rate", "3", "a.txt"} << "--rate";
        QTest::newRow("volume") << QStringList{"vellora", "--volume", "50"} << "--volume";
        // --data-dir alongside does not make --wav acceptable.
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
        // Only the text from "Options:" on is searched, so a mention in the description above it
        // does not pass the row.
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
        // With these variables removed no display can be reached, so the run succeeds only if help
        // and version never start a GUI platform.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        QProcess process;
        process.setProcessEnvironment(environment);
        // The option string is split on spaces into separate arguments.
        process.start(QStringLiteral(VELLORA_EXECUTABLE), option.split(u' '));
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QVERIFY2(process.readAllStandardOutput().contains(expected.toUtf8()), qPrintable(option));
    }

    // --say and the other commands without a window must not pay for loading the
    // widget libraries nor the D-Bus ones (only vellora-remote needs those), nor for SDL
    // unless they play sound: the dynamic loader's own log of every library it loads,
    // dlopen()ed ones included, names none of them.
    void displaylessCommandsLoadNoWidgetLibrary_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("playsSound");
        QTest::newRow("version") << QStringList{"--version"} << false;
        QTest::newRow("help") << QStringList{"--help"} << false;
        QTest::newRow("list voices") << QStringList{"--list-voices"} << false;
        QTest::newRow("say to a file") << QStringList{"--say", "好", "--wav", "OUT"} << false;
        QTest::newRow("say aloud") << QStringList{"--say", "好"} << true;
    }
    void displaylessCommandsLoadNoWidgetLibrary()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, playsSound);
        QTemporaryDir dir;
        // OUT is replaced by a path inside the temporary directory, so the WAV file is written
        // there.
        arguments.replaceInStrings(QStringLiteral("OUT"), dir.filePath(QStringLiteral("out.wav")));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // LD_DEBUG=files makes the glibc loader log every object it loads, and LD_DEBUG_OUTPUT
        // sends that log to files named ld.<pid> in the temporary directory.
        environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
        environment.insert(QStringLiteral("LD_DEBUG_OUTPUT"), dir.filePath(QStringLiteral("ld")));
        // SDL's dummy audio driver lets the say-aloud row run without a sound device.
        environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VELLORA_EXECUTABLE), arguments);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);

        QByteArray loaded;
        // The logs of every process are gathered, since each process writes its own ld.<pid> file.
        for (const QString &log : QDir(dir.path()).entryList({QStringLiteral("ld.*")}, QDir::Files)) {
            QFile file(dir.filePath(log));
            QVERIFY(file.open(QIODevice::ReadOnly));
            loaded += file.readAll();
        }
        // Qt Core is always loaded, so if it is absent the log was not written and the checks
        // below would prove nothing.
        QVERIFY2(loaded.contains("file=libQt6Core.so"), "the loader's log is missing");
        for (const char *library : {"libQt6Gui.so", "libQt6Widgets.so", "libQt6OpenGL.so", "libQt6XcbQpa.so", "libGLX",
                                    "libQt6DBus.so"})
            QVERIFY2(!loaded.contains(library), library);
        // SDL must appear exactly when the row plays sound.
        QCOMPARE(loaded.contains("file=libSDL2"), playsSound);
    }

    void unknownOptionFailsWithOneLine()
    {
        QProcess process;
        process.start(QStringLiteral(VELLORA_EXECUTABLE), {QStringLiteral("--no-such-thing")});
        QVERIFY(process.waitForFinished(30000));
        QVERIFY(process.exitCode() != 0);
        const QByteArray error = process.readAllStandardError();
        // There is exactly one newline, so the error is one line, starting with the program name
        // and a colon.
        QCOMPARE(error.count('\n'), 1);
        QVERIFY(error.startsWith("vellora: "));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
