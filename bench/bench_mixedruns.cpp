/*
 * Times three ways of handling one long sentence of Chinese, letters and numbers: cutting it into
 * runs, into segments, and building the whole mixed markup with voice switches and pauses. All
 * three use the same text from tenKilobyteSentence and the same NumberRule from rule(), so only
 * the call under test differs.
 */
#include "core/common/GbkCodec.h"
#include "core/reading/mixed/GenerationRuns.h"
#include "core/reading/mixed/MixedRuns.h"

#include <benchmark/benchmark.h>

using namespace vellora;

namespace {

// A sentence of about 10 KB (GBK bytes) without a sentence symbol: Chinese text with
// English words, long and short numbers and decimals, as a pasted table might give.
QString tenKilobyteSentence()
{
    const QString piece = QStringLiteral("我用iPhone 12拍照，订单号1234567890，价格12345.67元，"
                                         "Hello, world! ABC12345 第3页、第12号，");
    QString text;
    // Size is measured in GBK bytes, so the text ends on the first whole piece that reaches 10
    // KiB.
    while (GbkCodec::encode(text).size() < 10 * 1024)
        text += piece;
    return text;
}

NumberRule rule()
{
    NumberRule numbers;
    numbers.longNumbersAsDigits = true;
    numbers.threshold = 4;
    return numbers;
}

void BM_SplitIntoRuns10KB(benchmark::State &state)
{
    const QString text = tenKilobyteSentence();
    const NumberRule numbers = rule();
    std::size_t runs = 0;
    for (auto _ : state) {
        const RunList list = splitIntoRuns(text, numbers);
        // Kept from the last iteration for the runs counter below.
        runs = std::size_t(list.size());
        benchmark::DoNotOptimize(list);
    }
    state.counters["runs"] = double(runs);
    state.counters["chars"] = double(text.size());
    // Counts two bytes for each UTF-16 unit of the QString, not the GBK size the text was built
    // to.
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size() * 2);
}
BENCHMARK(BM_SplitIntoRuns10KB)->Unit(benchmark::kMicrosecond);

void BM_SplitIntoSegments10KB(benchmark::State &state)
{
    const QString text = tenKilobyteSentence();
    const NumberRule numbers = rule();
    for (auto _ : state)
        benchmark::DoNotOptimize(splitIntoSegments(text, numbers));
}
BENCHMARK(BM_SplitIntoSegments10KB)->Unit(benchmark::kMicrosecond);

void BM_BuildMixedMarkup10KB(benchmark::State &state)
{
    const QString text = tenKilobyteSentence();
    MixedMarkupOptions options;
    options.numbers = rule();
    options.chineseSwitch = voiceSwitchMarkup(QStringLiteral("Chinese"), QStringLiteral("100"), QStringLiteral("0"));
    options.lettersSwitch = voiceSwitchMarkup(QStringLiteral("English"), QStringLiteral("100"), QStringLiteral("0"));
    // Pauses for the Chinese comma and the enumeration comma, both common in the piece.
    options.pauses = {{QStringLiteral("，"), QStringLiteral("0.3")}, {QStringLiteral("、"), QStringLiteral("0.2")}};
    for (auto _ : state)
        benchmark::DoNotOptimize(buildMixedMarkup(text, options));
}
BENCHMARK(BM_BuildMixedMarkup10KB)->Unit(benchmark::kMicrosecond);

} // namespace
