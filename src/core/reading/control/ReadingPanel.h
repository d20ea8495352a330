#pragma once

#include <QString>

namespace vellora {

// What the reading control shows outside the editor: the reading panel 图片框朗读控制
// (keys, mode box, repeat-count box, progress bar), the pictures, the status line
// and the main tab pages (the caption is WindowState's). Implemented by the GUI and by test fakes; every
// call only mirrors state that the core holds.
class ReadingPanel {
public:
    virtual ~ReadingPanel() = default;

    // Start key disabled, stop and pause keys enabled exactly while reading.
    virtual void showReading(bool reading) = 0;
    // Pause key: tip "恢复朗读" and the resume picture while paused, else "暂停朗读".
    virtual void showPaused(bool paused) = 0;
    // Program icon: speaking picture (and the floating icon's reading mark) or idle.
    virtual void showSpeaking(bool speaking) = 0;
    // The role page of 高级选择夹 is disabled for the length of a run.
    virtual void setRolePageEnabled(bool enabled) = 0;
    // The normal reading page of 高级选择夹 is disabled for the length of a role run.
    virtual void setReadingPageEnabled(bool) {}

    virtual void showModeIndex(int index) = 0;
    virtual void showRepeatText(const QString &text) = 0;
    virtual void showProgress(int value, int maximum) = 0;

    virtual void showStatus(const QString &text) = 0;

    // Brings the reading page (page 0 of 高级选择夹) to the front.
    virtual void showReadingPage() = 0;

    // The clipboard's text, empty when it holds none.
    virtual QString clipboardText() const = 0;
};

} // namespace vellora
