#pragma once

#include "core/remote/ActionRunner.h"

#include <QObject>
#include <memory>

namespace vellora {

class CommandRegistry;
class HotkeyBackend;
class HotkeyCommandHandlers;
class HotkeyDispatcher;
class HotkeyRegistrar;
class HotkeySettingsModel;
class MainWindow;
class ReadingHotkeyContext;
class ReadingWiring;
class Settings;
class VoiceWiring;

// Hotkeys in the program: the twenty reading hotkeys and the three single ones
// registered on the backend (X11 grabs, or a stand-in where the session allows none)
// in the chosen scope, their actions run by the dispatcher with its limits and status
// texts, and the "热键设置" part of the settings page. The same actions serve the
// remote control by name.
class HotkeyWiring : public QObject {
    Q_OBJECT
public:
    HotkeyWiring(MainWindow &window, Settings &settings, CommandRegistry &commands, const QString &dataDir,
                 std::unique_ptr<HotkeyBackend> backend, ReadingWiring &reading, VoiceWiring &voices,
                 QObject *parent = nullptr);
    ~HotkeyWiring() override;

    // Registers the stored hotkeys; after the settings are loaded and the window is made.
    void startUp();
    // Runs actions by name as the hotkeys do (the remote control's door).
    ActionRunner &actions() { return *m_actions; }
    HotkeySettingsModel &settingsModel() { return *m_settings; }
    HotkeyBackend &backend() { return *m_backend; }

private:
    std::unique_ptr<HotkeyBackend> m_backend;
    std::unique_ptr<HotkeyRegistrar> m_registrar;
    std::unique_ptr<HotkeySettingsModel> m_settings;
    std::unique_ptr<HotkeyCommandHandlers> m_handlers;
    std::unique_ptr<ReadingHotkeyContext> m_context;
    std::unique_ptr<HotkeyDispatcher> m_dispatcher;
    std::unique_ptr<ActionRunner> m_actions;
};

} // namespace vellora
