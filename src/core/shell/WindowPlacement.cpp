#include "core/shell/WindowPlacement.h"

#include <algorithm>

namespace vellora {

QRect placeMainWindow(const SavedWindowGeometry &saved, const QRect &screen)
{
    const int width = std::max(saved.width, MainWindowMinimumSize.width());
    const int height = std::max(saved.height, MainWindowMinimumSize.height());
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
