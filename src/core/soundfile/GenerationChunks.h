#pragma once

#include <QString>
#include <QStringList>

namespace vellora {

// How a text to be generated is cut so that no engine call handles much more than
// about 410 KB, and what the files of the pieces are called.
namespace generation_chunks {

// The size of one chunk, in GBK bytes.
inline constexpr qsizetype SpeakChunkSize = 419'840;

// The bytes a text takes in GBK (GB18030 for what GBK lacks): one per ASCII
// character, two per other character, four per character outside the BMP.
qsizetype gbkSize(QStringView text);

// Cuts text into chunks of at least chunkBytes GBK bytes each (the last may be
// shorter), each boundary in front of a line break ("\r\n", or "\n" alone as Linux
// texts have it). When switchesInText (markup with a
// voice switch per run), a "\r\n" is first put in front of the first voice switch at
// or after each place where a boundary is searched, so a chunk always starts in its
// own voice. The chunks together are the (possibly amended) text.
QStringList split(const QString &text, bool switchesInText, qsizetype chunkBytes = SpeakChunkSize);

// The output path without its ".wav" or ".mp3".
QString outputBase(const QString &outputPath);
// The file of chunk index (from 0) of count with extension (".wav", ".mp3"):
// base + extension for a single chunk, base + (index + 1) + extension otherwise.
QString chunkPath(const QString &base, int index, int count, const QString &extension);

// The cut of one chunk into pieces for the engine, so that progress can be told
// while it is spoken: boundaries on line breaks, about pieceChars characters each.
// In markup, a piece that starts inside a voice's run repeats the voice switch in
// force there, so every piece is heard in the voice it was written for.
QStringList splitForProgress(const QString &chunk, bool isMarkup, qsizetype pieceChars = 4000);

} // namespace generation_chunks

} // namespace vellora
