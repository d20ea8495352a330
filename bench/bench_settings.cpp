// What storing a setting costs: a burst of changes (a slider dragged, a box typed
// into) written once at the end of the event-loop turn, against every change written
// to ini.ini at once.
#include "core/common/Timer.h"
#include "core/shell/DataPaths.h"
#include "core/shell/LoadSettings.h"
#include "core/shell/Settings.h"
#include "core/shell/SettingsStore.h"
#include "core/shell/SettingsTable.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace vellora;

namespace {

constexpr int BurstSize = 100;

// Timers that never fire: the benchmarks flush by hand and run without an event loop.
class HandFlushTimers final : public TimerFactory {
public:
    std::unique_ptr<Timer> createTimer() override { return std::make_unique<IdleTimer>(); }

private:
    class IdleTimer final : public Timer {
    public:
        void start(int intervalMs) override
        {
            m_interval = intervalMs;
            m_active = true;
        }
        void stop() override { m_active = false; }
        bool isActive() const override { return m_active; }
        int interval() const override { return m_interval; }
        void setSingleShot(bool) override {}
        void setCallback(std::function<void()>) override {}

    private:
        int m_interval = 0;
        bool m_active = false;
    };
};

// A data directory whose ini.ini holds every key of the table, as after a long use.
struct FullSettings {
    QTemporaryDir dir;
    DataPaths paths;
    HandFlushTimers timers;
    std::unique_ptr<SettingsStore> store;

    FullSettings()
    {
        paths.exeDir = dir.path();
        paths.dataDir = dir.path();
        store = std::make_unique<SettingsStore>(paths.iniFile(), timers);
        Settings settings(store.get());
        LoadSettings(paths, *store, settings);
        for (const SettingDefinition &definition : settingsTable())
            settings.setText(definition.key, definition.defaultValue + QStringLiteral("值"));
        store->flush();
    }
};

// 100 changes in one turn, written together by one flush.
void BM_BurstFlushedOnce(benchmark::State &state)
{
    FullSettings full;
    Settings settings(full.store.get());
    int volume = 0;
    for (auto _ : state) {
        for (int i = 0; i < BurstSize; ++i)
            settings.set(keys::Volume, ++volume % 101);
        full.store->flush();
    }
    state.SetItemsProcessed(state.iterations() * BurstSize);
}
BENCHMARK(BM_BurstFlushedOnce)->Unit(benchmark::kMillisecond);

// The same 100 changes, each written at once; the parsed file is kept between writes.
void BM_BurstWrittenThrough(benchmark::State &state)
{
    FullSettings full;
    Settings settings(full.store.get());
    int volume = 0;
    for (auto _ : state) {
        for (int i = 0; i < BurstSize; ++i) {
            settings.set(keys::Volume, ++volume % 101);
            full.store->flush();
        }
    }
    state.SetItemsProcessed(state.iterations() * BurstSize);
}
BENCHMARK(BM_BurstWrittenThrough)->Unit(benchmark::kMillisecond);

// The same 100 changes written through as before: read and parse the whole file,
// change one key, replace the file.
void BM_BurstWrittenThroughReparsing(benchmark::State &state)
{
    FullSettings full;
    int volume = 0;
    for (auto _ : state) {
        for (int i = 0; i < BurstSize; ++i) {
            SettingsStore store(full.paths.iniFile(), full.timers);
            store.write(QStringLiteral("音量"), ++volume % 101);
            store.flush();
        }
    }
    state.SetItemsProcessed(state.iterations() * BurstSize);
}
BENCHMARK(BM_BurstWrittenThroughReparsing)->Unit(benchmark::kMillisecond);

// The one full read at start-up.
void BM_LoadSettings(benchmark::State &state)
{
    FullSettings full;
    for (auto _ : state) {
        SettingsStore store(full.paths.iniFile(), full.timers);
        Settings settings;
        LoadSettings(full.paths, store, settings);
        benchmark::DoNotOptimize(settings.get(keys::Volume));
    }
}
BENCHMARK(BM_LoadSettings)->Unit(benchmark::kMicrosecond);

} // namespace
