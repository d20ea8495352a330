#pragma once

#include "core/commands/CommandTable.h"
#include "core/shell/WindowState.h"
#include "fakes/SpeechRig.h"
#include "gui/shell/MainWindow.h"

namespace vellora::test {

// The program's main window (offscreen, not shown) over the speech rig: the command
// registry with every command, and the window state the window follows. Sentences
// end at "。" only.
struct MainWindowRig : SpeechRig {
    CommandRegistry commands{commandTable()};
    MainWindow window;
    WindowState windowState;

    MainWindowRig();
};

} // namespace vellora::test
