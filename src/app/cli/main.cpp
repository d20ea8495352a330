// `vellora`: answers the commands that need no display (help, version, speech) with
// Qt Core and the speech adapters alone, and starts the window program for the rest.
#include "app/cli/CommandLine.h"
#include "app/cli/DisplaylessCommands.h"
#include "app/cli/WindowProgram.h"

#include <cstdio>

using namespace vellora;

int main(int argc, char *argv[])
{
    CommandLine commandLine;
    if (!commandLine.parse(CommandLine::arguments(argc, argv))) {
        std::fprintf(stderr, "vellora: %s\n", commandLine.errorText().toUtf8().constData());
        return 2;
    }
    if (commandLine.command() == CommandLine::Command::Window)
        return startWindowProgram(argv);
    return runWithoutDisplay(argc, argv, commandLine);
}
