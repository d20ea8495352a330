/*
 * Checks requests that come from other processes before passing them to the action runner or the
 * remote target, and tracks the reading and paused flags for them. A request fails with a message
 * at its first failed check, or when the target returns false. Success returns done with an empty
 * message.
 */
#include "core/remote/RemoteControl.h"

#include <QFileInfo>

namespace vellora {

RemoteControl::RemoteControl(ActionRunner &actions, RemoteTarget &target, QObject *parent)
    : QObject(parent), m_actions(actions), m_target(target)
{
}

ActionResult RemoteControl::action(const QString &name)
{
    return m_actions.run(name);
}

ActionResult RemoteControl::readText(const QString &text)
{
    // Text that is only whitespace is rejected, but the text passed on is the untrimmed original.
    if (text.trimmed().isEmpty())
        return {false, QStringLiteral("there is no text to read")};
    if (!m_target.readText(text))
        return {false, QStringLiteral("the program cannot read now")};
    return {true, {}};
}

QString RemoteControl::unusablePath(const QString &path)
{
    const QFileInfo file(path);
    // Relative paths are rejected before the file check, so they are never resolved against this
    // process's working folder.
    if (!file.isAbsolute())
        return QStringLiteral("\"%1\" is not an absolute path").arg(path);
    // isFile() is false both for directories and for paths that do not exist.
    if (!file.isFile())
        return QStringLiteral("there is no file \"%1\"").arg(path);
    return {};
}

ActionResult RemoteControl::openFiles(const QStringList &paths)
{
    if (paths.isEmpty())
        return {false, QStringLiteral("no file named")};
    // Every path is checked before the target sees any of them, so one bad path rejects the whole
    // list and opens nothing. The message names the first bad path.
    for (const QString &path : paths) {
        if (const QString why = unusablePath(path); !why.isEmpty())
            return {false, why};
    }
    if (!m_target.openFiles(paths))
        return {false, QStringLiteral("the program cannot open files now")};
    return {true, {}};
}

ActionResult RemoteControl::readFile(const QString &path)
{
    if (const QString why = unusablePath(path); !why.isEmpty())
        return {false, why};
    if (!m_target.readFile(path))
        return {false, QStringLiteral("the program cannot read now")};
    return {true, {}};
}

void RemoteControl::setReading(bool reading)
{
    // Setting the same value again emits nothing, so repeated reports do not repeat the signal.
    if (reading == m_reading)
        return;
    m_reading = reading;
    emit readingChanged(reading);
}

void RemoteControl::setPaused(bool paused)
{
    if (paused == m_paused)
        return;
    m_paused = paused;
    emit pausedChanged(paused);
}

} // namespace vellora
