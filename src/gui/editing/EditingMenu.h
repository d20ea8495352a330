#pragma once

#include "core/editing/EditingCommands.h"

#include <QMap>
#include <QObject>

class QAction;
class QMenu;

namespace vellora {

class CommandRegistry;

// The items of the editor's menu "编辑" and its sub-menu "文本编辑工具": one item per
// registered editing command (EditingCommands::commandId), named after its caption. The
// items only run their commands; whoever wires the editor attaches the handlers.
// "自动换行" carries the check mark of its command. The find items show their keys.
class EditingMenu : public QObject {
    Q_OBJECT
public:
    explicit EditingMenu(CommandRegistry &commands, QObject *parent = nullptr);

    // Appends the edit, find and format items, and the sub-menu "文本编辑工具" after the find
    // items.
    void addTo(QMenu *menu);
    // The sub-menu alone, for a menu that wants only the tools.
    QMenu *addTextToolsMenu(QMenu *menu);

    QAction *action(EditingCommand command) const { return m_actions.value(command); }

private:
    QAction *addAction(QMenu *menu, EditingCommand command);

    CommandRegistry &m_commands;
    QMap<EditingCommand, QAction *> m_actions;
};

} // namespace vellora
