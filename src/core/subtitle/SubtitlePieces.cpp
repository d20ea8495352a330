/*
 * Cuts a sentence into subtitle pieces and measures them in GB18030 bytes rather than glyph
 * widths. splitSubtitle calls makePiece for each run of characters. makePiece records each
 * character's end and the running byte count. subtitleReadChars later walks those counts to turn a
 * read width in pixels into a fractional character position. subtitleSentence drops every "\r\n",
 * and subtitleSentencePosition maps positions in the original text onto that shorter sentence.
 */
#include "core/subtitle/SubtitlePieces.h"

#include "core/common/GbkCodec.h"

#include <algorithm>
#include <cmath>

namespace vellora {

namespace {

const QString LineBreak = QStringLiteral("\r\n");

int characterLength(const QString &text, int position)
{
    // A surrogate pair counts as one character, so no piece or byte count splits it; a lone
    // surrogate counts as one unit.
    if (position + 1 < text.size() && text.at(position).isHighSurrogate() && text.at(position + 1).isLowSurrogate())
        return 2;
    return 1;
}

SubtitlePiece makePiece(const QString &sentence, int start, int end, int fontSize)
{
    SubtitlePiece piece;
    piece.start = start;
    piece.text = sentence.mid(start, end - start);
    int bytes = 0;
    for (int i = 0; i < piece.text.size();) {
        const int length = characterLength(piece.text, i);
        // Each character is encoded on its own, so byteEnds grows by that character's bytes.
        bytes += int(GbkCodec::encode(piece.text.mid(i, length)).size());
        i += length;
        piece.charEnds.append(i);
        piece.byteEnds.append(bytes);
    }
    // Example: three Chinese characters are 6 bytes, so font 36 gives 36 × (3 + 2) = 180, the same
    // value subtitleWindowWidth gives.
    piece.windowWidth = int(std::floor(fontSize * (bytes / 2.0 + 2.0)));
    return piece;
}

} // namespace

QString subtitleSentence(const QString &text)
{
    QString sentence = text;
    sentence.remove(LineBreak);
    return sentence;
}

int subtitleSentencePosition(const QString &text, int position)
{
    position = std::clamp(position, 0, int(text.size()));
    // Example: in "ab\r\ncd", position 5 ('d') has one break before it, so it maps to 3, which is
    // 'd' in "abcd"; position 3 (between "\r" and "\n") maps to 2.
    const int removed = int(QStringView(text).left(position).count(LineBreak));
    // A position between "\r" and "\n" belongs to the break that was taken out.
    const bool insideBreak =
        position > 0 && position < text.size() && text.at(position - 1) == u'\r' && text.at(position) == u'\n';
    return position - 2 * removed - (insideBreak ? 1 : 0);
}

int subtitleWindowWidth(int fontSize, QStringView text)
{
    const auto bytes = GbkCodec::encode(text.toString()).size();
    return int(std::floor(fontSize * (double(bytes) / 2.0 + 2.0)));
}

int subtitleCharsPerPiece(int pieceWidth, int fontSize)
{
    if (fontSize < 1)
        return 1;
    // Example: piece width 1720 at font 36 gives 47 characters.
    return std::max(1, pieceWidth / fontSize);
}

QList<SubtitlePiece> splitSubtitle(const QString &sentence, int pieceWidth, int fontSize, bool wholeSentence)
{
    QList<SubtitlePiece> pieces;
    // An empty sentence still gives one piece, with windowWidth of font size × 2, so piece()
    // always has something to show.
    if (wholeSentence || sentence.isEmpty()) {
        pieces.append(makePiece(sentence, 0, int(sentence.size()), fontSize));
        return pieces;
    }
    const int perPiece = subtitleCharsPerPiece(pieceWidth, fontSize);
    int start = 0;
    while (start < sentence.size()) {
        int end = start;
        for (int count = 0; count < perPiece && end < sentence.size(); ++count)
            end += characterLength(sentence, end);
        pieces.append(makePiece(sentence, start, end, fontSize));
        start = end;
    }
    return pieces;
}

double subtitleReadChars(const SubtitlePiece &piece, double readWidth, int fontSize)
{
    if (readWidth <= 0 || fontSize < 1)
        return 0;
    // A byte is half the font size wide, so pixels × 2 ÷ font size gives the bytes read.
    const double readBytes = readWidth * 2.0 / fontSize;
    int previousEnd = 0;
    int previousBytes = 0;
    for (int i = 0; i < piece.charEnds.size(); ++i) {
        const int bytes = piece.byteEnds.at(i);
        if (readBytes < bytes)
            return previousEnd + (readBytes - previousBytes) / (bytes - previousBytes);
        previousEnd = piece.charEnds.at(i);
        previousBytes = bytes;
    }
    // A width past the last byte reads the whole piece.
    return piece.text.size();
}

} // namespace vellora
