/*
 * Paints the stored samples as a green antialiased line on black, spread evenly from the left edge
 * to the right; with fewer than two samples only the black background is drawn.
 */
#include "gui/audio/LevelCurve.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>

namespace vellora {

LevelCurve::LevelCurve(QWidget *parent) : QWidget(parent)
{
    setMinimumHeight(40);
}

void LevelCurve::setPoints(const QList<int> &points)
{
    m_points = points;
    update();
}

void LevelCurve::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_points.size() < 2)
        return;
    const double middle = height() / 2.0;
    const double step = double(width() - 1) / double(m_points.size() - 1);
    QPolygonF line;
    line.reserve(m_points.size());
    for (qsizetype i = 0; i < m_points.size(); ++i) {
        // Samples are clamped to 16 bits and scaled so full scale sits a pixel inside the edge: at
        // height 60, 16384 gives 30 − 0.5 × 29 = 15.5.
        const double level = std::clamp(m_points.at(i), -32768, 32767) / 32768.0;
        line.append(QPointF(double(i) * step, middle - level * (middle - 1)));
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::green, 1.5));
    painter.drawPolyline(line);
}

} // namespace vellora
