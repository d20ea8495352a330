#pragma once

#include "core/reading/control/ReadingPanel.h"

namespace vellora {

class MainWindow;
class ReadingPanelWidget;

// The reading control's panel on the real window: the reading panel's controls,
// the main window's status line and role page, and the clipboard.
class MainReadingPanel final : public ReadingPanel {
public:
    MainReadingPanel(MainWindow &window, ReadingPanelWidget &panel) : m_window(window), m_panel(panel) {}

    void showReading(bool reading) override;
    void showPaused(bool paused) override;
    void showSpeaking(bool speaking) override;
    void setRolePageEnabled(bool enabled) override;
    void setReadingPageEnabled(bool enabled) override;
    void showModeIndex(int index) override;
    void showRepeatText(const QString &text) override;
    void showProgress(int value, int maximum) override;
    void showStatus(const QString &text) override;
    QString clipboardText() const override;
    void showReadingPage() override;

private:
    MainWindow &m_window;
    ReadingPanelWidget &m_panel;
};

} // namespace vellora
