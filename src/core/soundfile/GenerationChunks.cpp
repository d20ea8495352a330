/*
 * Measures text in GBK bytes and uses that measure to cut a long text into chunks at line breaks.
 * In markup, a line break is first put in front of a nearby voice tag. It also names the files of
 * the chunks after the output path's base. Each chunk is cut again into progress pieces:
 * switchInForce finds the voice switch a piece starts inside of, and that switch is copied to the
 * piece's front.
 */
#include "core/soundfile/GenerationChunks.h"

namespace vellora::generation_chunks {

namespace {

// LineBreak is what split inserts in front of a voice tag; VoiceTag is the opening that both split
// and switchInForce search for.
const QString LineBreak = QStringLiteral("\r\n");
const QString VoiceTag = QStringLiteral("<voice ");

// The character index where byte count bytes have been passed, from start.
qsizetype indexAfterBytes(const QString &text, qsizetype start, qsizetype bytes)
{
    // The loop stops once the count reaches bytes, or at the text's end. A two-byte character can
    // pass the limit by one byte: "ab中" from 0 with bytes 3 gives index 3, with 4 bytes counted.
    qsizetype i = start;
    qsizetype counted = 0;
    while (i < text.size() && counted < bytes) {
        const char16_t c = text.at(i).unicode();
        counted += c < 0x80 ? 1 : 2; // a surrogate pair: 2 + 2
        ++i;
    }
    return i;
}

// The voice switch in force at position: the last "<voice …/>" before it with the
// tags that directly follow it (volume, rate).
QString switchInForce(const QString &text, qsizetype position)
{
    // The backward search starts at position - 1. A position of 0 has nothing before it and yields
    // an empty switch.
    const qsizetype start = text.lastIndexOf(VoiceTag, position - 1);
    if (start < 0 || position == 0)
        return {};
    qsizetype end = start;
    // The loop takes in each tag that follows without a gap, as long as its "/>" ends at or before
    // position. It stops at the first character that is not '<', or at a tag that runs past
    // position.
    while (end < position && text.at(end) == u'<') {
        const qsizetype close = text.indexOf(QStringLiteral("/>"), end);
        if (close < 0 || close + 2 > position)
            break;
        end = close + 2;
    }
    return text.mid(start, end - start);
}

} // namespace

// Counts UTF-16 units, so a character outside the BMP (a surrogate pair) counts as 2 + 2 = 4
// bytes.
qsizetype gbkSize(QStringView text)
{
    qsizetype bytes = 0;
    for (const QChar c : text)
        bytes += c.unicode() < 0x80 ? 1 : 2;
    return bytes;
}

QStringList split(const QString &original, bool switchesInText, qsizetype chunkBytes)
{
    // A text that fits in one chunk comes back as the only chunk, unchanged and with no line break
    // inserted.
    if (gbkSize(original) <= chunkBytes)
        return {original};
    QString text = original;
    QList<qsizetype> boundaries{0};
    for (;;) {
        // The next boundary is searched from the point chunkBytes bytes past the last boundary. If
        // that point is the text's end, the rest is the last chunk.
        const qsizetype from = indexAfterBytes(text, boundaries.last(), chunkBytes);
        if (from >= text.size())
            break;
        if (switchesInText) {
            const qsizetype tag = text.indexOf(VoiceTag, from);
            // The insertion lies at or after from, so boundaries already found stay valid. The
            // line-break search below then finds this inserted break at the latest, so the chunk
            // ends right before the voice tag. No break is added where one already stands before
            // the tag.
            if (tag >= 0 && !QStringView(text).first(tag).endsWith(LineBreak))
                text.insert(tag, LineBreak);
        }
        // A line break of a Windows text ("\r\n") or of a Linux one ("\n").
        qsizetype lineBreak = text.indexOf(u'\n', from);
        // With no further line break, everything from the last boundary becomes the final chunk,
        // which may be longer than chunkBytes.
        if (lineBreak < 0)
            break;
        // The boundary goes in front of the '\r', so the whole "\r\n" starts the next chunk.
        if (lineBreak > 0 && text.at(lineBreak - 1) == u'\r')
            --lineBreak;
        boundaries.append(lineBreak);
    }
    QStringList chunks;
    for (qsizetype i = 0; i < boundaries.size(); ++i) {
        // Chunks are back-to-back slices from boundary to boundary, so joined together they give
        // the amended text.
        const qsizetype end = i + 1 < boundaries.size() ? boundaries[i + 1] : text.size();
        chunks.append(text.mid(boundaries[i], end - boundaries[i]));
    }
    return chunks;
}

QString outputBase(const QString &outputPath)
{
    // The match ignores case: "Out.MP3" gives "Out". Any other extension is left on the path.
    for (const QLatin1String extension : {QLatin1String(".wav"), QLatin1String(".mp3")})
        if (outputPath.endsWith(extension, Qt::CaseInsensitive))
            return outputPath.chopped(extension.size());
    return outputPath;
}

QString chunkPath(const QString &base, int index, int count, const QString &extension)
{
    // For example, base "book" with index 0 of count 3 gives "book1.wav"; index 0 of count 1 gives
    // "book.wav".
    return count <= 1 ? base + extension : base + QString::number(index + 1) + extension;
}

QStringList splitForProgress(const QString &chunk, bool isMarkup, qsizetype pieceChars)
{
    QStringList pieces;
    qsizetype start = 0;
    while (start < chunk.size()) {
        qsizetype end = chunk.size();
        // Only a remainder longer than pieceChars is cut. The cut falls just after the first '\n'
        // at or past start + pieceChars. If there is no such '\n', or it is the chunk's last
        // character, the rest stays one piece.
        if (chunk.size() - start > pieceChars) {
            const qsizetype lineBreak = chunk.indexOf(u'\n', start + pieceChars);
            if (lineBreak >= 0 && lineBreak + 1 < chunk.size())
                end = lineBreak + 1;
        }
        QString piece = chunk.mid(start, end - start);
        // The first piece, and any piece that already opens with a voice tag, is left as it is.
        if (isMarkup && start > 0 && !piece.startsWith(VoiceTag))
            piece.prepend(switchInForce(chunk, start));
        pieces.append(piece);
        start = end;
    }
    // An empty chunk still yields one empty piece, so the job is always given at least one piece.
    if (pieces.isEmpty())
        pieces.append(QString());
    return pieces;
}

} // namespace vellora::generation_chunks
