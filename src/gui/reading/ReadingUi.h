#pragma once

#include <QObject>
#include <memory>

class QMenu;

namespace vellora {

class CommandRegistry;
class EditorReadingView;
class MainReadingPanel;
class MainWindow;
class PauseSymbolTable;
class ScrollSettingsPanel;
class ReadingCommands;
class ReadingController;
class ReadingMenus;
class ReadingNavigator;
class ReadingPanelWidget;
class Settings;
class SpeechEngine;
class TimerFactory;
class WindowState;

// Puts the reading control on the main window: the reading panel on the reading
// page, the progress bar below the editor, the scroll settings on the settings page,
// the views of the editor and the panel, the menus, the editor's double click and
// right click, and the status line on every selection change.
class ReadingUi : public QObject {
    Q_OBJECT
public:
    ReadingUi(MainWindow &window, WindowState &windowState, Settings &settings, const PauseSymbolTable &table,
              SpeechEngine &mainEngine, SpeechEngine &secondEngine, TimerFactory &timers, CommandRegistry &commands,
              QObject *parent = nullptr);
    ~ReadingUi() override;

    ReadingController &controller() const { return *m_controller; }
    ReadingCommands &commands() const { return *m_commands; }
    ReadingPanelWidget *panel() const { return m_panel; }
    EditorReadingView &editorView() const { return *m_editorView; }
    ReadingMenus &menus() const { return *m_menus; }
    ReadingNavigator &navigator() const { return *m_navigator; }
    ScrollSettingsPanel *scrollSettings() const { return m_scrollSettings; }

    // Start-up: the reading progress over the editor text as it is.
    void resetProgress();
    // Settings to the controls: the reading mode with its repeat count, the scroll settings.
    void applySettings();
    void addTrayItems(QMenu *trayMenu);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MainWindow &m_window;
    Settings &m_settings;
    ReadingPanelWidget *m_panel = nullptr;
    std::unique_ptr<EditorReadingView> m_editorView;
    std::unique_ptr<MainReadingPanel> m_panelView;
    std::unique_ptr<ReadingController> m_controller;
    std::unique_ptr<ReadingCommands> m_commands;
    std::unique_ptr<ReadingMenus> m_menus;
    std::unique_ptr<ReadingNavigator> m_navigator;
    ScrollSettingsPanel *m_scrollSettings = nullptr;
};

} // namespace vellora
