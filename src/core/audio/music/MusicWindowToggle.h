#pragma once

namespace vellora {

// What opening the music window on one of its tabs does, from the window's state: the
// "背景音乐设置键" and the menu "插入音乐..." ask for tab 0 ("插入音乐"), a right click on
// that key, the tray menu "背景音乐设置" and the hotkeys for tab 1 ("设置背景音乐").
struct MusicWindowState {
    bool exists = false;
    bool visible = false;
    bool minimised = false;
    int currentTab = 0;
};

enum class MusicWindowAction {
    ShowOnTab, // show it (made first when it does not exist yet) on the asked tab
    Restore,   // bring it back from the task bar as it was
    SwitchTab, // shown on the other tab: turn to the asked one
    Hide,      // shown on the asked tab already: opening again closes it
};

MusicWindowAction musicWindowToggle(const MusicWindowState &window, int askedTab);

} // namespace vellora
