/*
 * Pure rules for the subtitle's tool bar. subtitleToolBarStep is called on each timer firing with
 * the current period, and the period it returns is passed to the next call, so the period itself
 * is the state. The two position functions undo each other.
 */
#include "core/subtitle/SubtitleToolBarRule.h"

namespace vellora {

namespace {

constexpr int ShowPeriodMs = 100;
constexpr int FollowPeriodMs = 200;

bool strictlyInside(const QPoint &p, int left, int top, int width, int height)
{
    return p.x() > left && p.x() < left + width && p.y() > top && p.y() < top + height;
}

} // namespace

SubtitleToolBarStep subtitleToolBarStep(int periodMs, const QPoint &pointer, const QRect &subtitle,
                                        const QRect &toolBar)
{
    // The 100 ms period is the showing phase; any other period is kept as it is and only sets
    // visibility.
    if (periodMs == ShowPeriodMs) {
        if (strictlyInside(pointer, subtitle.x(), subtitle.y(), subtitle.width(), subtitle.height()))
            return {true, ShowPeriodMs};
        return {std::nullopt, FollowPeriodMs};
    }
    return {strictlyInside(pointer, toolBar.x(), toolBar.y(), toolBar.width(), subtitle.height()), periodMs};
}

QPoint subtitleToolBarPosition(const QPoint &subtitleTopLeft, int toolBarHeight)
{
    // Example: subtitle at (100, 500) with a 30-pixel tool bar puts the tool bar at (150, 470);
    // subtitlePositionUnderToolBar turns that back into (100, 500).
    return subtitleTopLeft + QPoint(50, -toolBarHeight);
}

QPoint subtitlePositionUnderToolBar(const QPoint &toolBarTopLeft, int toolBarHeight)
{
    return toolBarTopLeft + QPoint(-50, toolBarHeight);
}

} // namespace vellora
