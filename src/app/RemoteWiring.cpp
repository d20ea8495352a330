/*
 * Carries remote requests over to the documents and reading parts, and keeps the RemoteControl's
 * reading and paused state in step with the reading controller. A request answers false when a
 * part it needs was passed as null, so the caller can report it as not done. Reading state is only
 * followed when a reading part exists.
 */
#include "app/RemoteWiring.h"

#include "app/DocumentsWiring.h"
#include "app/ReadingWiring.h"
#include "core/reading/control/ReadingCommands.h"
#include "core/reading/control/ReadingController.h"
#include "gui/reading/ReadingUi.h"
#include "gui/shell/MainWindow.h"

namespace vellora {

// m_registryActions is declared before m_control, so it is already built when m_control takes a
// reference to it as the fallback runner.
RemoteWiring::RemoteWiring(CommandRegistry &commands, MainWindow &window, DocumentsWiring *documents,
                           ReadingWiring *reading, ActionRunner *actions)
    : m_window(window), m_documents(documents), m_reading(reading), m_registryActions(commands),
      m_control(actions ? *actions : m_registryActions, *this)
{
    // Without a reading part, the control keeps the state it was built with and is never updated.
    if (!reading)
        return;
    ReadingController &controller = reading->controller();
    // The current state is copied first, because the signals below report only later changes.
    m_control.setReading(controller.isReading());
    m_control.setPaused(controller.isPaused());
    QObject::connect(&controller, &ReadingController::readingChanged, &m_control, &RemoteControl::setReading);
    QObject::connect(&controller, &ReadingController::pausedChanged, &m_control, &RemoteControl::setPaused);
}

bool RemoteWiring::readText(const QString &text)
{
    if (!m_reading)
        return false;
    // As a scheduled "@朗读指定内容": a new document, read at once, the caption telling
    // a task run until it stops.
    m_reading->ui().commands().readText(text);
    return true;
}

bool RemoteWiring::openFiles(const QStringList &paths)
{
    if (!m_documents)
        return false;
    // The user started the program for these files: they see them.
    showWindow();
    // Files are passed as the first argument with an empty second, which is the opposite of
    // readFile's call below.
    m_documents->openFromCommandLine(paths, QString());
    return true;
}

bool RemoteWiring::readFile(const QString &path)
{
    // Reading a file needs both parts, so either one being null gives false even though only the
    // documents are called.
    if (!m_documents || !m_reading)
        return false;
    showWindow();
    m_documents->openFromCommandLine({}, path);
    return true;
}

void RemoteWiring::showWindow()
{
    // showNormal brings the window back from hidden, minimized or maximized; raise and activate
    // then put it in front.
    m_window.showNormal();
    m_window.raise();
    m_window.activateWindow();
}

} // namespace vellora
