// The pause-symbol file sj.ini as any bytes.
#include "FuzzCheck.h"

#include "core/common/GbkCodec.h"
#include "core/reading/segmentation/PauseSymbolTable.h"

#include <QByteArray>

#include <cstdint>

using namespace vellora;
using vellora::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Read as PauseSymbolTable::load reads the file.
    const QList<PauseSymbol> entries = PauseSymbolTable::parse(GbkCodec::decode(bytes));
    for (const PauseSymbol &entry : entries) {
        check(!entry.symbol.isEmpty() && !entry.pauseTime.isEmpty(), "an entry has a symbol and a pause");
        check(entry.symbol != PauseSymbolTable::lineBreakMark(), "the line-break mark is read as a line break");
        check(pauseMsOf(pauseSecondsOf(entry.pauseTime)) >= 0, "a pause is never negative");
    }

    PauseSymbolTable table;
    table.setUserEntries(entries);
    check(table.userEntries() == entries, "the user's entries come back as given");
    check(table.entries().size() == entries.size() + PauseSymbolTable::markerSymbols().size(), "the markers come last");
    check(table.chunkSize() == (entries.isEmpty() ? PauseSymbolTable::LargeChunkSize : PauseSymbolTable::SmallChunkSize),
          "the chunk size follows whether the file gave symbols");
    for (const PauseSymbol &entry : entries)
        check(!table.pauseOf(entry.symbol).isEmpty(), "every symbol read has a pause");

    // What was read, written and read again, is the same whenever the table would accept
    // every field (what it refuses, a record of the file cannot hold).
    bool allWritable = true;
    for (const PauseSymbol &entry : entries)
        allWritable = allWritable && PauseSymbolTable::symbolProblem(entry.symbol).isEmpty()
                      && PauseSymbolTable::pauseProblem(entry.pauseTime).isEmpty();
    if (allWritable)
        check(PauseSymbolTable::parse(GbkCodec::decode(PauseSymbolTable::serialize(entries))) == entries,
              "entries read from a file survive a save");
    return 0;
}
