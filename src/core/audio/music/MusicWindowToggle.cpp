/*
 * Checks the window's state in order (absent or hidden, minimised, other tab) and hides it only
 * when it already shows the asked tab.
 */
#include "core/audio/music/MusicWindowToggle.h"

namespace vellora {

MusicWindowAction musicWindowToggle(const MusicWindowState &window, int askedTab)
{
    if (!window.exists || !window.visible)
        return MusicWindowAction::ShowOnTab;
    if (window.minimised)
        return MusicWindowAction::Restore;
    if (window.currentTab != askedTab)
        return MusicWindowAction::SwitchTab;
    return MusicWindowAction::Hide;
}

} // namespace vellora
