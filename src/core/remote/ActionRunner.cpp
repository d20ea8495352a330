/*
 * Turns public action names into results. The base runner rejects every name. The registry runner
 * finds the name in the action name table, triggers its command, and maps the registry's outcome
 * to a done flag and a message.
 */
#include "core/remote/ActionRunner.h"

#include "core/commands/ActionNames.h"
#include "core/commands/CommandRegistry.h"

namespace vellora {

ActionResult ActionRunner::run(const QString &name)
{
    return unknown(name);
}

ActionResult ActionRunner::unknown(const QString &name)
{
    return {false, QStringLiteral("unknown action \"%1\" (vellora --action list names them)").arg(name)};
}

ActionResult RegistryActionRunner::run(const QString &name)
{
    // The first table entry with the same name decides the result; later entries with that name
    // are never reached.
    for (const ActionName &action : actionNameTable()) {
        if (action.name != name)
            continue;
        const QString notHere = QStringLiteral("the action \"%1\" is not available in this version").arg(name);
        // A name that is listed but has no command id reports "not available" rather than
        // "unknown".
        if (action.commandId.isEmpty())
            return {false, notHere};
        switch (m_commands.trigger(action.commandId)) {
        case CommandRegistry::Outcome::Ran:
            return {true, {}};
        case CommandRegistry::Outcome::Disabled:
            return {false, QStringLiteral("the action \"%1\" is not possible now").arg(name)};
        // Both of these outcomes give the same message as an empty command id.
        case CommandRegistry::Outcome::UnknownCommand:
        case CommandRegistry::Outcome::NoHandler:
            return {false, notHere};
        }
    }
    // Reached only for names the table does not list.
    return unknown(name);
}

} // namespace vellora
