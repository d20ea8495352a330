#include "core/shell/WindowPlacement.h"

#include <algorithm>

namespace vellora {

QRect placeMainWindow(const SavedWindowGeometry &saved, const QRect &screen)
{
    // A size saved on a larger screen (or grown by a long status text) must not push the
    // window past the screen: it is cut to the screen, even below the minimum size.
    const int width = std::min(std::max(saved.width, MainWindowMinimumSize.width()), screen.width());
    const int height = std::min(std::max(saved.height, MainWindowMinimumSize.height()), screen.height());
    const int centredLeft = (screen.width() - width) / 2;
    const int centredTop = (screen.height() - height) / 2;

    int left = saved.left;
    int top = saved.top;
    if (left < 0 || left + width > screen.width())
        left = centredLeft;
    if (top < 0 || top + height > screen.height())
        top = centredTop;
    if (left == 0 && top == 0) {
        left = centredLeft;
        top = centredTop;
    }
    return QRect(screen.left() + left, screen.top() + top, width, height);
}

} // namespace vellora
