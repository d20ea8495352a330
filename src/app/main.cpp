// vellora-window: the program with its window. The `vellora` executable starts it for
// every command that needs a display, with the same arguments.
#include "app/Application.h"
#include "app/DocumentsWiring.h"
#include "app/cli/CommandLine.h"
#include "app/cli/DisplaylessCommands.h"
#include "core/common/ProgramVersion.h"
#include "core/shell/DataPaths.h"
#include "gui/shell/QtChineseTranslation.h"
#include "platform/unix/ArgumentBytes.h"
#include "platform/unix/PathAlias.h"
#include "platform/unix/TerminationSignals.h"

#include <QApplication>
#include <QCoreApplication>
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
    const int status = app.exec();
    // Changes made while the loop wound down are on disk before the process ends.
    vellora.store().flush();
    return status;
}
