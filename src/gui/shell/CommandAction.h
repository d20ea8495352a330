#pragma once

#include <QAction>

class QMenu;

namespace vellora {

class CommandRegistry;

// A menu item for a registered command: it shows the command's text for its menu
// (chosen by the menu's object name), follows the command's enabled and checked
// state, and runs the command through the registry, so a click and trigger(id) do
// the same. The item belongs to its menu.
class CommandAction : public QAction {
    Q_OBJECT
public:
    enum class Naming { AfterText, Unnamed };

    // Appends the item; its object name is its text unless Naming::Unnamed.
    static CommandAction *addTo(QMenu *menu, CommandRegistry &commands, const QString &id,
                                Naming naming = Naming::AfterText);
    // Inserts the item before another one (appends when before is null).
    static CommandAction *insertInto(QMenu *menu, QAction *before, CommandRegistry &commands, const QString &id);

    const QString &commandId() const { return m_id; }

private:
    CommandAction(QMenu *menu, CommandRegistry &commands, const QString &id, Naming naming);

    QString m_id;
};

} // namespace vellora
