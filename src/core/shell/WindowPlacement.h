#pragma once

#include <QRect>
#include <QSize>

namespace vellora {

// The main window's saved geometry as read from the settings.
struct SavedWindowGeometry {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

inline constexpr QSize MainWindowMinimumSize{700, 560};

// Where the main window opens: the saved size raised to at least 700 x 560 and cut to
// the screen's size (a screen smaller than the minimum gets a window of its size); an edge
// that is negative or would put the window past the screen's far side is replaced by a
// centred one; a saved position of exactly (0, 0) centres the window both ways.
// `screen` is the available screen area; positions are relative to its origin.
QRect placeMainWindow(const SavedWindowGeometry &saved, const QRect &screen);

} // namespace vellora
