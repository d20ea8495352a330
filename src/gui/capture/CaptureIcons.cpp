/*
 * Builds the collect icon at sizes 16, 21, 24, 32 and 48. Each size takes the program icon's
 * pixmap and paints a green circle with a white plus in its bottom-right quarter.
 */
#include "gui/capture/CaptureIcons.h"

#include "gui/shell/ProgramIcon.h"

#include <QPainter>
#include <QPixmap>

namespace vellora {

QIcon collectIcon()
{
    const QIcon base = programIcon();
    QIcon icon;
    for (const int size : {16, 21, 24, 32, 48}) {
        QPixmap pixmap = base.pixmap(size, size);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // The badge is half the size. At 32 the circle is 16 by 16 at (16, 16), the plus arms are
        // 4.48 pixels and the pen is 32 / 12 ≈ 2.67 wide.
        const qreal badge = size * 0.5;
        const QRectF circle(size - badge, size - badge, badge, badge);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x2E, 0x9E, 0x44));
        painter.drawEllipse(circle);
        painter.setPen(QPen(Qt::white, qMax(1.0, size / 12.0)));
        const QPointF c = circle.center();
        const qreal arm = badge * 0.28;
        painter.drawLine(QPointF(c.x() - arm, c.y()), QPointF(c.x() + arm, c.y()));
        painter.drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() + arm));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace vellora
