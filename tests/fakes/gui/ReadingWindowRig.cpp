/*
 * Builds the reading control once all the rig's members exist, then applies the settings.
 */
#include "fakes/gui/ReadingWindowRig.h"

namespace vellora::test {

ReadingWindowRig::ReadingWindowRig()
{
    ui = std::make_unique<ReadingUi>(window, windowState, settings, table, mainEngine, secondEngine, clock, commands);
    ui->applySettings();
}

} // namespace vellora::test
