// vellora-window: the program with its window. The `vellora` executable starts it for
// every command that needs a display, with the same arguments.
#include "app/Application.h"
#include "app/DocumentsWiring.h"
#include "app/HotkeyWiring.h"
#include "app/RemoteWiring.h"
#include "app/cli/CommandLine.h"
#include "app/cli/DisplaylessCommands.h"
#include "core/common/ProgramVersion.h"
#include "core/remote/ReaderBusNames.h"
#include "core/shell/DataPaths.h"
#include "gui/shell/QtChineseTranslation.h"
#include "platform/dbus/ReaderBus.h"
#include "platform/dbus/ReaderClient.h"
#include "platform/unix/ArgumentBytes.h"
#include "platform/unix/PathAlias.h"
#include "platform/unix/TerminationSignals.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

using namespace vellora;

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "vellora: %s\n", message.toUtf8().constData());
    return 2;
}

// The paths of the command line as Qt's file classes must be given them.
struct WindowArguments {
    QString dataDirArgument; // as given: it names the program's bus name
    QString dataDir;
    QString readFile;
    QStringList files;
};

std::optional<WindowArguments> windowArguments(const CommandLine &commandLine, QString *error)
{
    WindowArguments arguments;
    // VELLORA_DATA_DIR names the data directory as --data-dir does (which wins), and its
    // bytes may just as well not be UTF-8.
    const QString dataDirArgument = !commandLine.dataDir().isEmpty()
                                        ? commandLine.dataDir()
                                        : argument_bytes::decode(qgetenv("VELLORA_DATA_DIR"));
    arguments.dataDirArgument = dataDirArgument;
    if (!dataDirArgument.isEmpty()) {
        const std::optional<QString> dataDir = PathAlias::forArgument(dataDirArgument, PathAlias::Kind::Folder, error);
        if (!dataDir)
            return std::nullopt;
        arguments.dataDir = *dataDir;
    }
    if (!commandLine.readFile().isEmpty()) {
        const std::optional<QString> readFile =
            PathAlias::forArgument(commandLine.readFile(), PathAlias::Kind::File, error);
        if (!readFile)
            return std::nullopt;
        arguments.readFile = *readFile;
    }
    for (const QString &file : commandLine.files()) {
        const std::optional<QString> path = PathAlias::forArgument(file, PathAlias::Kind::File, error);
        if (!path)
            return std::nullopt;
        arguments.files << *path;
    }
    return arguments;
}

// The program already runs with this data directory: it gets the files (or shows its
// window) and this start ends, instead of a second program writing the same files.
int handOver(const QString &serviceName, const WindowArguments &arguments)
{
    // The running program has its own working folder; a path reached through one of our
    // own handles (PathAlias) means nothing to it.
    const auto transferable = [](const QString &path, QString *absolute) {
        *absolute = QFileInfo(path).absoluteFilePath();
        return !absolute->startsWith(QLatin1String("/proc/self/"));
    };
    ReaderClient reader(serviceName);
    ActionResult result;
    QString path;
    if (!arguments.readFile.isEmpty()) {
        if (!transferable(arguments.readFile, &path))
            return fail(QStringLiteral("this file name cannot be handed to the running program"));
        result = reader.readFile(path);
    } else if (!arguments.files.isEmpty()) {
        QStringList paths;
        for (const QString &file : arguments.files) {
            if (!transferable(file, &path))
                return fail(QStringLiteral("this file name cannot be handed to the running program"));
            paths << path;
        }
        result = reader.openFiles(paths);
    } else {
        result = reader.showWindow();
    }
    if (!result.done) {
        std::fprintf(stderr, "vellora: the running program: %s\n", result.message.toUtf8().constData());
        return 1;
    }
    return 0;
}

// A termination signal (the session ends, or a kill): the exit steps put the settings
// on disk, then the process ends as the signal's own action would, without closing the
// sound device and the window system by hand. SDL's PulseAudio output blocks its close
// until two seconds after it was opened, and it is opened at start-up.
[[noreturn]] void endOnTermination(Application &vellora)
{
    vellora.systemEnding();
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace

int main(int argc, char *argv[])
{
    CommandLine commandLine;
    if (!commandLine.parse(CommandLine::arguments(argc, argv)))
        return fail(commandLine.errorText());
    // Started directly rather than through `vellora`: the same answers, only slower.
    if (commandLine.command() != CommandLine::Command::Window)
        return runWithoutDisplay(argc, argv, commandLine);
    QString error;
    const std::optional<WindowArguments> arguments = windowArguments(commandLine, &error);
    if (!arguments)
        return fail(error);

    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vellora"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(ProgramVersion));
    // The window hides to the tray; closing a message box must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own dialogs and buttons speak the program's language.
    const QtChineseTranslation qtTexts;

    // Claimed before any data file is touched: a second start only hands over.
    const QString serviceName = reader_bus::serviceName(arguments->dataDirArgument);
    ReaderBus bus(serviceName);
    const ReaderBus::Claim claim = bus.claim();
    if (claim == ReaderBus::Claim::Taken) {
        const int status = handOver(serviceName, *arguments);
        // Nothing of ours to put away; Qt's D-Bus thread, still at work while statics are
        // destroyed, would only add complaints to stderr.
        std::fflush(nullptr);
        std::_Exit(status);
    }
    if (claim == ReaderBus::Claim::NoBus)
        std::fprintf(stderr, "vellora: no remote control (vellora --action): %s\n", bus.errorText().toUtf8().constData());

    const QString exeDir = QCoreApplication::applicationDirPath();
    const DataPaths paths = resolveDataPaths(currentDataDirInputs(exeDir, arguments->dataDir));
    Application vellora(ShellEnvironment::forRunningProgram(paths));
    QObject::connect(&vellora, &Application::exitRequested, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // Unblocks the termination signals `vellora` blocked: one sent while the program
    // loaded is heard as soon as events are processed, and never before someone listens.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &vellora,
                     [&vellora] { endOnTermination(vellora); });
    vellora.startUp();
    vellora.documents()->openFromCommandLine(arguments->files, arguments->readFile);
    RemoteWiring remote(vellora.commands(), *vellora.mainWindow(), vellora.documents(), vellora.reading(),
                        vellora.hotkeys() ? &vellora.hotkeys()->actions() : nullptr);
    if (claim == ReaderBus::Claim::Owned && !bus.publish(remote.control()))
        std::fprintf(stderr, "vellora: no remote control (vellora --action): %s\n", bus.errorText().toUtf8().constData());
    const int status = app.exec();
    // Changes made while the loop wound down are on disk before the process ends.
    vellora.store().flush();
    return status;
}
