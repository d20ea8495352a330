// The sentence cutter over any text with any pause-symbol table: the input is the
// table's file text, a NUL byte, one byte for the chunk size and end rule, and the
// editor text (UTF-8). Without a NUL the default table cuts the whole input.
#include "FuzzCheck.h"

#include "core/common/GbkCodec.h"
#include "core/reading/segmentation/PauseSymbolTable.h"
#include "core/reading/segmentation/SentenceList.h"

#include <QByteArray>

#include <array>
#include <cstdint>

using namespace vellora;
using vellora::fuzz::check;

namespace {

void checkChunk(const Chunk &chunk, const SentenceList &list)
{
    const QList<SentenceBoundary> &boundaries = list.boundaries();
    check(!boundaries.isEmpty() && boundaries.first().offset == chunk.start, "the first sentence starts at the chunk");
    for (qsizetype i = 0; i < boundaries.size(); ++i) {
        check(boundaries[i].offset >= chunk.start && boundaries[i].offset <= chunk.limit, "boundaries lie in the run");
        check(i == 0 || boundaries[i - 1].offset <= boundaries[i].offset, "boundaries come in order");
        check(boundaries[i].pauseMs() >= 0, "pauses are never negative");
    }
    for (int k = 0; k < list.sentenceCount(); ++k) {
        const SentenceRange range = list.sentence(k, false);
        check(range.length >= 0 && range.spokenLength >= 0 && range.spokenLength <= range.length,
              "a sentence speaks no more than it covers");
        check(range.start + range.length <= chunk.limit, "a sentence ends in the run");
        check(list.sentence(k, true).spokenLength == range.length, "with its tail a sentence speaks all it covers");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    PauseSymbolTable table;
    QByteArray textBytes = bytes;
    int chunkSize = table.chunkSize();
    ChunkEnd endRule = ChunkEnd::TextEnd;
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0) {
        table.setUserEntries(PauseSymbolTable::parse(GbkCodec::decode(bytes.left(nul))));
        const uchar setting = nul + 1 < bytes.size() ? uchar(bytes[nul + 1]) : 0;
        chunkSize = 1 + setting % 64; // small chunks, so the cuts between chunks are tried often
        endRule = std::array{ChunkEnd::TextEnd, ChunkEnd::SelectionEnd, ChunkEnd::RoleLineEnd}[setting / 64 % 3];
        textBytes = bytes.mid(nul + 2);
    } else {
        table.setUserEntries(PauseSymbolTable::parse(GbkCodec::decode(PauseSymbolTable::defaultFileBytes())));
    }
    const QString text = QString::fromUtf8(textBytes);
    // Selections and role lines end before the text does.
    const int limit = endRule == ChunkEnd::TextEnd ? int(text.size()) : int(text.size()) * 3 / 4;

    // Read the run from its start the way reading does: each chunk begins where the
    // last one's final sentence ended, until a chunk reaches the limit.
    int position = 0;
    for (int chunks = 0;; ++chunks) {
        check(chunks <= limit + 1, "reading moves on with every chunk");
        const Chunk chunk = chunkAt(text, position, limit, chunkSize, endRule);
        const SentenceList list = CutChunk(table, chunk);
        checkChunk(chunk, list);
        if (chunk.last) {
            if (endRule == ChunkEnd::TextEnd)
                check(list.boundaries().last().offset == limit, "the run is read to its end");
            break;
        }
        const int next = list.boundaries().last().offset;
        check(next > position, "a chunk followed by another moves the reading on");
        position = next;
    }
    return 0;
}
