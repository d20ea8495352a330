#include "gui/shell/CommandAction.h"

#include "core/commands/CommandRegistry.h"

#include <QMenu>
#include <QPointer>

namespace vellora {

CommandAction::CommandAction(QMenu *menu, CommandRegistry &commands, const QString &id, Naming naming)
    : QAction(commands.text(id, menu->objectName()), menu), m_id(id)
{
    if (naming == Naming::AfterText)
        setObjectName(text());
    setCheckable(commands.isCheckable(id));
    setChecked(commands.isChecked(id));
    setEnabled(commands.isEnabled(id));

    connect(&commands, &CommandRegistry::enabledChanged, this, [this](const QString &changed, bool enabled) {
        if (changed == m_id)
            setEnabled(enabled);
    });
    connect(&commands, &CommandRegistry::checkedChanged, this, [this](const QString &changed, bool checked) {
        if (changed == m_id)
            setChecked(checked);
    });
    // The registry as context: a click after it is gone does nothing.
    connect(this, &QAction::triggered, &commands, [this, &commands] {
        const QString command = m_id;
        const QPointer<CommandAction> self(this); // a handler may close the menu for good
        commands.trigger(command);
        // A click flips the item's own check; the command's state decides what it shows.
        if (self)
            setChecked(commands.isChecked(command));
    });
}

CommandAction *CommandAction::addTo(QMenu *menu, CommandRegistry &commands, const QString &id, Naming naming)
{
    auto *action = new CommandAction(menu, commands, id, naming);
    menu->addAction(action);
    return action;
}

CommandAction *CommandAction::insertInto(QMenu *menu, QAction *before, CommandRegistry &commands, const QString &id)
{
    auto *action = new CommandAction(menu, commands, id, Naming::AfterText);
    menu->insertAction(before, action);
    return action;
}

} // namespace vellora
