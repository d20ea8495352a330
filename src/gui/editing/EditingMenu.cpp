#include "gui/editing/EditingMenu.h"

#include <QAction>
#include <QMenu>

namespace vellora {

EditingMenu::EditingMenu(QObject *parent) : QObject(parent) {}

QAction *EditingMenu::addAction(QMenu *menu, EditingCommand command)
{
    const QString caption = EditingCommands::caption(command);
    QAction *action = menu->addAction(caption);
    action->setObjectName(caption);
    if (command == EditingCommand::WordWrap)
        action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, command] { emit triggered(command); });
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

void EditingMenu::setWordWrapChecked(bool checked)
{
    if (QAction *wrap = m_actions.value(EditingCommand::WordWrap))
        wrap->setChecked(checked);
}

} // namespace vellora
