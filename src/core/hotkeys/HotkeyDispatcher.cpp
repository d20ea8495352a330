/*
 * Turns a hotkey into a command in the registry; the hotkey comes by id from a backend or by name
 * as an action. run checks the action's limit against the HotkeyContext, triggers the command, and
 * picks the status text from the action's status kind. The Outcome tells the caller which step
 * ended the call.
 */
#include "core/hotkeys/HotkeyDispatcher.h"

#include "core/commands/CommandRegistry.h"
#include "core/hotkeys/HotkeyTable.h"

namespace vellora {

HotkeyDispatcher::HotkeyDispatcher(CommandRegistry &commands, const HotkeyContext &context, QObject *parent)
    : QObject(parent), m_commands(commands), m_context(context)
{
}

HotkeyDispatcher::Outcome HotkeyDispatcher::activate(int id)
{
    const HotkeyAction *action = hotkeyAction(id);
    // An id with no table entry gives Unknown and runs nothing; runAction does the same for an
    // unknown name.
    return action ? run(*action) : Outcome::Unknown;
}

HotkeyDispatcher::Outcome HotkeyDispatcher::runAction(const QString &name)
{
    const HotkeyAction *action = hotkeyActionNamed(name);
    return action ? run(*action) : Outcome::Unknown;
}

bool HotkeyDispatcher::withinLimit(const HotkeyAction &action) const
{
    switch (action.limit) {
    case HotkeyLimit::Always: return true;
    case HotkeyLimit::WhileReading: return m_context.isReading();
    case HotkeyLimit::NormalReading: return m_context.isNormalReading();
    // Only the first two main tab pages, index 0 and 1.
    case HotkeyLimit::FirstTabs: return m_context.mainTabIndex() == 0 || m_context.mainTabIndex() == 1;
    }
    // Reached only for a value outside the enumerators.
    return false;
}

HotkeyDispatcher::Outcome HotkeyDispatcher::run(const HotkeyAction &action)
{
    if (!withinLimit(action))
        return Outcome::OutsideLimit;
    // The moving actions stop a run first; their text tells whether one was stopped.
    const bool wasReading = m_context.isReading();
    const CommandRegistry::Outcome outcome = m_commands.trigger(action.commandId);
    if (outcome != CommandRegistry::Outcome::Ran) {
        // Said, not silently ignored: the key works, the feature behind it does not yet.
        emit statusMessage(QStringLiteral("热键操作：%1 暂不可用").arg(m_commands.text(action.commandId)));
        return Outcome::Inactive;
    }
    switch (action.statusKind) {
    case HotkeyStatus::Fixed: emit statusMessage(action.status); break;
    case HotkeyStatus::None: break;
    // stoppedStatus when a run was going before the command, otherwise the plain status.
    case HotkeyStatus::IfStopped: emit statusMessage(wasReading ? action.stoppedStatus : action.status); break;
    // The label is read after the command ran, so it shows the new rate; the volume case works the
    // same way.
    case HotkeyStatus::RateLabel: emit statusMessage(action.status + m_context.rateLabelText()); break;
    case HotkeyStatus::VolumeLabel: emit statusMessage(action.status + m_context.volumeLabelText()); break;
    case HotkeyStatus::FirstTabs:
        if (m_context.mainTabIndex() == 0 || m_context.mainTabIndex() == 1)
            emit statusMessage(action.status);
        break;
    }
    return Outcome::Ran;
}

} // namespace vellora
