// "替换全部" of a frequent character ("的", about one character in twelve) in a 100 MB
// GB18030 document. Goal: at most 2 s from the click until the page shown is back.
//
// BM_ReplaceAllBytes times the worker's pass over the whole text alone; BM_ReplaceAllPaged
// the whole run as the window sees it: the worker, then the new text split into pages and
// the current page shown again.
#include "core/documents/DocumentController.h"
#include "core/documents/DocumentView.h"
#include "core/documents/EditorText.h"
#include "core/editing/DocumentPages.h"
#include "core/editing/FindReplace.h"
#include "core/editing/Gb18030Replace.h"
#include "core/editing/ReplaceAll.h"
#include "core/shell/Settings.h"
#include "core/shell/WindowState.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vellora;

namespace {

constexpr qsizetype TextSize = 100 * 1024 * 1024;

QByteArray novel()
{
    const QString line =
        QStringLiteral("第一章 今天的天气很好，我们去公园散步。他的书是新的，她的笔是旧的。Pi is about 3.14, isn't it?");
    const QByteArray lineBytes = EditorText::toDocumentBytes(line) + "\r\n";
    QByteArray text = lineBytes.repeated(TextSize / lineBytes.size() + 1);
    text.truncate(TextSize - TextSize % lineBytes.size());
    return text;
}

// The window as the documents see it, without widgets.
class MemoryView final : public DocumentView {
public:
    void setEditorText(const QString &t) override { text = t; }
    QString editorText() const override { return text; }
    void moveCaretToStart() override {}
    void showStatus(const QString &) override {}
    void setPageBarVisible(bool) override {}
    void setPageButtons(const PageButtonNumbers &) override {}
    void setPageLabel(const QString &) override {}
    void setPageBoxItems(int) override {}
    void setPageBoxText(const QString &t) override { box = t; }
    QString pageBoxText() const override { return box; }
    QString text;
    QString box;
};

class NoDialogs final : public DocumentDialogs {
public:
    QString chooseFileToOpen(const QString &) override { return {}; }
    QString chooseFileToSave(const QString &) override { return {}; }
    std::optional<ImportedText> importWithEditor(const QString &) override { return std::nullopt; }
};

void BM_ReplaceAllBytes(benchmark::State &state)
{
    const QByteArray text = novel();
    const QByteArray find = EditorText::toDocumentBytes(QStringLiteral("的"));
    const QByteArray replacement = EditorText::toDocumentBytes(QStringLiteral("之"));
    qsizetype count = 0;
    for (auto _ : state) {
        auto result = Gb18030Replace::replaceAll(text, find, replacement);
        count = result->count;
        benchmark::DoNotOptimize(result->text.constData());
    }
    state.counters["replaced"] = double(count);
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ReplaceAllBytes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReplaceAllPaged(benchmark::State &state)
{
    int argc = 1;
    char name[] = "bench_replace_all";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("novel.txt"));
    {
        QFile file(path);
        const QByteArray text = novel();
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            state.SkipWithError("cannot write the document");
            return;
        }
    }
    MemoryView view;
    NoDialogs dialogs;
    WindowState windowState;
    Settings settings;
    DocumentController controller(view, dialogs, windowState, settings);
    controller.openPath(path);
    controller.pageView().goToPage(40);
    DocumentPages pages(controller);
    FindReplace find;
    ReplaceAll replaceAll(find);
    replaceAll.setDocument(pages);
    qsizetype count = 0;
    bool forth = true;
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(&replaceAll, &ReplaceAll::finished, &loop, [&](qsizetype n, bool) {
            count = n;
            loop.quit();
        });
        // Back and forth, so that every run has as many occurrences to replace.
        replaceAll.run(forth ? QStringLiteral("的") : QStringLiteral("之"),
                       forth ? QStringLiteral("之") : QStringLiteral("的"));
        loop.exec();
        forth = !forth;
    }
    state.counters["replaced"] = double(count);
    state.counters["pages"] = controller.document().pageCount();
    state.counters["page"] = controller.document().currentPage;
}
BENCHMARK(BM_ReplaceAllPaged)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
