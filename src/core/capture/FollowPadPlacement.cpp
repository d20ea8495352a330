#include "core/capture/FollowPadPlacement.h"

#include <QString>

namespace vellora {

namespace {
constexpr int LeftOfPointer = 23;
constexpr int AbovePointer = 30;
constexpr int FloatingIconInset = 200;
} // namespace

QPoint followPadPosition(QPoint mouse, QSize padSize, int offset, const QRect &screen)
{
    const int x = mouse.x() - screen.left();
    const int y = mouse.y() - screen.top();
    const int left = x < LeftOfPointer ? x - LeftOfPointer + padSize.width() - offset : x - LeftOfPointer - offset;
    // Near the top edge the pad goes below the pointer, at the left edge too: above it,
    // it would be off the screen.
    const int top = y >= AbovePointer ? y - AbovePointer : y + padSize.height();
    return {screen.left() + left, screen.top() + top};
}

QPoint floatingIconPosition(const QString &savedLeft, const QString &savedTop, const QRect &screen)
{
    bool leftOk = false;
    bool topOk = false;
    const int left = savedLeft.trimmed().toInt(&leftOk);
    const int top = savedTop.trimmed().toInt(&topOk);
    if (leftOk && topOk)
        return {left, top};
    return {screen.left() + screen.width() - FloatingIconInset, screen.top() + screen.height() - FloatingIconInset};
}

} // namespace vellora
