/*
 * Fills the window's reading menu and editor menu, and a short editor menu it creates itself, with
 * items bound to commands in the shared CommandRegistry. addTrayItems later adds a subset of these
 * items to a tray menu. Each item comes from CommandAction::addTo, so choosing it runs the
 * registered command. contextMenuForEditor picks a menu from the controller's reading state at the
 * moment of the right click.
 */
#include "gui/reading/ReadingMenus.h"

#include "core/commands/CommandTable.h"
#include "core/reading/control/ReadingController.h"
#include "gui/shell/CommandAction.h"
#include "gui/shell/MainWindow.h"

#include <QAction>
#include <QMenu>

namespace vellora {

ReadingMenus::ReadingMenus(MainWindow &window, const ReadingController &reading, CommandRegistry &commands,
                           QObject *parent)
    : QObject(parent), m_window(window), m_reading(reading), m_commands(commands)
{
    using namespace command_ids;
    QMenu *readingMenu = window.readingMenu();
    add(readingMenu, ReadingStart);
    add(readingMenu, ReadingPause);
    add(readingMenu, ReadingStop);
    readingMenu->addSeparator();
    add(readingMenu, ReadingFromCursor);
    add(readingMenu, ReadingSelectionOnly);
    add(readingMenu, ReadingPasteAndRead);
    add(readingMenu, ReadingJumpToPosition);
    // The only item here that is a plain action rather than a registered command; scrollingItem()
    // hands it to the scroll settings.
    m_scrolling = readingMenu->addAction(QStringLiteral("允许滚动条自动向下滚动"));
    m_scrolling->setObjectName(m_scrolling->text());
    CommandAction::addTo(readingMenu, commands, ReadingDoubleClickFromCursor, CommandAction::Naming::Unnamed);

    QMenu *editorMenu = window.editMenu();
    add(editorMenu, ReadingStart);
    // The editor menu uses the Always variants of pause and stop, where the reading menu uses
    // ReadingPause and ReadingStop.
    add(editorMenu, ReadingPauseAlways);
    add(editorMenu, ReadingStopAlways);
    add(editorMenu, ReadingFromCursor);
    add(editorMenu, ReadingSelectionOnly);
    add(editorMenu, ReadingJumpToPosition);
    CommandAction::addTo(editorMenu, commands, ReadingDoubleClickFromCursor, CommandAction::Naming::Unnamed);

    // Parenting to the window makes the window own the menu. No menu bar holds it, so it appears
    // only through contextMenuForEditor.
    m_shortMenu = new QMenu(QStringLiteral("编辑b"), &window);
    m_shortMenu->setObjectName(menu_names::ShortEditor);
    add(m_shortMenu, ReadingPauseAlways);
    add(m_shortMenu, ReadingStopAlways);
    add(m_shortMenu, ReadingJumpToPosition);
}

ReadingMenus::~ReadingMenus() = default;

void ReadingMenus::add(QMenu *menu, const QString &id)
{
    CommandAction::addTo(menu, m_commands, id);
}

void ReadingMenus::addTrayItems(QMenu *trayMenu)
{
    using namespace command_ids;
    add(trayMenu, ReadingStart);
    add(trayMenu, ReadingPause);
    add(trayMenu, ReadingStop);
    add(trayMenu, ReadingPasteAndRead);
}

QMenu *ReadingMenus::contextMenuForEditor() const
{
    // This is evaluated on each right click, so the menu follows the current reading state.
    return m_reading.isReading() ? m_shortMenu : m_window.editMenu();
}

} // namespace vellora
