/*
 * Fills the edit menu from EditingCommands' groups, creating each item through
 * CommandAction::addTo and recording it by command so action() can find it. Separators go between
 * groups. The "文本编辑工具" sub-menu follows the group that holds Find.
 */
#include "gui/editing/EditingMenu.h"

#include "gui/shell/CommandAction.h"

#include <QMenu>

namespace vellora {

namespace {

// The keys the editor takes from key releases; shown beside their items.
QKeySequence keyOf(EditingCommand command)
{
    // Every other command gets an empty sequence, so it has no shortcut.
    switch (command) {
    case EditingCommand::Find: return QKeySequence(QStringLiteral("Ctrl+F"));
    case EditingCommand::Replace: return QKeySequence(QStringLiteral("Ctrl+R"));
    case EditingCommand::FindNext: return QKeySequence(QStringLiteral("F3"));
    case EditingCommand::FindPrevious: return QKeySequence(QStringLiteral("Shift+F3"));
    default: return {};
    }
}

} // namespace

EditingMenu::EditingMenu(CommandRegistry &commands, QObject *parent) : QObject(parent), m_commands(commands) {}

QAction *EditingMenu::addAction(QMenu *menu, EditingCommand command)
{
    QAction *action = CommandAction::addTo(menu, m_commands, EditingCommands::commandId(command));
    action->setShortcut(keyOf(command));
    // QMap::insert replaces an existing entry, so if a command is added twice, action() returns
    // the later item.
    m_actions.insert(command, action);
    return action;
}

void EditingMenu::addTo(QMenu *menu)
{
    const QList<QList<EditingCommand>> groups = EditingCommands::editGroups();
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (i > 0)
            menu->addSeparator();
        for (const EditingCommand command : groups.at(i))
            addAction(menu, command);
        // If no group contains Find, addTo adds no tools sub-menu.
        if (groups.at(i).contains(EditingCommand::Find)) {
            menu->addSeparator();
            addTextToolsMenu(menu);
        }
    }
}

QMenu *EditingMenu::addTextToolsMenu(QMenu *menu)
{
    QMenu *tools = menu->addMenu(QStringLiteral("文本编辑工具"));
    tools->setObjectName(QStringLiteral("文本编辑工具"));
    const QList<QList<EditingCommand>> groups = EditingCommands::textToolGroups();
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (i > 0)
            tools->addSeparator();
        for (const EditingCommand command : groups.at(i))
            addAction(tools, command);
    }
    return tools;
}

} // namespace vellora
