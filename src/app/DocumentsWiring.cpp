/*
 * Assembles the document side of the main window. It makes the page bar, the window-backed view,
 * the file dialogs and the DocumentController, then attaches the File command handlers and puts
 * the import button on the reading page. The controller is given references to the view and the
 * dialogs. Because they are declared before it, they are destroyed after it. openFromCommandLine
 * sends the start-up arguments either to a single open followed by readAloudRequested, or to the
 * path that handles dropped files.
 */
#include "app/DocumentsWiring.h"

#include "app/DocumentCommandHandlers.h"
#include "core/commands/CommandTable.h"
#include "core/documents/DocumentController.h"
#include "core/shell/Settings.h"
#include "core/shell/SettingsTable.h"
#include "core/shell/WindowState.h"
#include "gui/documents/DocumentCommands.h"
#include "gui/documents/FileDialogs.h"
#include "gui/documents/PageBar.h"
#include "gui/documents/WindowDocumentView.h"
#include "gui/shell/CommandAction.h"
#include "gui/shell/MainWindow.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellora {

namespace {

const QString PlainStyle = QStringLiteral("普通可调节边框窗口");

} // namespace

DocumentsWiring::DocumentsWiring(MainWindow &window, Settings &settings, WindowState &windowState,
                                 CommandRegistry &commands, FailureNotifier *failures)
    : m_registry(commands)
{
    // The page bar sits right under the editor and shows only for a paged document.
    m_pageBar = new PageBar(window.editorPanel());
    m_pageBar->hide();
    // Index 1 puts the bar second in the editor panel's layout, directly under the first widget.
    window.editorPanelLayout()->insertWidget(1, m_pageBar);

    m_view = std::make_unique<WindowDocumentView>(window, *m_pageBar);
    m_dialogs = std::make_unique<FileDialogs>(&window);
    // The reading list and role reading are not part of the program yet: their ports
    // keep their defaults (no entry to select, no role table to write).
    m_controller = std::make_unique<DocumentController>(*m_view, *m_dialogs, windowState, settings);
    if (failures)
        m_controller->setFailureNotifier(*failures);

    attachDocumentCommands(commands, *m_controller);
    // The three steps run in this order: an empty new document, then the open dialog, then the
    // request to read aloud.
    commands.setHandler(command_ids::FileImportAndRead, [this] {
        m_controller->newDocument();
        m_controller->openDocument();
        emit readAloudRequested();
    });
    m_commands = std::make_unique<DocumentCommands>(
        window, *m_pageBar, *m_controller, commands,
        [&settings] { return settings.text(setting_keys::SkinName) == PlainStyle; });
    auto *row = new QHBoxLayout;
    row->addWidget(m_commands->importButton());
    m_commands->importButton()->show();
    row->addStretch(1);
    window.pageLayout(MainWindow::ReadingPage)->addLayout(row);
}

DocumentsWiring::~DocumentsWiring() = default;

void DocumentsWiring::addTrayItems(QMenu *trayMenu)
{
    CommandAction::addTo(trayMenu, m_registry, command_ids::FileImportAndRead);
}

void DocumentsWiring::openFromCommandLine(const QStringList &files, const QString &readFile)
{
    if (!readFile.isEmpty()) {
        // The path is made absolute against the current working directory before the controller
        // gets it. When --read is given, any FILE arguments are ignored.
        m_controller->openPath(QFileInfo(readFile).absoluteFilePath());
        emit readAloudRequested();
        return;
    }
    if (files.isEmpty())
        return;
    QStringList paths;
    for (const QString &file : files)
        paths << QFileInfo(file).absoluteFilePath();
    // All files are handed over in one call, as one drop.
    m_controller->acceptDroppedFiles(paths);
}

} // namespace vellora
