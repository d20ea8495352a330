#pragma once

#include "core/editing/EditingCommands.h"

#include <QMap>
#include <QObject>

class QAction;
class QMenu;

namespace vellora {

// The items of the editor's menu "编辑" and its sub-menu "文本编辑工具": one action per command,
// named after its caption. The items only forward: `triggered` tells which command was
// chosen. "自动换行" carries a check mark the program sets from "换行".
class EditingMenu : public QObject {
    Q_OBJECT
public:
    explicit EditingMenu(QObject *parent = nullptr);

    // Appends the edit, find and format items, and the sub-menu "文本编辑工具" after the find
    // items.
    void addTo(QMenu *menu);
    // The sub-menu alone, for a menu that wants only the tools.
    QMenu *addTextToolsMenu(QMenu *menu);

    QAction *action(EditingCommand command) const { return m_actions.value(command); }
    void setWordWrapChecked(bool checked);

signals:
    void triggered(EditingCommand command);

private:
    QAction *addAction(QMenu *menu, EditingCommand command);

    QMap<EditingCommand, QAction *> m_actions;
};

} // namespace vellora
