#include "core/shell/DataPaths.h"
#include "core/shell/LoadSettings.h"
#include "core/shell/Settings.h"
#include "core/shell/SettingsStore.h"
#include "core/shell/SettingsTable.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vellora;

namespace {

// A data directory whose ini.ini holds every key of the table, as after a long use.
struct FullSettings {
    QTemporaryDir dir;
    DataPaths paths;
    SettingsStore store{QString()};

    FullSettings()
    {
        paths.exeDir = dir.path();
        paths.dataDir = dir.path();
        store = SettingsStore(paths.iniFile());
        Settings settings(&store);
        LoadSettings(paths, store, settings);
        for (const SettingDefinition &definition : settingsTable())
            settings.setText(definition.key, definition.defaultValue + QStringLiteral("值"));
    }
};

// One slider step writes one key through: read, change, atomic replace.
void BM_WriteOneKey(benchmark::State &state)
{
    FullSettings full;
    Settings settings(&full.store);
    int volume = 0;
    for (auto _ : state)
        settings.setInteger(QStringLiteral("音量"), ++volume % 101);
}
BENCHMARK(BM_WriteOneKey)->Unit(benchmark::kMicrosecond);

// The one full read at start-up.
void BM_LoadSettings(benchmark::State &state)
{
    FullSettings full;
    for (auto _ : state) {
        Settings settings;
        LoadSettings(full.paths, full.store, settings);
        benchmark::DoNotOptimize(settings.text(QStringLiteral("音量")));
    }
}
BENCHMARK(BM_LoadSettings)->Unit(benchmark::kMicrosecond);

} // namespace
