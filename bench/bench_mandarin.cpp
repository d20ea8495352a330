/*
 * Times the Mandarin front end preparing about 1 MB of mixed Chinese text, and loading the
 * built-in pinyin tables alone. The text and the front end are built once, outside the timed loop.
 */
#include "core/reading/mandarin/MandarinFrontEnd.h"

#include <benchmark/benchmark.h>

using namespace vellora;

namespace {

// About 1 MB of UTF-8: everyday Chinese with numbers, dates, units, polyphone words
// and an English word now and then.
QString oneMegabyteOfChinese()
{
    const QString piece = QStringLiteral("GDP增长了5.2%，2024年1月1日起电话010-12345678停用，银行说不是。"
                                         "我们一起去音乐会，了解一下长大以后的重要问题，价格12345.67元，"
                                         "气温-5℃到3℃，体重50kg，会议在12:30开始，一个人看一看就明白了。");
    QString text;
    // Counts UTF-8 bytes, not characters, so the text ends on a whole piece at or just above 1
    // MiB.
    for (qsizetype bytes = 0; bytes < 1024 * 1024; bytes += piece.toUtf8().size())
        text += piece;
    return text;
}

void BM_PrepareOneMegabyte(benchmark::State &state)
{
    const MandarinFrontEnd frontEnd(PinyinTable::builtIn());
    const QString text = oneMegabyteOfChinese();
    for (auto _ : state)
        benchmark::DoNotOptimize(frontEnd.prepare(text));
    // Uses the same UTF-8 size as the loop above.
    state.SetBytesProcessed(int64_t(state.iterations()) * text.toUtf8().size());
}
BENCHMARK(BM_PrepareOneMegabyte)->Unit(benchmark::kMillisecond);

void BM_LoadTables(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PinyinTable::builtIn());
}
BENCHMARK(BM_LoadTables)->Unit(benchmark::kMillisecond);

} // namespace
