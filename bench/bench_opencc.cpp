// Simplified to traditional Chinese and back ("简体转繁体", "繁体转简体") over 10 MB of text
// (GB18030 size). Goal: at most 2 s each way.
#include "core/documents/EditorText.h"
#include "platform/opencc/OpenccConverter.h"

#include <benchmark/benchmark.h>

using namespace vellora;

namespace {

constexpr qsizetype TextSize = 10 * 1024 * 1024;

QString simplifiedText()
{
    const QString line = QStringLiteral("他的头发很干净，干部们在办公室里开会。今天的天气很好，我们去公园散步。"
                                        "这个软件可以朗读中文和English。\n");
    const qsizetype lineBytes = EditorText::toDocumentBytes(line).size();
    // Integer division repeats only whole lines, so the text stays at or just under 10 MiB of
    // document bytes and ends with a line break.
    return line.repeated(TextSize / lineBytes);
}

void BM_ToTraditional(benchmark::State &state)
{
    const OpenccConverter converter;
    const QString text = simplifiedText();
    for (auto _ : state)
        benchmark::DoNotOptimize(converter.toTraditional(text).size());
    // Bytes are counted in the document encoding, the size the goal is stated in.
    state.SetBytesProcessed(state.iterations() * EditorText::toDocumentBytes(text).size());
}
// Exactly three iterations keep the run short over this much text.
BENCHMARK(BM_ToTraditional)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ToSimplified(benchmark::State &state)
{
    const OpenccConverter converter;
    // The traditional text is made once, before timing, from the same simplified text, so this
    // case converts the other case's output back.
    const QString text = converter.toTraditional(simplifiedText());
    for (auto _ : state)
        benchmark::DoNotOptimize(converter.toSimplified(text).size());
    state.SetBytesProcessed(state.iterations() * EditorText::toDocumentBytes(text).size());
}
BENCHMARK(BM_ToSimplified)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
