#include "gui/subtitle/SubtitlePainter.h"

#include "core/shell/FontAliases.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace vellora {

namespace {

QColor rgb(quint32 value)
{
    return QColor::fromRgb(QRgb(0xFF000000u | value));
}

QLinearGradient verticalGradient(qreal top, qreal height, quint32 topColour, quint32 bottomColour)
{
    QLinearGradient gradient(0, top, 0, top + height);
    gradient.setColorAt(0, rgb(topColour));
    gradient.setColorAt(1, rgb(bottomColour));
    return gradient;
}

} // namespace

QFont SubtitlePainter::subtitleFont(const QString &fontName, int fontSize)
{
    QFont font(installedFontFamily(fontName, QFontDatabase::families()));
    font.setBold(true);
    font.setPixelSize(std::max(1, fontSize));
    return font;
}

QColor SubtitlePainter::opaqueBackgroundColour()
{
    return QColor(32, 32, 32);
}

void SubtitlePainter::setText(const QString &text, const QFont &font)
{
    if (text == m_text && font == m_font && !m_path.isEmpty())
        return;
    m_text = text;
    m_font = font;
    const QFontMetricsF metrics(font);
    m_path = QPainterPath();
    // The path's origin is the baseline; the letters' tops go to TextTop.
    m_path.addText(TextLeft, TextTop + metrics.ascent(), font, text);
    m_advances.clear();
    m_advances.reserve(text.size());
    for (int i = 1; i <= text.size(); ++i)
        m_advances.append(metrics.horizontalAdvance(text.left(i)));
}

qreal SubtitlePainter::readBoundary(double readChars) const
{
    if (readChars <= 0 || m_text.isEmpty())
        return 0;
    const int whole = std::min(int(std::floor(readChars)), int(m_text.size()));
    const qreal before = whole > 0 ? m_advances.at(whole - 1) : 0;
    if (whole >= m_text.size())
        return TextLeft + before;
    const int length = (m_text.at(whole).isHighSurrogate() && whole + 1 < m_text.size()) ? 2 : 1;
    const qreal after = m_advances.at(whole + length - 1);
    return TextLeft + before + (readChars - whole) * (after - before);
}

void SubtitlePainter::paint(QPainter &painter, const QSize &size, const SubtitleColourScheme &colours, double readChars,
                            bool opaqueBackground) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRect(QPoint(0, 0), size), opaqueBackground ? opaqueBackgroundColour() : Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (m_text.isEmpty())
        return;

    const qreal fontSize = m_font.pixelSize();
    // Shadow, 2 pixels right and down.
    painter.save();
    painter.translate(2, 2);
    painter.setPen(QPen(QColor(0, 0, 0, 50), 2));
    painter.setBrush(QColor(0, 0, 0, 50));
    painter.drawPath(m_path);
    painter.restore();

    const QPen outline(QColor(0, 0, 0, 155), 2);
    painter.setPen(outline);
    painter.setBrush(verticalGradient(TextTop - 2, fontSize, colours.textTop, colours.textBottom));
    painter.drawPath(m_path);

    if (readChars <= 0)
        return;
    const qreal boundary = std::min<qreal>(readBoundary(readChars), size.width());
    if (boundary <= 0)
        return;
    painter.save();
    // The whole height, so that descenders of the read letters are painted too.
    painter.setClipRect(QRectF(0, 0, boundary, size.height()));
    painter.setBrush(verticalGradient(TextTop - 2, fontSize, colours.readTop, colours.readBottom));
    painter.drawPath(m_path);
    painter.restore();
}

} // namespace vellora
