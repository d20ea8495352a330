#include "gui/shell/EditorKeyCommands.h"

#include "core/commands/CommandRegistry.h"

#include <QKeyEvent>
#include <QWidget>

namespace vellora {

EditorKeyCommands::EditorKeyCommands(QWidget &editor, CommandRegistry &commands, KeyMap keys,
                                     std::function<bool()> plainStyle, QObject *parent)
    : QObject(parent), m_editor(editor), m_commands(commands), m_keys(std::move(keys)),
      m_plainStyle(std::move(plainStyle))
{
    editor.installEventFilter(this);
}

bool EditorKeyCommands::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched != &m_editor
        || (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease))
        return false;
    if (m_plainStyle && m_plainStyle())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    QString command = m_keys(key->key(), modifiers);
    if (type == QEvent::KeyPress && !key->isAutoRepeat()) {
        // People often let go of Ctrl or Shift a moment before the key: its release must
        // still run what the press meant.
        m_pressedKey = command.isEmpty() ? 0 : key->key();
        m_pressedModifiers = modifiers;
    }
    if (type == QEvent::KeyRelease && !key->isAutoRepeat() && key->key() == m_pressedKey)
        command = m_keys(key->key(), m_pressedModifiers);
    if (command.isEmpty())
        return false;
    if (type == QEvent::ShortcutOverride) {
        // The editor keeps the key from the menus' shortcuts; the release runs the command.
        event->accept();
        return true;
    }
    if (type == QEvent::KeyRelease && !key->isAutoRepeat()) {
        m_pressedKey = 0;
        m_commands.trigger(command);
    }
    return true;
}

} // namespace vellora
