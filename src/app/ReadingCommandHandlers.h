#pragma once

namespace vellora {

class CommandRegistry;
class ReadingCommands;
class ReadingController;
class Settings;

// The handlers behind the reading commands, whichever menu, hotkey or remote call
// runs them, and the state of the double-click option from its key.
class ReadingCommandHandlers {
public:
    ReadingCommandHandlers(CommandRegistry &commands, ReadingController &reading, ReadingCommands &readingCommands,
                           Settings &settings);

    // ApplySettings: the double-click option's check from its key.
    void showSettings();

private:
    CommandRegistry &m_commands;
    Settings &m_settings;
};

} // namespace vellora
