/*
 * Paints the program's icon into pixmaps of several sizes at run time and gathers them in one
 * QIcon.
 */
#include "gui/shell/ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vellora {

QIcon programIcon()
{
    QIcon icon;
    // One pixmap per size, so Qt picks the closest drawn size rather than scaling one picture; all
    // coordinates are fractions of size, e.g. at 32 px the corner radius is 6.4 px.
    for (const int size : {16, 24, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x2F, 0x6E, 0xBA));
        const qreal radius = size * 0.2;
        painter.drawRoundedRect(QRectF(0, 0, size, size), radius, radius);
        // A "V" with two sound arcs.
        QPen pen(Qt::white, qMax(1.5, size / 10.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        QPainterPath v;
        v.moveTo(size * 0.18, size * 0.25);
        v.lineTo(size * 0.40, size * 0.78);
        v.lineTo(size * 0.60, size * 0.25);
        painter.drawPath(v);
        // The arcs take a thinner pen than the V: at 16 px 1.0 against 1.6, at 128 px 8 against
        // 12.8.
        pen.setWidthF(qMax(1.0, size / 16.0));
        painter.setPen(pen);
        // Angles are in sixteenths of a degree, so each arc spans 120 degrees centred on the
        // right-hand side.
        painter.drawArc(QRectF(size * 0.52, size * 0.32, size * 0.2, size * 0.36), -60 * 16, 120 * 16);
        painter.drawArc(QRectF(size * 0.56, size * 0.2, size * 0.3, size * 0.6), -60 * 16, 120 * 16);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace vellora
