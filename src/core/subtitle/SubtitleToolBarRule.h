#pragma once

#include <QPoint>
#include <QRect>

#include <optional>

namespace vellora {

// The tool bar's show/hide timer. Touching the subtitle arms it at 100 ms; at that
// period the tool bar shows while the pointer is on the subtitle, and when the pointer
// has left the period becomes 200 ms; at 200 ms the tool bar stays visible exactly while
// the pointer is within the tool bar's column, from its top down by the subtitle's
// height. "Inside" is strictly inside: the edges count as outside.
struct SubtitleToolBarStep {
    std::optional<bool> visible; // nothing: leave the tool bar as it is
    int periodMs = 0; // the timer's period from now on
};

SubtitleToolBarStep subtitleToolBarStep(int periodMs, const QPoint &pointer, const QRect &subtitle,
                                        const QRect &toolBar);

// Where each window goes when the other one moves: the tool bar sits 50 pixels right
// of the subtitle's left edge, right above it.
QPoint subtitleToolBarPosition(const QPoint &subtitleTopLeft, int toolBarHeight);
QPoint subtitlePositionUnderToolBar(const QPoint &toolBarTopLeft, int toolBarHeight);

} // namespace vellora
