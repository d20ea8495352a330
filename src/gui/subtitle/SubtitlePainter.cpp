/*
 * Renders the subtitle in two stages. setText builds the letter path and the prefix widths, and
 * clears the cached picture. paint rebuilds the unread and read pictures only when that picture is
 * null or the size, pixel ratio, colours or background change, then copies them to the window. The
 * pictures are built pixel by pixel from one antialiased coverage mask: a shadow, a ring outline
 * from grown minus shrunk coverage, and a vertical gradient. m_layers is mutable so that the const
 * paint can refresh its cache.
 */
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

// The opaque colour t of the way from top to bottom.
QRgb mix(quint32 top, quint32 bottom, qreal t)
{
    // Each 8-bit channel is interpolated on its own: from 0x00 to 0xFF at t = 0.5 gives
    // qRound(127.5) = 128.
    const auto channel = [t](quint32 a, quint32 b, int shift) {
        const int from = int((a >> shift) & 0xFF);
        const int to = int((b >> shift) & 0xFF);
        return qRound(from + (to - from) * t);
    };
    return qRgb(channel(top, bottom, 16), channel(top, bottom, 8), channel(top, bottom, 0));
}

// An opaque colour with coverage alpha, premultiplied.
QRgb scaled(QRgb colour, int alpha)
{
    // Premultiplying scales the RGB by alpha/255, which is the form over() expects.
    return qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour), alpha));
}

// Premultiplied source over destination.
QRgb over(QRgb source, QRgb destination)
{
    // keep is how much of the destination shows through; a fully transparent source (keep 255)
    // returns the destination untouched. Example: s = 100, d = 200, keep = 155 gives 100 +
    // 31127/255 = 222.
    const int keep = 255 - qAlpha(source);
    if (keep == 255)
        return destination;
    const auto channel = [keep](int s, int d) { return s + (d * keep + 127) / 255; };
    return qRgba(channel(qRed(source), qRed(destination)), channel(qGreen(source), qGreen(destination)),
                 channel(qBlue(source), qBlue(destination)), channel(qAlpha(source), qAlpha(destination)));
}

// The coverage grown (the largest within radius) or shrunk (the smallest), over a square.
QImage spreadCoverage(const QImage &coverage, int radius, bool grow)
{
    // The square is done in two passes, rows then columns, which gives the same result as scanning
    // the full (2·radius+1)² square. Pixels beyond the picture count as 0, so shrinking thins
    // letters that touch the border. With radius 1, the row [0,255,0] grows to [255,255,255] and
    // shrinks to [0,0,0].
    const int width = coverage.width();
    const int height = coverage.height();
    const uchar outside = 0; // beyond the picture there are no letters
    const auto pick = [grow](uchar a, uchar b) { return grow ? std::max(a, b) : std::min(a, b); };
    QImage rows(coverage.size(), QImage::Format_Alpha8);
    for (int y = 0; y < height; ++y) {
        const uchar *in = coverage.constScanLine(y);
        uchar *out = rows.scanLine(y);
        for (int x = 0; x < width; ++x) {
            uchar value = in[x];
            for (int d = -radius; d <= radius; ++d) {
                const int at = x + d;
                value = pick(value, at >= 0 && at < width ? in[at] : outside);
            }
            out[x] = value;
        }
    }
    QImage result(coverage.size(), QImage::Format_Alpha8);
    for (int y = 0; y < height; ++y) {
        uchar *out = result.scanLine(y);
        for (int x = 0; x < width; ++x) {
            uchar value = rows.constScanLine(y)[x];
            for (int d = -radius; d <= radius; ++d) {
                const int at = y + d;
                value = pick(value, at >= 0 && at < height ? rows.constScanLine(at)[x] : outside);
            }
            out[x] = value;
        }
    }
    return result;
}

// Only the four colours are compared, so schemes with different names but the same colours share
// the cached pictures.
bool sameColours(const SubtitleColourScheme &a, const SubtitleColourScheme &b)
{
    return a.textTop == b.textTop && a.textBottom == b.textBottom && a.readTop == b.readTop &&
        a.readBottom == b.readBottom;
}

} // namespace

QFont SubtitlePainter::subtitleFont(const QString &fontName, int fontSize)
{
    // The pixel size is kept at least 1, so a zero or negative stored size still gives a usable
    // font.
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
    // An empty path forces a rebuild, so the first call and any empty text always rebuild.
    if (text == m_text && font == m_font && !m_path.isEmpty())
        return;
    m_text = text;
    m_font = font;
    const QFontMetricsF metrics(font);
    m_path = QPainterPath();
    // The path's origin is the baseline; the letters' tops go to TextTop.
    m_path.addText(TextLeft, TextTop + metrics.ascent(), font, text);
    // A null unread picture is what makes prepareLayers rebuild on the next paint.
    m_layers.unread = QImage(); // the pictures are of the old text
    m_advances.clear();
    m_advances.reserve(text.size());
    // Widths are measured for whole prefixes, not summed per character, so spacing between letters
    // is included. For "ab" the list is [width("a"), width("ab")].
    for (int i = 1; i <= text.size(); ++i)
        m_advances.append(metrics.horizontalAdvance(text.left(i)));
}

qreal SubtitlePainter::readBoundary(double readChars) const
{
    if (readChars <= 0 || m_text.isEmpty())
        return 0;
    // Worked case: readChars 2.5 on "abcd" gives whole = 2, before = width("ab"), after =
    // width("abc"), so the boundary is 10 + before + 0.5·(after − before).
    const int whole = std::min(int(std::floor(readChars)), int(m_text.size()));
    const qreal before = whole > 0 ? m_advances.at(whole - 1) : 0;
    // Past the last character, the boundary is the right edge of the whole text.
    if (whole >= m_text.size())
        return TextLeft + before;
    // A surrogate pair is one glyph, so the fraction spreads over both code units.
    const int length = (m_text.at(whole).isHighSurrogate() && whole + 1 < m_text.size()) ? 2 : 1;
    const qreal after = m_advances.at(whole + length - 1);
    return TextLeft + before + (readChars - whole) * (after - before);
}

void SubtitlePainter::prepareLayers(const QSize &size, qreal pixelRatio, const SubtitleColourScheme &colours,
                                    bool opaque) const
{
    if (!m_layers.unread.isNull() && m_layers.size == size && m_layers.pixelRatio == pixelRatio &&
        sameColours(m_layers.colours, colours) && m_layers.opaque == opaque)
        return;
    m_layers.size = size;
    m_layers.pixelRatio = pixelRatio;
    m_layers.colours = colours;
    m_layers.opaque = opaque;
    // The pictures are in device pixels: 400×80 at ratio 1.5 gives 600×120.
    const QSize pixels = (QSizeF(size) * pixelRatio).toSize();
    const QColor background = opaque ? opaqueBackgroundColour() : QColor(Qt::transparent);
    m_layers.unread = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_layers.unread.setDevicePixelRatio(pixelRatio);
    m_layers.unread.fill(background);
    m_layers.read = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_layers.read.setDevicePixelRatio(pixelRatio);
    m_layers.read.fill(Qt::transparent);
    // With no text or no area, the unread picture is only the background and the read picture
    // stays transparent.
    if (m_text.isEmpty() || pixels.isEmpty())
        return;

    // The letters are filled once, as coverage; the 2-pixel outline is the ring one
    // pixel either side of their edge, grown and shrunk from that coverage. Stroking
    // the outlines with a pen gives the same picture at ten times the cost.
    QImage coverage(pixels, QImage::Format_Alpha8);
    coverage.fill(0);
    {
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(pixelRatio, pixelRatio);
        painter.fillPath(m_path, Qt::black);
    }
    // The outline ring is one device pixel each side at ratio 1 and grows with the ratio, for
    // example 2 at ratio 2.
    const int radius = std::max(1, qRound(pixelRatio));
    const QImage grown = spreadCoverage(coverage, radius, true);
    const QImage shrunk = spreadCoverage(coverage, radius, false);

    const int shadowOffset = qRound(2 * pixelRatio);
    // The gradient starts 2 pixels above the letters and spans one em. At ratio 1 with a 40-pixel
    // font it starts at 5, so row 24 gets t = (24.5 − 5)/40 ≈ 0.49. Rows outside that band are
    // clamped to the end colours.
    const qreal gradientTop = (TextTop - 2) * pixelRatio;
    const qreal gradientHeight = m_font.pixelSize() * pixelRatio;
    for (int y = 0; y < pixels.height(); ++y) {
        const qreal t = std::clamp((y + 0.5 - gradientTop) / gradientHeight, 0.0, 1.0);
        const QRgb text = mix(colours.textTop, colours.textBottom, t);
        const QRgb read = mix(colours.readTop, colours.readBottom, t);
        auto *unreadLine = reinterpret_cast<QRgb *>(m_layers.unread.scanLine(y));
        auto *readLine = reinterpret_cast<QRgb *>(m_layers.read.scanLine(y));
        const uchar *letter = coverage.constScanLine(y);
        const uchar *outer = grown.constScanLine(y);
        const uchar *inner = shrunk.constScanLine(y);
        const int shadowY = y - shadowOffset;
        // The shadow reads the grown coverage from shadowOffset rows higher, so it covers the
        // outline too. The top rows have no source, so they get no shadow.
        const uchar *shadow = shadowY >= 0 ? grown.constScanLine(shadowY) : nullptr;
        for (int x = 0; x < pixels.width(); ++x) {
            QRgb pixel = unreadLine[x];
            // Shadow: letters and outline in black of alpha 50, 2 pixels right and down.
            if (shadow && x >= shadowOffset && shadow[x - shadowOffset])
                pixel = over(qPremultiply(qRgba(0, 0, 0, 50 * shadow[x - shadowOffset] / 255)), pixel);
            // Deep inside a letter, grown and shrunk are both 255, so ring is 0; the ring is
            // nonzero only near edges.
            const int ring = outer[x] - inner[x];
            const QRgb outline = qPremultiply(qRgba(0, 0, 0, 155 * ring / 255));
            // Where there is a letter, the read picture gets the read gradient under the same
            // outline. This is why it can cover the unread letters exactly.
            if (letter[x]) {
                pixel = over(scaled(text, letter[x]), pixel);
                readLine[x] = over(outline, scaled(read, letter[x]));
            } else if (ring) {
                readLine[x] = outline;
            }
            // The outline goes over the letter and shadow in every pixel, including where ring is
            // 0, which adds nothing.
            unreadLine[x] = over(outline, pixel);
        }
    }
}

void SubtitlePainter::paint(QPainter &painter, const QSize &size, const SubtitleColourScheme &colours, double readChars,
                            bool opaqueBackground) const
{
    // Without a device, the ratio is taken as 1.
    prepareLayers(size, painter.device() ? painter.device()->devicePixelRatioF() : 1.0, colours, opaqueBackground);
    // Source mode replaces the window's pixels, transparent ones included, instead of blending
    // over the previous frame.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), m_layers.unread);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (readChars <= 0 || m_text.isEmpty())
        return;
    // The boundary is clamped to the window width and rounded to whole logical pixels.
    const int boundary = qRound(std::min<qreal>(readBoundary(readChars), size.width()));
    if (boundary <= 0)
        return;
    // The whole height, so that descenders of the read letters are painted too. The
    // read letters cover the unread ones exactly, outline and all.
    const qreal ratio = m_layers.pixelRatio;
    // The source rectangle is scaled by the ratio because the cached pictures are in device
    // pixels.
    painter.drawImage(QRectF(0, 0, boundary, size.height()), m_layers.read,
                      QRectF(0, 0, boundary * ratio, size.height() * ratio));
}

} // namespace vellora
