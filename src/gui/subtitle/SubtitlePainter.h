#pragma once

#include "core/subtitle/SubtitleColours.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QString>

class QPainter;
class QSize;

namespace vellora {

// Draws the subtitle's text as outlined letters: a faint shadow, the letters filled
// top to bottom with the text gradient, and the part read so far painted over with the
// read gradient. The letters are outlined and filled once per text, size and colours
// into two pictures (all unread, all read); a frame only copies them, the read one up
// to the read boundary.
class SubtitlePainter {
public:
    // Letter positions relative to the window: the text starts here.
    static constexpr qreal TextLeft = 10;
    static constexpr qreal TextTop = 7;
    // Below the letters: room for descenders and the shadow.
    static constexpr int ExtraHeight = 35;

    // The font to draw with: the stored family (or its installed stand-in), bold, with
    // an em size of fontSize pixels.
    static QFont subtitleFont(const QString &fontName, int fontSize);

    void setText(const QString &text, const QFont &font);
    const QString &text() const { return m_text; }
    const QFont &font() const { return m_font; }

    // Where the read part ends, in window pixels, for a read part of readChars (a
    // QString position in the text plus the fraction read of the next character).
    qreal readBoundary(double readChars) const;

    // Paints a window of size; readChars < 0 paints no read part. An opaque background
    // is for a desktop without a compositor, where transparency would show garbage.
    void paint(QPainter &painter, const QSize &size, const SubtitleColourScheme &colours, double readChars,
               bool opaqueBackground) const;

    // The dark background of an opaque subtitle.
    static QColor opaqueBackgroundColour();

private:
    struct Layers {
        QSize size;
        qreal pixelRatio = 1;
        SubtitleColourScheme colours;
        bool opaque = false;
        QImage unread; // background, shadow and the letters in the text gradient
        QImage read; // the letters in the read gradient on transparency
    };
    void prepareLayers(const QSize &size, qreal pixelRatio, const SubtitleColourScheme &colours, bool opaque) const;

    mutable Layers m_layers;
    QString m_text;
    QFont m_font;
    QPainterPath m_path; // at (TextLeft, TextTop)
    QList<qreal> m_advances; // the width of text.left(i + 1) for every i
};

} // namespace vellora
