/*
 * Carries the reading control's display calls onto the real window. Reading, paused, speaking,
 * mode, repeat text and progress go to the reading panel widget. Status text, and the enabling and
 * choosing of the role and reading tabs, go to the main window. Clipboard text is read from the
 * application clipboard.
 */
#include "gui/reading/MainReadingPanel.h"

#include "gui/reading/ReadingPanelWidget.h"
#include "gui/shell/MainWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTabWidget>

namespace vellora {

void MainReadingPanel::showReading(bool reading)
{
    m_panel.showReading(reading);
}

void MainReadingPanel::showPaused(bool paused)
{
    m_panel.showPaused(paused);
}

void MainReadingPanel::showSpeaking(bool speaking)
{
    m_panel.showSpeaking(speaking);
}

void MainReadingPanel::setRolePageEnabled(bool enabled)
{
    // Tabs are addressed by the main window's fixed page indices, so RolePage and ReadingPage must
    // match the tab order.
    m_window.tabs()->setTabEnabled(MainWindow::RolePage, enabled);
}

void MainReadingPanel::setReadingPageEnabled(bool enabled)
{
    m_window.tabs()->setTabEnabled(MainWindow::ReadingPage, enabled);
}

void MainReadingPanel::showModeIndex(int index)
{
    m_panel.showModeIndex(index);
}

void MainReadingPanel::showRepeatText(const QString &text)
{
    m_panel.showRepeatText(text);
}

void MainReadingPanel::showProgress(int value, int maximum)
{
    m_panel.showProgress(value, maximum);
}

void MainReadingPanel::showStatus(const QString &text)
{
    m_window.showStatus(text);
}

QString MainReadingPanel::clipboardText() const
{
    return QGuiApplication::clipboard()->text();
}

void MainReadingPanel::showReadingPage()
{
    m_window.tabs()->setCurrentIndex(MainWindow::ReadingPage);
}

} // namespace vellora
