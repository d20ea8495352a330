#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace vellora {

// What a command is before anyone runs it: a stable ASCII id, the text menus show,
// the texts of the menus that show it differently (by the menu's name), and whether
// it is an option with a check mark.
struct CommandDefinition {
    QString id;
    QString text;
    QHash<QString, QString> menuTexts;
    bool checkable = false;
};

// The user commands that menus, the tray, hotkeys and the remote control share. Each
// subsystem attaches the handlers of its commands where it is wired; whoever runs a
// command names it by id. A command is enabled from the start; an option starts
// unchecked until its owner shows its state.
class CommandRegistry : public QObject {
    Q_OBJECT
public:
    // What trigger() did.
    enum class Outcome { Ran, UnknownCommand, Disabled, NoHandler };
    using Handler = std::function<void()>;
    // An option's handler gets the checked state the trigger asked for.
    using OptionHandler = std::function<void(bool checked)>;

    explicit CommandRegistry(const QList<CommandDefinition> &definitions, QObject *parent = nullptr);
    ~CommandRegistry() override;

    bool contains(const QString &id) const;
    // Every id, in the order of the definitions.
    QStringList ids() const { return m_order; }
    // The command's text in the named menu: that menu's own text if it has one, else
    // the command's text; empty for an unknown id.
    QString text(const QString &id, const QString &menu = QString()) const;
    bool isCheckable(const QString &id) const;

    void setHandler(const QString &id, Handler handler);
    void setOptionHandler(const QString &id, OptionHandler handler);

    bool isEnabled(const QString &id) const;
    void setEnabled(const QString &id, bool enabled);
    bool isChecked(const QString &id) const;
    // Shows an option's state as its owner has it; runs no handler.
    void setChecked(const QString &id, bool checked);

    // Runs the command's handler. An option flips its check first and hands the new
    // state to its handler, which may set it back. Nothing runs for an unknown or
    // disabled command, nor for one whose subsystem is not wired; the outcome says which.
    Outcome trigger(const QString &id);

signals:
    void enabledChanged(const QString &id, bool enabled);
    void checkedChanged(const QString &id, bool checked);

private:
    struct Command {
        CommandDefinition definition;
        bool enabled = true;
        bool checked = false;
        OptionHandler handler;
    };
    Command *find(const QString &id, const char *use);

    QHash<QString, Command> m_commands;
    QStringList m_order;
};

} // namespace vellora
