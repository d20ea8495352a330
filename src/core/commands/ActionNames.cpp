#include "core/commands/ActionNames.h"

#include "core/commands/CommandTable.h"
#include "core/hotkeys/HotkeyTable.h"

namespace vellora {

const QList<ActionName> &actionNameTable()
{
    static const QList<ActionName> table = [] {
        // The hotkeys' actions under their names, then what a desktop shortcut or a
        // script also wants: bringing the window back.
        QList<ActionName> names;
        for (const HotkeyActionName &action : hotkeyActionNames())
            names.append({action.name, action.commandId});
        names.append({QStringLiteral("toggle-window"), command_ids::AppToggleWindow});
        return names;
    }();
    return table;
}

QStringList actionNames()
{
    QStringList names;
    for (const ActionName &action : actionNameTable())
        names << action.name;
    return names;
}

} // namespace vellora
