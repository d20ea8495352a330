/*
 * Ties the full-screen toggle to the command registry and the window. The command's handler
 * toggles FullScreen, FullScreen's change signal sets the command's check mark, and the window's
 * leave request ends full screen. The command stays enabled for this object's lifetime and is
 * disabled again in the destructor.
 */
#include "app/FullScreenWiring.h"

#include "core/commands/CommandRegistry.h"
#include "core/commands/CommandTable.h"
#include "core/shell/FullScreen.h"
#include "gui/shell/CommandAction.h"
#include "gui/shell/MainWindow.h"

#include <QMenu>

namespace vellora {

FullScreenWiring::FullScreenWiring(MainWindow &window, CommandRegistry &commands, QObject *parent)
    : QObject(parent), m_commands(commands), m_fullScreen(std::make_unique<FullScreen>(window))
{
    using command_ids::SubtitleFullScreen;
    commands.setHandler(SubtitleFullScreen, [this] { m_fullScreen->toggle(); });
    commands.setEnabled(SubtitleFullScreen, true);
    connect(m_fullScreen.get(), &FullScreen::fullScreenChanged, this,
            [&commands](bool on) { commands.setChecked(SubtitleFullScreen, on); });
    connect(&window, &MainWindow::leaveFullScreenRequested, m_fullScreen.get(), &FullScreen::leave);

    // After the subtitle's item, in its group.
    CommandAction::addTo(window.readingMenu(), commands, SubtitleFullScreen, CommandAction::Naming::Unnamed);
    QMenu *editor = window.editMenu();
    CommandAction::addTo(editor, commands, SubtitleFullScreen, CommandAction::Naming::Unnamed);
    editor->addAction(window.exitFullScreenAction());
}

FullScreenWiring::~FullScreenWiring()
{
    // Disabled here so that, once this object and its FullScreen are gone, the command can no
    // longer be run.
    m_commands.setEnabled(command_ids::SubtitleFullScreen, false);
}

} // namespace vellora
