#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace vellora {

// Where the follow pad appears after a right click at `mouse`: up and to the left of the
// pointer; at the screen's left edge it starts at the pointer and at the top edge it goes
// below it, so that it stays on the screen. `offset` is the shift
// while its collect button shows; positions are global, `screen` is the geometry of the
// screen clicked on.
QPoint followPadPosition(QPoint mouse, QSize padSize, int offset, const QRect &screen);

// The floating icon's place at start: the saved one when both coordinates are saved
// (as text, "" when not), else 200 pixels in from the screen's right and bottom edges.
QPoint floatingIconPosition(const QString &savedLeft, const QString &savedTop, const QRect &screen);

} // namespace vellora
