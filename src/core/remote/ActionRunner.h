#pragma once

#include <QString>

namespace vellora {

class CommandRegistry;

// What an action asked for from outside did: done, or why not.
struct ActionResult {
    bool done = false;
    QString message;
};

// Runs an action by its public name (see ActionNames.h). Nothing runs by default: every
// name is unknown.
class ActionRunner {
public:
    virtual ~ActionRunner() = default;
    virtual ActionResult run(const QString &name);

protected:
    static ActionResult unknown(const QString &name);
};

// Runs the command the name maps to through the shared command registry, as a menu
// item or the tray would.
class RegistryActionRunner : public ActionRunner {
public:
    explicit RegistryActionRunner(CommandRegistry &commands) : m_commands(commands) {}
    ActionResult run(const QString &name) override;

private:
    CommandRegistry &m_commands;
};

} // namespace vellora
