#include "core/reading/segmentation/SentenceList.h"

#include <benchmark/benchmark.h>

using namespace vellora;

namespace {

PauseSymbolTable benchTable()
{
    PauseSymbolTable table;
    table.setUserEntries({{QStringLiteral("。"), QStringLiteral("0")}, {QStringLiteral("、"), QStringLiteral("0")},
                          {QStringLiteral("；"), QStringLiteral("0")}, {QStringLiteral("？"), QStringLiteral("0")},
                          {QStringLiteral("！"), QStringLiteral("0")}, {QStringLiteral("…"), QStringLiteral("0")},
                          {QStringLiteral("."), QStringLiteral("0.5")}, {QStringLiteral("\n"), QStringLiteral("1")}});
    return table;
}

// Mixed Chinese and English prose with sentence symbols, decimals and line breaks.
QString benchText(int length)
{
    const QString piece = QStringLiteral("今天的天气很好，我们去公园散步。Pi is about 3.14, isn't it? "
                                         "你听到了吗？是的、听到了！\n");
    QString text;
    while (text.size() < length)
        text += piece;
    text.truncate(length);
    return text;
}

// One chunk of ChunkSize (1,024) positions cut with the default symbols plus ".", line break
// and the three music markers, as reading does at every chunk.
void BM_CutChunk1024(benchmark::State &state)
{
    const PauseSymbolTable table = benchTable();
    const QString text = benchText(4 * PauseSymbolTable::SmallChunkSize);
    const Chunk chunk = chunkAt(text, 0, int(text.size()), table.chunkSize());
    std::size_t boundaries = 0;
    for (auto _ : state) {
        const SentenceList list = CutChunk(table, chunk);
        boundaries = std::size_t(list.boundaryCount());
        benchmark::DoNotOptimize(boundaries);
    }
    state.counters["boundaries"] = double(boundaries);
    state.SetItemsProcessed(state.iterations() * chunk.text.size());
}
BENCHMARK(BM_CutChunk1024);

// The largest chunk: 10,240 positions without any symbol.
void BM_CutChunk10240NoSymbols(benchmark::State &state)
{
    PauseSymbolTable table;
    table.setUserEntries({});
    const QString text(PauseSymbolTable::LargeChunkSize, QChar(u'字'));
    const Chunk chunk = chunkAt(text, 0, int(text.size()), table.chunkSize());
    for (auto _ : state)
        benchmark::DoNotOptimize(CutChunk(table, chunk).boundaryCount());
    state.SetItemsProcessed(state.iterations() * chunk.text.size());
}
BENCHMARK(BM_CutChunk10240NoSymbols);

} // namespace
