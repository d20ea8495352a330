/*
 * Answers every command except Window in the displayless executable. It creates a QCoreApplication
 * only for the commands that need one (Help, ListVoices, Say, Convert). Version prints at once,
 * while Action and ReadText are handed to startRemoteProgram with the original argv. Window gets
 * exit status 2.
 */
#include "app/cli/DisplaylessCommands.h"

#include "app/cli/CommandLine.h"
#include "app/cli/ConvertCommand.h"
#include "app/cli/SpeechCommands.h"
#include "app/cli/WindowProgram.h"
#include "core/common/ProgramVersion.h"

#include <QCoreApplication>
#include <cstdio>

namespace vellora {

int runWithoutDisplay(int &argc, char *argv[], const CommandLine &commandLine)
{
    switch (commandLine.command()) {
    case CommandLine::Command::Version:
        std::printf("%s\n", qPrintable(CommandLine::versionText()));
        return 0;
    // The application name and version are set before helpText(), which needs the QCoreApplication
    // to exist.
    case CommandLine::Command::Help: {
        const QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Vellora"));
        QCoreApplication::setApplicationVersion(QString::fromLatin1(ProgramVersion));
        std::fputs(qPrintable(commandLine.helpText()), stdout);
        return 0;
    }
    case CommandLine::Command::ListVoices:
    case CommandLine::Command::Say: {
        const QCoreApplication app(argc, argv);
        return runSpeechCommand(commandLine);
    }
    case CommandLine::Command::Convert: {
        const QCoreApplication app(argc, argv);
        return runConvertCommand(commandLine);
    }
    case CommandLine::Command::Action:
    case CommandLine::Command::ReadText:
        // Receives the untouched argv, so the remote program sees the same arguments as given.
        return startRemoteProgram(argv);
    case CommandLine::Command::Window:
        break;
    }
    // Reached only for Window, which belongs to the window program.
    std::fputs("vellora: this command needs the window program\n", stderr);
    return 2;
}

} // namespace vellora
