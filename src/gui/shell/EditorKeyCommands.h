#pragma once

#include <QObject>
#include <QString>
#include <Qt>

#include <functional>

class QWidget;

namespace vellora {

class CommandRegistry;

// Keys of the main editor that run commands when they are released (Ctrl+F, F3, F5, ...).
// Only in the skinned window styles: in the plain resizable style the menu bar carries
// the same keys as shortcuts, and the editor leaves them to it. Installed as an event
// filter on the editor.
class EditorKeyCommands : public QObject {
    Q_OBJECT
public:
    // The command a key with its modifiers runs, or "" for none.
    using KeyMap = std::function<QString(int key, Qt::KeyboardModifiers modifiers)>;

    EditorKeyCommands(QWidget &editor, CommandRegistry &commands, KeyMap keys, std::function<bool()> plainStyle,
                      QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_editor;
    CommandRegistry &m_commands;
    KeyMap m_keys;
    std::function<bool()> m_plainStyle;
    // The key last pressed that runs a command, with its modifiers, until released.
    int m_pressedKey = 0;
    Qt::KeyboardModifiers m_pressedModifiers;
};

} // namespace vellora
