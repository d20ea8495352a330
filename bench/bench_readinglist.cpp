// What the reading list costs at its size limit of use: 10,000 entries in 50 categories
// loaded at start-up, the whole file written again at every stop and page turn, and a
// folder of 10,000 text files scanned into a folder category.
#include "core/library/ReadingListController.h"
#include "core/library/ReadingListFile.h"
#include "core/library/ReadingListRecord.h"
#include "core/shell/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vellora;

namespace {

// 50 categories of 200 entries give the 10,000 entries.
constexpr int Categories = 50;
constexpr int EntriesPerCategory = 200;

// An open document in the shown category, reading on.
struct ReadingDocument final : ListDocument {
    // All three overrides read from now, so changing it changes what the controller sees of the
    // open document.
    DocumentProgress now;
    QString path() const override { return now.path; }
    QString category() const override { return now.category; }
    DocumentProgress progress() const override { return now; }
};

QString listText()
{
    QList<ReadingListCategory> categories;
    for (int c = 0; c < Categories; ++c) {
        ReadingListCategory category{QStringLiteral("分类%1").arg(c), QString(), {}};
        for (int e = 0; e < EntriesPerCategory; ++e) {
            const QString name = QStringLiteral("第%1章 长篇小说的一段.txt").arg(e);
            const QString path = QStringLiteral("/home/读者/书架/分类%1/").arg(c) + name;
            // The numbers vary with e so entries differ.
            category.records << ReadingListRecord::saved(e % 100, name, path, e % 7, e * 31);
        }
        categories << category;
    }
    return ReadingListFile::format(categories, 0);
}

struct FullList {
    QTemporaryDir dir;
    Settings settings;
    ReadingDocument document;
    // dir and settings are declared before list, so they are built first and can be handed to its
    // constructor.
    ReadingListController list{settings, dir.path()};

    FullList()
    {
        // The full list is written to the controller's own file path before anything loads it.
        QFile file(list.filePath());
        file.open(QIODevice::WriteOnly);
        file.write(ReadingListFile::encode(listText()));
        file.close();
        list.setDocument(document);
    }
};

void BM_LoadReadingList(benchmark::State &state)
{
    FullList full;
    for (auto _ : state) {
        // Each iteration reloads the same file, so later loads replace the list rather than add to
        // it.
        full.list.load();
        benchmark::DoNotOptimize(full.list.list().rowCount());
    }
    state.counters["entries"] = Categories * EntriesPerCategory;
}
BENCHMARK(BM_LoadReadingList)->Unit(benchmark::kMillisecond);

void BM_SaveReadingList(benchmark::State &state)
{
    FullList full;
    full.list.load();
    // The document is placed on the last entry of the last category, so each save carries its
    // progress.
    full.list.showCategory(Categories - 1);
    full.document.now = {full.list.list().rowPath(EntriesPerCategory - 1), QStringLiteral("x.txt"),
                         full.list.list().shown().name, 10, 2, 0};
    for (auto _ : state) {
        // The position changes every iteration, so each save writes new progress.
        ++full.document.now.position;
        full.list.save();
    }
}
BENCHMARK(BM_SaveReadingList)->Unit(benchmark::kMillisecond);

void BM_ScanFolderOf10000Files(benchmark::State &state)
{
    QTemporaryDir folder;
    // The 10,000 one-byte files are made once, outside timing.
    for (int i = 0; i < 10000; ++i) {
        QFile file(folder.filePath(QStringLiteral("文本%1.txt").arg(i)));
        file.open(QIODevice::WriteOnly);
        file.write("x");
    }
    for (auto _ : state) {
        // A fresh, loaded list for each scan, built outside timing, so no scan starts from a list
        // that already holds the folder.
        state.PauseTiming();
        FullList full;
        full.list.load();
        state.ResumeTiming();
        full.list.scanFolder(folder.path());
        benchmark::DoNotOptimize(full.list.list().rowCount());
    }
}
BENCHMARK(BM_ScanFolderOf10000Files)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
