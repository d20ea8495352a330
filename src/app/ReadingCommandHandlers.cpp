/*
 * Registers one handler per reading command id on the registry. Each handler calls the reading
 * controller or the reading commands object it captured by reference, so both must outlive the
 * registry's handlers. The double-click option writes its flag to the settings, and showSettings
 * reads that flag back into the command's check mark.
 */
#include "app/ReadingCommandHandlers.h"

#include "core/commands/CommandTable.h"
#include "core/reading/control/ReadingCommands.h"
#include "core/reading/control/ReadingController.h"
#include "core/shell/Settings.h"

namespace vellora {

namespace {
// One key shared by the option handler, which writes it, and showSettings, which reads it, so the
// two stay in step.
const QString DoubleClickKey = QStringLiteral("双击内容从光标处开始朗读");
} // namespace

ReadingCommandHandlers::ReadingCommandHandlers(CommandRegistry &commands, ReadingController &reading,
                                               ReadingCommands &readingCommands, Settings &settings)
    : m_commands(commands), m_settings(settings)
{
    using namespace command_ids;
    commands.setHandler(ReadingStart, [&reading] {
        // A start from a menu begins afresh even while a run is in progress.
        if (reading.isReading())
            reading.stopReading();
        reading.startReading();
    });
    // The plain pause and stop do nothing when no run is active; the Always variants below call
    // the controller unconditionally.
    commands.setHandler(ReadingPause, [&reading] {
        if (reading.isReading())
            reading.togglePause();
    });
    commands.setHandler(ReadingStop, [&reading] {
        if (reading.isReading())
            reading.stopReading();
    });
    commands.setHandler(ReadingPauseAlways, [&reading] { reading.togglePause(); });
    commands.setHandler(ReadingStopAlways, [&reading] { reading.stopReading(); });
    commands.setHandler(ReadingFromCursor, [&readingCommands] { readingCommands.readFromCursor(); });
    commands.setHandler(ReadingSelectionOnly, [&readingCommands] { readingCommands.readSelectionOnly(); });
    commands.setHandler(ReadingPasteAndRead, [&readingCommands] { readingCommands.pasteAndRead(); });
    commands.setHandler(ReadingJumpToPosition, [&reading] { reading.jumpToReadingPosition(); });
    // Only the key is written here; the check mark is set from the same key when showSettings runs
    // at ApplySettings.
    commands.setOptionHandler(ReadingDoubleClickFromCursor,
                              [&settings](bool on) { settings.setFlag(DoubleClickKey, on); });
}

void ReadingCommandHandlers::showSettings()
{
    m_commands.setChecked(command_ids::ReadingDoubleClickFromCursor, m_settings.flag(DoubleClickKey));
}

} // namespace vellora
