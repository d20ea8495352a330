#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace vellora {

// A part of a sentence shown at once: a window-wide piece, or the whole sentence.
struct SubtitlePiece {
    int start = 0; // in the sentence, QString positions
    QString text; // what is drawn
    int windowWidth = 0; // font size × (GB18030 bytes ÷ 2 + 2)
    // For each character of text, its end as a QString position and the GB18030 byte
    // count up to its end; the estimate measures widths in bytes (a Chinese character
    // is two bytes, as wide as the font size), never by measuring glyphs.
    QList<int> charEnds;
    QList<int> byteEnds;

    int end() const { return start + int(text.size()); }
};

// The subtitle's sentence: the text with every "\r\n" taken out, so a line break
// inside a sentence does not break the subtitle line.
QString subtitleSentence(const QString &text);
// Where position of the original text lies in subtitleSentence(text).
int subtitleSentencePosition(const QString &text, int position);

// font size × (GB18030 byte length ÷ 2 + 2), rounded down.
int subtitleWindowWidth(int fontSize, QStringView text);
// Characters in a piece: ⌊pieceWidth ÷ font size⌋, and at least one, so that a font
// wider than the screen still moves through the sentence.
int subtitleCharsPerPiece(int pieceWidth, int fontSize);
// The sentence cut into pieces of subtitleCharsPerPiece characters (a surrogate pair
// is one character), or one piece with all of it in whole-sentence mode. An empty
// sentence is one empty piece.
QList<SubtitlePiece> splitSubtitle(const QString &sentence, int pieceWidth, int fontSize, bool wholeSentence);

// The read part in characters of the piece for a read width in pixels, each character
// as wide as font size × its bytes ÷ 2, starting at the left edge: a character index
// plus the fraction of the next one read (the index is a QString position).
double subtitleReadChars(const SubtitlePiece &piece, double readWidth, int fontSize);

} // namespace vellora
