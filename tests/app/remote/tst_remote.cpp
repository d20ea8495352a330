/*
 * Tests the D-Bus remote control of the reader, both inside this process and through the vellora
 * executable. A Rig builds the documents, reading and remote wiring over a MainWindowRig. It
 * publishes the remote control under a service name derived from its own temporary data directory,
 * on a connection of its own. Callers reach it over the separate "caller" connection, through
 * ReaderClient, raw Properties.Get calls, or by running the executable with --data-dir naming the
 * same directory. main starts a private session bus and points DBUS_SESSION_BUS_ADDRESS at it
 * before QApplication exists, so every test here runs on that bus.
 */
#include "app/DocumentsWiring.h"
#include "app/ReadingWiring.h"
#include "app/RemoteWiring.h"
#include "core/commands/ActionNames.h"
#include "core/reading/control/ReadingController.h"
#include "core/remote/ReaderBusNames.h"
#include "fakes/PrivateBus.h"
#include "fakes/gui/MainWindowRig.h"
#include "platform/dbus/ReaderBus.h"
#include "platform/dbus/ReaderClient.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <sys/types.h>

using namespace vellora;
using namespace vellora::test;

namespace {

// The program's parts the remote control reaches, published under the bus name of a
// data directory of its own.
struct Rig : MainWindowRig {
    // Its path picks the service name, so each Rig gets a name of its own; secondStartHandsOver
    // also checks that it stays empty.
    QTemporaryDir dataDir;
    std::unique_ptr<DocumentsWiring> documents;
    std::unique_ptr<ReadingWiring> reading;
    std::unique_ptr<RemoteWiring> remote;
    std::unique_ptr<ReaderBus> bus;

    // Order matters: reading connects to documents, so documents is built first. RemoteWiring gets
    // raw pointers to both, and the members are destroyed in reverse order (bus, remote, reading,
    // documents), so the pointers never outlive their objects.
    Rig()
    {
        documents = std::make_unique<DocumentsWiring>(window, settings, windowState, commands);
        reading = std::make_unique<ReadingWiring>(window, windowState, settings, commands, table, mainEngine,
                                                  secondEngine);
        reading->connectDocuments(*documents);
        reading->resetProgress();
        reading->applySettings();
        remote = std::make_unique<RemoteWiring>(commands, window, documents.get(), reading.get());
        // A connection of its own, as each program has: the object path is per connection.
        bus = std::make_unique<ReaderBus>(serviceName(),
                                          QDBusConnection::connectToBus(QDBusConnection::SessionBus, serviceName()));
    }
    // The ReaderBus goes first, while the named connection it was given still exists; only then is
    // that named connection dropped.
    ~Rig()
    {
        bus.reset();
        QDBusConnection::disconnectFromBus(serviceName());
    }
    // The command-line tests rely on vellora deriving this same name from the --data-dir they
    // pass.
    QString serviceName() const { return reader_bus::serviceName(dataDir.path()); }
    // The && short-circuits, so a claim that comes back Taken publishes nothing and the result is
    // false.
    bool publish() { return bus->claim() == ReaderBus::Claim::Owned && bus->publish(remote->control()); }
    ReadingController &controller() { return reading->controller(); }
    QString editorText() const { return window.editor()->toPlainText(); }
    // Progress is reset after the text changes, so reading starts from the new text. A failed
    // check here returns from this helper only; the calling test goes on, and its own checks then
    // fail.
    void startReading(const QString &text)
    {
        window.editor()->setPlainText(text);
        reading->resetProgress();
        QCOMPARE(commands.trigger(QStringLiteral("reading.start")), CommandRegistry::Outcome::Ran);
        QVERIFY(controller().isReading());
    }
};

// A connection of its own, as another process has: calls go over the bus.
QDBusConnection callerConnection()
{
    // Qt returns the already open connection when the name is reused, so every caller shares one
    // connection. That connection is never the Rig's own, so calls really travel over the bus.
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("caller"));
}

// What the bus says a property of the interface is.
QVariant busProperty(const QString &service, const QString &name)
{
    // Builds a Properties.Get(interface, name) call. An error reply or a reply without arguments
    // yields an invalid QVariant, which theStartedProgramAnswers polls to learn when the interface
    // has appeared.
    QDBusMessage get = QDBusMessage::createMethodCall(service, reader_bus::ObjectPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << reader_bus::Interface << name;
    const QDBusMessage reply = callerConnection().call(get, QDBus::BlockWithGui);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    // The value comes wrapped in a QDBusVariant and must be unwrapped to compare with plain
    // QVariants.
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

// The changes the interface announces, as a listener on the bus hears them.
class ChangeListener : public QObject {
    Q_OBJECT
public:
    QStringList heard;

public slots:
    // Each changed property becomes one entry such as "org.vellora.Reader.Reading=true"; the
    // invalidated list is ignored.
    void propertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &)
    {
        for (auto it = changed.cbegin(); it != changed.cend(); ++it)
            heard << QStringLiteral("%1.%2=%3").arg(interface, it.key(), it.value().toString());
    }
};

// The child runs with the offscreen platform and the dummy SDL audio driver, so it needs no
// display or sound device. VELLORA_DATA_DIR is taken out of what it inherits, leaving the
// directory to the --data-dir argument the tests pass.
QProcessEnvironment programEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    environment.remove(QStringLiteral("VELLORA_DATA_DIR"));
    return environment;
}

// The defaults (status -1, empty output) are what runVellora returns when the program did not
// start or did not finish in time.
struct Finished {
    int status = -1;
    QString errorOutput;
    QString output;
};

// Runs `vellora` while this process keeps answering on the bus.
Finished runVellora(const QStringList &arguments)
{
    // It waits on a QSignalSpy rather than blocking, because the spy runs the event loop. That
    // lets a Rig in this process answer the child's bus calls while the child runs. The timeout is
    // 60 s.
    QProcess process;
    process.setProcessEnvironment(programEnvironment());
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(QStringLiteral(VELLORA_EXECUTABLE), arguments);
    if (!process.waitForStarted() || !finished.wait(60000))
        return {};
    // Exit code, then stderr and stdout, both decoded as UTF-8.
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError()),
            QString::fromUtf8(process.readAllStandardOutput())};
}

// Returns the file's full path, or an empty string if it cannot be opened. The file is closed when
// it goes out of scope.
QString writeTextFile(const QTemporaryDir &dir, const QString &name, const QString &text)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(text.toUtf8());
    return file.fileName();
}

} // namespace

class RemoteTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void actionsRunTheirCommands_data();
    void actionsRunTheirCommands();
    void propertiesFollowReadingAndPause();
    void readTextReadsItAsANewDocument();
    void filesFromAnotherProcess_data();
    void filesFromAnotherProcess();
    void oneProgramPerDataDirectory();
    void commandLineActions_data();
    void commandLineActions();
    void commandLineWithoutARunningProgram_data();
    void commandLineWithoutARunningProgram();
    void actionListNeedsNoProgram();
    void secondStartHandsOver_data();
    void secondStartHandsOver();
    void theStartedProgramAnswers();
};

void RemoteTest::initTestCase()
{
    // Every test needs the private session bus set up in main.
    QVERIFY(QDBusConnection::sessionBus().isConnected());
}

// message is a substring the result message must contain. The empty string is contained in any
// message, so for rows that succeed only the emptiness check in the test body matters.
void RemoteTest::actionsRunTheirCommands_data()
{
    QTest::addColumn<bool>("readingBefore");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("readingAfter");
    QTest::addColumn<bool>("pausedAfter");
    QTest::newRow("start") << false << "start" << true << "" << true << false;
    QTest::newRow("start again restarts") << true << "start" << true << "" << true << false;
    QTest::newRow("pause") << true << "pause" << true << "" << true << true;
    QTest::newRow("stop") << true << "stop" << true << "" << false << false;
    QTest::newRow("an unknown name") << true << "shout" << false << "unknown action \"shout\"" << true << false;
    // Known, but its feature is not in the program: it says so instead of doing nothing.
    QTest::newRow("not available") << false << "desktop-subtitle" << false << "not available" << false << false;
    QTest::newRow("names are exact") << false << "Start" << false << "unknown action" << false << false;
}

void RemoteTest::actionsRunTheirCommands()
{
    QFETCH(bool, readingBefore);
    QFETCH(QString, action);
    QFETCH(bool, done);
    QFETCH(QString, message);
    QFETCH(bool, readingAfter);
    QFETCH(bool, pausedAfter);
    Rig rig;
    QVERIFY(rig.publish());
    // The text is set even when not reading, so the "start" row has something to start on.
    rig.window.editor()->setPlainText(QStringLiteral("一。二。"));
    if (readingBefore)
        rig.startReading(QStringLiteral("一。二。"));

    const ActionResult result = ReaderClient(rig.serviceName(), callerConnection()).action(action);
    QCOMPARE(result.done, done);
    // Success and message go together: a result that is done has an empty message, and a refusal
    // always explains itself.
    QVERIFY2(result.message.contains(message), qPrintable(result.message));
    QCOMPARE(result.message.isEmpty(), done);
    QCOMPARE(rig.controller().isReading(), readingAfter);
    QCOMPARE(rig.controller().isPaused(), pausedAfter);
}

void RemoteTest::propertiesFollowReadingAndPause()
{
    Rig rig;
    QVERIFY(rig.publish());
    ChangeListener listener;
    // Subscribes the listener to PropertiesChanged on the rig's object, heard over the caller
    // connection as any other process would hear it.
    QVERIFY(callerConnection().connect(rig.serviceName(), reader_bus::ObjectPath,
                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                       QStringLiteral("PropertiesChanged"), &listener,
                                       SLOT(propertiesChanged(QString, QVariantMap, QStringList))));
    QCOMPARE(busProperty(rig.serviceName(), QStringLiteral("Reading")), QVariant(false));
    QCOMPARE(busProperty(rig.serviceName(), QStringLiteral("Paused")), QVariant(false));

    rig.startReading(QStringLiteral("一。二。"));
    QCOMPARE(busProperty(rig.serviceName(), QStringLiteral("Reading")), QVariant(true));
    rig.controller().togglePause();
    QCOMPARE(busProperty(rig.serviceName(), QStringLiteral("Paused")), QVariant(true));
    // Unpausing before stopping produces the Paused=false entry, which comes before Reading=false
    // in the expected list.
    rig.controller().togglePause();
    rig.controller().stopReading();
    QCOMPARE(busProperty(rig.serviceName(), QStringLiteral("Reading")), QVariant(false));
    QCOMPARE(busProperty(rig.serviceName(), QStringLiteral("Paused")), QVariant(false));

    // Signals on the bus arrive when they arrive.
    const QStringList expected{QStringLiteral("org.vellora.Reader.Reading=true"),
                               QStringLiteral("org.vellora.Reader.Paused=true"),
                               QStringLiteral("org.vellora.Reader.Paused=false"),
                               QStringLiteral("org.vellora.Reader.Reading=false")};
    // QTRY_COMPARE keeps running the event loop until the list matches or the default timeout
    // passes. The list must match in order, one entry per change.
    QTRY_COMPARE(listener.heard, expected);
}

void RemoteTest::readTextReadsItAsANewDocument()
{
    Rig rig;
    QVERIFY(rig.publish());
    rig.startReading(QStringLiteral("旧的。"));
    ReaderClient client(rig.serviceName(), callerConnection());

    // Whitespace-only text is refused with a message, and the old document stays in the editor.
    const ActionResult blank = client.readText(QStringLiteral("  \n"));
    QVERIFY(!blank.done);
    QVERIFY(!blank.message.isEmpty());
    QCOMPARE(rig.editorText(), QStringLiteral("旧的。"));

    const QString text = QStringLiteral("你好。Hello world.");
    QVERIFY(client.readText(text).done);
    QCOMPARE(rig.editorText(), text);
    QVERIFY(rig.controller().isReading());
    QCOMPARE(rig.windowState.caption(), ReadingController::taskCaption());
}

void RemoteTest::filesFromAnotherProcess_data()
{
    QTest::addColumn<QString>("method");
    // The test body replaces FILE with the full path of the file it writes.
    QTest::addColumn<QString>("path"); // FILE: an existing file
    QTest::addColumn<bool>("done");
    QTest::addColumn<bool>("reading");
    QTest::newRow("open") << "open" << "FILE" << true << false;
    QTest::newRow("read") << "read" << "FILE" << true << true;
    // The caller's working folder is not the program's: a name relative to it is refused
    // even where it would name the file here.
    QTest::newRow("relative path") << "open" << "文章.txt" << false << false;
    QTest::newRow("missing file") << "read" << "/nonexistent/a.txt" << false << false;
}

void RemoteTest::filesFromAnotherProcess()
{
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(bool, done);
    QFETCH(bool, reading);
    Rig rig;
    QVERIFY(rig.publish());
    QTemporaryDir files;
    const QString file = writeTextFile(files, QStringLiteral("文章.txt"), QStringLiteral("第一句。第二句。"));
    // Only the rows holding FILE change; the relative and missing paths are used as written.
    path.replace(QStringLiteral("FILE"), file);
    const QString workingFolder = QDir::currentPath();
    // With the working folder set to where 文章.txt lies, the relative name would resolve in this
    // process. The refusal therefore does not come from the file being absent. The scope guard
    // restores the folder even when a check returns early.
    QVERIFY(QDir::setCurrent(files.path()));
    const auto restore = qScopeGuard([&] { QDir::setCurrent(workingFolder); });
    ReaderClient client(rig.serviceName(), callerConnection());

    // "read" sends one path to readFile; any other method sends a one-element list to openFiles.
    const ActionResult result = method == QStringLiteral("read") ? client.readFile(path) : client.openFiles({path});
    QCOMPARE(result.done, done);
    QCOMPARE(result.message.isEmpty(), done);
    // The editor holds the file's text exactly when the call succeeded.
    QCOMPARE(rig.editorText() == QStringLiteral("第一句。第二句。"), done);
    QCOMPARE(rig.controller().isReading(), reading);
}

// The name of a data directory is claimed once; a second claim learns it is taken,
// and a program with another data directory has a name of its own.
void RemoteTest::oneProgramPerDataDirectory()
{
    Rig first;
    QVERIFY(first.publish());
    // Same name, but on the caller connection: the claim is refused, and publishing without owning
    // the name fails.
    ReaderBus second(first.serviceName(), callerConnection());
    QCOMPARE(second.claim(), ReaderBus::Claim::Taken);
    QVERIFY(!second.publish(first.remote->control()));

    Rig other;
    QVERIFY(other.serviceName() != first.serviceName());
    QVERIFY(other.publish());
    // An empty directory gives the bare name, and "/sub/.." resolves back to the same directory,
    // so it gives the same name.
    QCOMPARE(reader_bus::serviceName(QString()), QStringLiteral("org.vellora.Reader"));
    QCOMPARE(reader_bus::serviceName(first.dataDir.path() + QStringLiteral("/sub/..")), first.serviceName());
}

void RemoteTest::commandLineActions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("errorOutput");
    QTest::addColumn<QString>("editorText");
    QTest::addColumn<bool>("reading");
    QTest::addColumn<bool>("paused");
    // Each row starts from a rig already reading "一。二。"; editorText is what the editor must hold
    // afterwards.
    QTest::newRow("pause") << QStringList{"--action", "pause"} << 0 << "" << "一。二。" << true << true;
    QTest::newRow("stop") << QStringList{"--action", "stop"} << 0 << "" << "一。二。" << false << false;
    QTest::newRow("unknown action") << QStringList{"--action", "shout"} << 1 << "unknown action \"shout\""
                                    << "一。二。" << true << false;
    QTest::newRow("read text") << QStringList{"--read-text", "三。"} << 0 << "" << "三。" << true << false;
}

// `vellora --action` from outside, as a desktop shortcut runs it, against the program
// this test publishes.
void RemoteTest::commandLineActions()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, errorOutput);
    QFETCH(QString, editorText);
    QFETCH(bool, reading);
    QFETCH(bool, paused);
    Rig rig;
    QVERIFY(rig.publish());
    rig.startReading(QStringLiteral("一。二。"));

    // --data-dir is appended so the executable targets this Rig's service name.
    const Finished finished = runVellora(arguments + QStringList{QStringLiteral("--data-dir"), rig.dataDir.path()});
    QCOMPARE(finished.status, status);
    QVERIFY2(finished.errorOutput.contains(errorOutput), qPrintable(finished.errorOutput));
    // Standard error is empty exactly when the exit status is 0.
    QCOMPARE(finished.errorOutput.isEmpty(), status == 0);
    QCOMPARE(rig.editorText(), editorText);
    QCOMPARE(rig.controller().isReading(), reading);
    QCOMPARE(rig.controller().isPaused(), paused);
}

void RemoteTest::commandLineWithoutARunningProgram_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("action") << QStringList{"--action", "start"};
    QTest::newRow("read text") << QStringList{"--read-text", "你好"};
}

void RemoteTest::commandLineWithoutARunningProgram()
{
    QFETCH(QStringList, arguments);
    // A program runs, but with another data directory: it is not the one asked for.
    Rig running;
    QVERIFY(running.publish());
    // A fresh directory whose name no program has claimed.
    QTemporaryDir dataDir;
    const Finished finished = runVellora(arguments + QStringList{QStringLiteral("--data-dir"), dataDir.path()});
    QCOMPARE(finished.status, 1);
    QCOMPARE(finished.errorOutput, QStringLiteral("vellora: Vellora is not running\n"));
    // The other running program was not touched.
    QVERIFY(!running.controller().isReading());
}

void RemoteTest::actionListNeedsNoProgram()
{
    // No Rig and no --data-dir: listing the actions works without any running program. It prints
    // one name per line, with a trailing newline.
    const Finished finished = runVellora({QStringLiteral("--action"), QStringLiteral("list")});
    QCOMPARE(finished.status, 0);
    QCOMPARE(finished.output, actionNames().join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // Guards against an empty list making the comparison above pass trivially.
    QVERIFY(actionNames().contains(QStringLiteral("start")));
}

void RemoteTest::secondStartHandsOver_data()
{
    // The test body replaces FILE inside each argument with the full path of the file it writes.
    QTest::addColumn<QStringList>("arguments"); // FILE: an existing file
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("reading");
    QTest::newRow("a file") << QStringList{"FILE"} << 0 << true << false;
    QTest::newRow("--read a file") << QStringList{"--read", "FILE"} << 0 << true << true;
    QTest::newRow("no file: the window comes forward") << QStringList{} << 0 << false << false;
    QTest::newRow("a missing file") << QStringList{"missing.txt"} << 1 << false << false;
}

// A second start with the same data directory gives its file to the running program
// and ends, leaving the data files to the one program that writes them.
void RemoteTest::secondStartHandsOver()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(bool, opened);
    QFETCH(bool, reading);
    Rig rig;
    QVERIFY(rig.publish());
    // The window starts hidden, so the visibility check below shows whether the handover brought
    // it forward.
    QVERIFY(!rig.window.isVisible());
    QTemporaryDir files;
    const QString file = writeTextFile(files, QStringLiteral("文章.txt"), QStringLiteral("第一句。第二句。"));
    arguments.replaceInStrings(QStringLiteral("FILE"), file);

    const Finished finished = runVellora(arguments + QStringList{QStringLiteral("--data-dir"), rig.dataDir.path()});
    QVERIFY2(finished.status == status, qPrintable(finished.errorOutput));
    QCOMPARE(rig.editorText() == QStringLiteral("第一句。第二句。"), opened);
    QCOMPARE(rig.controller().isReading(), reading);
    // On a successful handover the window is shown; on failure it stays hidden.
    QCOMPARE(rig.window.isVisible(), status == 0);
    // The second start made no data files of its own.
    QVERIFY(QDir(rig.dataDir.path()).isEmpty());
}

// The program itself, started as a user starts it, publishes the interface once it has
// started, and its reading answers to the calls.
void RemoteTest::theStartedProgramAnswers()
{
    QTemporaryDir dataDir;
    // Computed the same way the program computes it from its --data-dir.
    const QString service = reader_bus::serviceName(dataDir.path());
    QProcess program;
    program.setProcessEnvironment(programEnvironment());
    QSignalSpy finished(&program, &QProcess::finished);
    program.start(QStringLiteral(VELLORA_EXECUTABLE), {QStringLiteral("--data-dir"), dataDir.path()});
    QVERIFY(program.waitForStarted());
    // The program takes its time to start; its interface is there when it is there.
    QTRY_VERIFY_WITH_TIMEOUT(busProperty(service, QStringLiteral("Reading")).isValid(), 60000);
    // Once the interface answers, the program is not yet reading.
    QCOMPARE(busProperty(service, QStringLiteral("Reading")), QVariant(false));

    // Long enough to be still reading when asked: the sound output paces in real time.
    const Finished read = runVellora({QStringLiteral("--read-text"), QStringLiteral("这是一句话。").repeated(30),
                                      QStringLiteral("--data-dir"), dataDir.path()});
    // On failure, the child's stderr is printed.
    QVERIFY2(read.status == 0, qPrintable(read.errorOutput));
    QCOMPARE(busProperty(service, QStringLiteral("Reading")), QVariant(true));
    const Finished pause = runVellora({QStringLiteral("--action"), QStringLiteral("pause"), QStringLiteral("--data-dir"),
                                       dataDir.path()});
    QVERIFY2(pause.status == 0, qPrintable(pause.errorOutput));
    QCOMPARE(busProperty(service, QStringLiteral("Paused")), QVariant(true));
    const ActionResult stop = ReaderClient(service, callerConnection()).action(QStringLiteral("stop"));
    QVERIFY2(stop.done, qPrintable(stop.message));
    QCOMPARE(busProperty(service, QStringLiteral("Reading")), QVariant(false));
    // The running program wrote its data file here, unlike the second start in
    // secondStartHandsOver, which left its directory empty.
    QVERIFY(QFile::exists(dataDir.filePath(QStringLiteral("ini.ini"))));

    // On Unix, terminate sends SIGTERM. The exit code 0 check requires the program to end normally
    // on that signal rather than be killed by it.
    program.terminate();
    QVERIFY(finished.wait(30000));
    QCOMPARE(program.exitCode(), 0);
    // Its name went with it.
    QCOMPARE(ReaderClient(service, callerConnection()).action(QStringLiteral("start")).message,
             ReaderClient::NotRunning);
}

int main(int argc, char *argv[])
{
    // A session bus of the test's own, in place before the application object exists
    // (the platform may reach the bus as it starts): the test never reaches the user's.
    const vellora::test::PrivateBus bus;
    // Without the private bus no test could run, so the run ends with status 1 before any test.
    if (!bus.started()) {
        std::fputs("tst_remote: dbus-daemon (package dbus-daemon) did not start a private session bus\n", stderr);
        return 1;
    }
    // Set before QApplication, so every Qt session-bus connection in this process goes to the
    // private bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    QApplication app(argc, argv);
    RemoteTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_remote.moc"
