// vellora-remote: `vellora --action NAME` and `vellora --read-text TEXT`, sent to the
// running program over the session bus. `vellora` starts it in its own place, so that
// only this small program loads the D-Bus libraries.
#include "app/cli/CommandLine.h"
#include "core/commands/ActionNames.h"
#include "core/remote/ReaderBusNames.h"
#include "platform/dbus/ReaderClient.h"
#include "platform/unix/ArgumentBytes.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>

using namespace vellora;

namespace {

int fail(const QString &message, int status)
{
    std::fprintf(stderr, "vellora: %s\n", message.toUtf8().constData());
    return status;
}

QString standardInputText()
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(input.readAll());
}

} // namespace

int main(int argc, char *argv[])
{
    CommandLine commandLine;
    if (!commandLine.parse(CommandLine::arguments(argc, argv)))
        return fail(commandLine.errorText(), 2);
    const CommandLine::Command command = commandLine.command();
    if (command != CommandLine::Command::Action && command != CommandLine::Command::ReadText)
        return fail(QStringLiteral("vellora-remote answers --action and --read-text only"), 2);
    if (command == CommandLine::Command::Action && commandLine.actionName() == CommandLine::ListActions) {
        for (const QString &name : actionNames())
            std::printf("%s\n", name.toUtf8().constData());
        return 0;
    }

    const QCoreApplication app(argc, argv);
    // The program that keeps its data where this command line says, as the window
    // program decides it.
    const QString dataDir = !commandLine.dataDir().isEmpty() ? commandLine.dataDir()
                                                             : argument_bytes::decode(qgetenv("VELLORA_DATA_DIR"));
    ReaderClient reader(reader_bus::serviceName(dataDir));
    ActionResult result;
    if (command == CommandLine::Command::Action) {
        result = reader.action(commandLine.actionName());
    } else {
        const QString text = commandLine.readTextArgument() == CommandLine::StandardInput ? standardInputText()
                                                                                          : commandLine.readTextArgument();
        result = reader.readText(text);
    }
    const int status = result.done ? 0
                       : fail(result.message.isEmpty() ? QStringLiteral("the running program did not do it")
                                                       : result.message,
                              1);
    // Nothing is left to put away, and Qt's D-Bus thread, still at work while statics are
    // destroyed, would add complaints of its own to stderr after the one-line message.
    std::fflush(nullptr);
    std::_Exit(status);
}
