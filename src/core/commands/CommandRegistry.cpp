/*
 * Holds every command by id with its enabled and checked state and one handler, and runs commands
 * by id. The constructor fixes the set and its order; subsystems attach handlers later. trigger()
 * checks the id, the enabled state and the handler before running anything. Both handler kinds are
 * stored as OptionHandler, so trigger() has a single path for plain commands and options.
 */
#include "core/commands/CommandRegistry.h"

#include <QDebug>

namespace vellora {

CommandRegistry::CommandRegistry(const QList<CommandDefinition> &definitions, QObject *parent) : QObject(parent)
{
    for (const CommandDefinition &definition : definitions) {
        // The first definition of an id wins; the later one is skipped and is also left out of
        // m_order.
        if (m_commands.contains(definition.id)) {
            qWarning() << "command defined twice, the first definition kept:" << definition.id;
            continue;
        }
        m_commands.insert(definition.id, Command{definition, true, false, {}});
        m_order << definition.id;
    }
}

CommandRegistry::~CommandRegistry() = default;

CommandRegistry::Command *CommandRegistry::find(const QString &id, const char *use)
{
    const auto it = m_commands.find(id);
    if (it == m_commands.end()) {
        // Only a programming slip names an unknown id here; trigger() reports its own.
        qWarning() << use << "names an unknown command:" << id;
        return nullptr;
    }
    return &it.value();
}

bool CommandRegistry::contains(const QString &id) const
{
    return m_commands.contains(id);
}

QString CommandRegistry::text(const QString &id, const QString &menu) const
{
    const auto it = m_commands.constFind(id);
    if (it == m_commands.constEnd())
        return QString();
    // A menu with no text of its own in menuTexts falls back to the command's text.
    return it->definition.menuTexts.value(menu, it->definition.text);
}

bool CommandRegistry::isCheckable(const QString &id) const
{
    const auto it = m_commands.constFind(id);
    return it != m_commands.constEnd() && it->definition.checkable;
}

void CommandRegistry::setHandler(const QString &id, Handler handler)
{
    if (Command *command = find(id, "setHandler")) {
        Q_ASSERT_X(!command->definition.checkable, "CommandRegistry::setHandler", "an option takes an OptionHandler");
        // Wrapped to take and ignore the bool, so plain commands and options share one stored
        // type.
        command->handler = [run = std::move(handler)](bool) { run(); };
    }
}

void CommandRegistry::setOptionHandler(const QString &id, OptionHandler handler)
{
    if (Command *command = find(id, "setOptionHandler")) {
        Q_ASSERT_X(command->definition.checkable, "CommandRegistry::setOptionHandler", "a plain command takes a Handler");
        command->handler = std::move(handler);
    }
}

bool CommandRegistry::isEnabled(const QString &id) const
{
    const auto it = m_commands.constFind(id);
    return it != m_commands.constEnd() && it->enabled;
}

void CommandRegistry::setEnabled(const QString &id, bool enabled)
{
    Command *command = find(id, "setEnabled");
    // Signals only on a real change; an unknown id is warned about by find() and ignored.
    if (!command || command->enabled == enabled)
        return;
    command->enabled = enabled;
    emit enabledChanged(id, enabled);
}

bool CommandRegistry::isChecked(const QString &id) const
{
    const auto it = m_commands.constFind(id);
    return it != m_commands.constEnd() && it->checked;
}

void CommandRegistry::setChecked(const QString &id, bool checked)
{
    Command *command = find(id, "setChecked");
    // A plain command never gets a check mark, whatever is asked.
    if (!command || !command->definition.checkable || command->checked == checked)
        return;
    command->checked = checked;
    emit checkedChanged(id, checked);
}

CommandRegistry::Outcome CommandRegistry::trigger(const QString &id)
{
    const auto it = m_commands.find(id);
    // Looked up directly rather than through find(), so an unknown id gives an outcome and no
    // warning.
    if (it == m_commands.end())
        return Outcome::UnknownCommand;
    if (!it->enabled)
        return Outcome::Disabled;
    if (!it->handler)
        return Outcome::NoHandler;
    // A copy: the handler may replace handlers or change states, which must not pull
    // the running function out from under it.
    const OptionHandler handler = it->handler;
    bool wanted = false;
    if (it->definition.checkable) {
        // An unchecked option triggers as checked: checked becomes true, checkedChanged(id, true)
        // is emitted, and then the handler gets true. A plain command's wrapper receives false and
        // drops it.
        wanted = !it->checked;
        setChecked(id, wanted);
    }
    handler(wanted);
    return Outcome::Ran;
}

} // namespace vellora
