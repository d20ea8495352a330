#include "app/Application.h"
#include "core/common/ProgramVersion.h"
#include "app/CommandLine.h"
#include "app/DocumentsWiring.h"
#include "app/SpeechCommands.h"
#include "platform/unix/TerminationSignals.h"
#include "core/shell/DataPaths.h"
#include "gui/shell/QtChineseTranslation.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

using namespace vellora;

namespace {

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Vellora"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(ProgramVersion));
}

// Answers the commands that need no display; -1 when the window program should run.
int runWithoutDisplay(int argc, char *argv[], const CommandLine &commandLine)
{
    if (commandLine.wantsHelp()) {
        QCoreApplication app(argc, argv);
        nameApplication();
        std::fputs(qPrintable(commandLine.helpText()), stdout);
        return 0;
    }
    if (commandLine.wantsVersion()) {
        std::printf("%s\n", qPrintable(CommandLine::versionText()));
        return 0;
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (const int status = runSpeechCommand(argc, argv); status >= 0)
        return status;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    CommandLine commandLine;
    if (!commandLine.parse(arguments)) {
        std::fprintf(stderr, "vellora: %s\n", qPrintable(commandLine.errorText()));
        return 2;
    }
    if (const int status = runWithoutDisplay(argc, argv, commandLine); status >= 0)
        return status;

    QApplication app(argc, argv);
    nameApplication();
    // The window hides to the tray; closing a message box must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own dialogs and buttons speak the program's language.
    const QtChineseTranslation qtTexts;

    const QString exeDir = QCoreApplication::applicationDirPath();
    const DataPaths paths = resolveDataPaths(currentDataDirInputs(exeDir, commandLine.dataDir()));
    Application vellora(ShellEnvironment::forRunningProgram(paths));
    QObject::connect(&vellora, &Application::exitRequested, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &vellora, &Application::systemEnding);
    vellora.startUp();
    vellora.documents()->openFromCommandLine(commandLine.files(), commandLine.readFile());
    const int status = app.exec();
    // Changes made while the loop wound down are on disk before the process ends.
    vellora.store().flush();
    return status;
}
