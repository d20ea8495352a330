// Time from StartReading to the first speak on a 1 MB text: only the first chunk
// is cut, so the size of the text must not matter.
#include "core/commands/CommandRegistry.h"
#include "core/commands/CommandTable.h"
#include "core/common/Timer.h"
#include "core/reading/segmentation/PauseSymbolTable.h"
#include "core/reading/control/ReadingController.h"
#include "core/reading/speech/SpeechEngine.h"
#include "core/shell/Settings.h"
#include "core/shell/SettingsTable.h"
#include "core/shell/WindowState.h"
#include "gui/reading/ReadingUi.h"
#include "gui/shell/MainWindow.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <benchmark/benchmark.h>

using namespace vellora;

namespace {

// A file job the counting engine cannot do.
class NoFileJob final : public SpeechFileJob {
public:
    // The job reports failure through failSoon as soon as it is made, so any caller that starts a
    // file job on this engine gets a failed job, not a written file.
    explicit NoFileJob(const QString &path, int pieces) : SpeechFileJob(path, pieces)
    {
        failSoon(QStringLiteral("no files here"));
    }

private:
    void requestCancel() override {}
};

// An engine that only counts what it is given.
class CountingEngine final : public SpeechEngine {
public:
    // Counts every speak call; the benchmark compares it before and after StartReading to check
    // that exactly one utterance was given.
    int speaks = 0;
    bool create() override { return true; }
    void destroy() override {}
    bool isReady() const override { return true; }
    QStringList listVoices() const override { return {}; }
    bool selectVoice(const QString &) override { return false; }
    QString currentVoice() const override { return {}; }
    using SpeechEngine::speak;
    // Utterance ids start at 1 and rise by one per call, so each one is distinct and non-zero.
    UtteranceId speak(const QString &, const SpeakOptions &) override { return UtteranceId(++speaks); }
    std::unique_ptr<SpeechFileJob> startFileJob(const QList<SpeechFilePiece> &pieces, const QString &path) override
    {
        return std::make_unique<NoFileJob>(path, int(pieces.size()));
    }
    bool stop() override { return true; }
    bool pause() override { return true; }
    bool resume() override { return true; }
    bool setVolume(int) override { return true; }
    bool setRate(int) override { return true; }
    int volume() const override { return 100; }
    int rate() const override { return 0; }
};

// The loop stops once the text holds at least 1 MiB of UTF-16, since each QChar takes two bytes;
// it overshoots by less than one piece.
QString megabyteOfText()
{
    const QString piece = QStringLiteral("今天的天气很好，我们去公园散步。Pi is about 3.14, isn't it? 你听到了吗？是的、听到了！\n");
    QString text;
    while (text.size() * 2 < 1024 * 1024)
        text += piece;
    return text;
}

// The real main window and editor (offscreen), the real reading panel.
void BM_StartReadingToFirstSpeak1MB(benchmark::State &state)
{
    Settings settings;
    // Every key gets its table default in memory only, so nothing is read from or written to an
    // ini file.
    for (const SettingDefinition &definition : settingsTable())
        settings.setInMemory(definition.key, definition.defaultValue);
    PauseSymbolTable table;
    // The four sentence and list marks are given pause time 0.
    table.setUserEntries({{QStringLiteral("。"), QStringLiteral("0")}, {QStringLiteral("！"), QStringLiteral("0")},
                          {QStringLiteral("？"), QStringLiteral("0")}, {QStringLiteral("、"), QStringLiteral("0")}});
    CountingEngine mainEngine;
    CountingEngine secondEngine;
    QtTimerFactory timers;
    MainWindow window;
    WindowState windowState;
    CommandRegistry commands(commandTable());
    ReadingUi ui(window, windowState, settings, table, mainEngine, secondEngine, timers, commands);
    ui.applySettings();
    window.show();
    // The text is loaded before resetProgress, so the reading position is reset against the full
    // megabyte.
    window.editor()->setPlainText(megabyteOfText());
    ui.resetProgress();
    ReadingController &reading = ui.controller();

    // Only startReading is timed; stopping and rewinding progress to 0 are paused so that every
    // iteration starts again from the beginning of the text.
    for (auto _ : state) {
        const int before = mainEngine.speaks;
        reading.startReading();
        if (mainEngine.speaks != before + 1)
            state.SkipWithError("StartReading did not speak exactly once");
        state.PauseTiming();
        reading.stopReading();
        reading.setProgressValue(0);
        state.ResumeTiming();
    }
    // QTextDocument's characterCount includes the final paragraph separator, so one is taken off
    // to give the positions in the text.
    state.counters["positions"] = double(window.editor()->document()->characterCount() - 1);
}
BENCHMARK(BM_StartReadingToFirstSpeak1MB)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is built, so the offscreen platform is chosen and the window can be
    // shown with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
