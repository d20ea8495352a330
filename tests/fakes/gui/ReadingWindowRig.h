#pragma once

#include "fakes/gui/MainWindowRig.h"
#include "gui/reading/ReadingUi.h"

#include <memory>

namespace vellora::test {

// The reading control put on the main window the way the program puts it there, with
// the settings applied to its controls.
struct ReadingWindowRig : MainWindowRig {
    std::unique_ptr<ReadingUi> ui;

    ReadingWindowRig();
};

} // namespace vellora::test
