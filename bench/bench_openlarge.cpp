// Opening a 100 MB text until page 1 is shown, and the memory it takes. Goals: at most
// 2 s, and a peak of at most three times the file size.
//
// The peak resident size is the process's own, never lowered: every case therefore runs
// in a process of its own (main() starts one per case), or a case would report the
// peak of the case before it.
#include "core/documents/DocumentController.h"
#include "core/documents/DocumentFile.h"
#include "core/documents/EditorText.h"
#include "core/documents/PageLayout.h"
#include "core/documents/RoleHeader.h"
#include "core/documents/TextFileDecoder.h"
#include "core/shell/Settings.h"
#include "core/shell/WindowState.h"
#include "gui/documents/PageBar.h"
#include "gui/documents/WindowDocumentView.h"
#include "gui/shell/MainWindow.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace vellora;

namespace {

constexpr qsizetype FileSize = 100 * 1024 * 1024;

double peakRssBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) * 1024.0; // kilobytes on Linux
}

// A novel-like text of FileSize bytes in GB18030 (or UTF-8), written piece by piece so
// that making it costs no memory.
QString makeFile(QTemporaryDir &dir, bool utf8)
{
    const QString line = QStringLiteral("第一章 今天的天气很好，我们去公园散步。Pi is about 3.14, isn't it? 你听到了吗？是的。");
    const QByteArray lineBytes = (utf8 ? line.toUtf8() : EditorText::toDocumentBytes(line)) + "\r\n";
    const QByteArray block = lineBytes.repeated(1024 * 1024 / lineBytes.size());
    const QString path = dir.filePath(utf8 ? QStringLiteral("utf8.txt") : QStringLiteral("gb18030.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    qsizetype written = 0;
    while (written < FileSize) {
        const qsizetype n = std::min(block.size(), FileSize - written);
        file.write(block.constData(), n);
        written += n;
    }
    return path;
}

QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

void reportMemory(benchmark::State &state, double before)
{
    const double peak = peakRssBytes();
    state.counters["peak_rss_MB"] = peak / (1024.0 * 1024.0);
    state.counters["peak_growth_MB"] = (peak - before) / (1024.0 * 1024.0);
    state.counters["peak_to_file"] = peak / double(FileSize);
}

// The core path: read, decode, split off a role header, split into pages, page 1 as text.
void BM_OpenLarge100MB_Core(benchmark::State &state)
{
    const bool utf8 = state.range(0) != 0;
    const QString path = makeFile(workDir(), utf8);
    const double before = peakRssBytes();
    qsizetype pages = 0;
    for (auto _ : state) {
        QByteArray whole = DecodeTextFile(DocumentFile::read(path));
        RoleHeader::splitOff(whole);
        const QList<qsizetype> bounds = PageLayout::split(whole);
        const QString page = EditorText::fromDocumentBytes(QByteArrayView(whole).sliced(0, bounds[1]));
        benchmark::DoNotOptimize(page.constData());
        pages = bounds.size() - 1;
    }
    state.counters["pages"] = double(pages);
    reportMemory(state, before);
    QFile::remove(path);
}
BENCHMARK(BM_OpenLarge100MB_Core)->Arg(0)->Arg(1)->ArgName("utf8")->Unit(benchmark::kMillisecond)->Iterations(3);

// File choosers are not used when a path is opened directly.
class NoDialogs final : public DocumentDialogs {
public:
    QString chooseFileToOpen(const QString &) override { return {}; }
    QString chooseFileToSave(const QString &) override { return {}; }
    std::optional<ImportedText> importWithEditor(const QString &) override { return std::nullopt; }
};

// The whole load in the real window (offscreen): page 1 in the editor, page bar shown.
void BM_OpenLarge100MB_Window(benchmark::State &state)
{
    const QString path = makeFile(workDir(), false);
    MainWindow window;
    auto *bar = new PageBar(window.editorPanel());
    window.editorPanelLayout()->insertWidget(1, bar);
    WindowDocumentView view(window, *bar);
    NoDialogs dialogs;
    WindowState windowState;
    Settings settings;
    window.follow(windowState);
    DocumentController controller(view, dialogs, windowState, settings);
    window.show();
    const double before = peakRssBytes();
    double positions = 0;
    for (auto _ : state) {
        controller.openPath(path);
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (controller.document().currentPage != 1)
            state.SkipWithError("page 1 was not shown");
        positions = double(window.editor()->document()->characterCount() - 1);
        controller.newDocument();
        state.ResumeTiming();
    }
    state.counters["editor_positions"] = positions;
    reportMemory(state, before);
    QFile::remove(path);
}
BENCHMARK(BM_OpenLarge100MB_Window)->Unit(benchmark::kMillisecond)->Iterations(3);

bool hasOption(int argc, char **argv, const char *prefix)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0)
            return true;
    return false;
}

std::string ownPath()
{
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, size_t(length)) : std::string();
}

// The case names, as this program lists them.
std::vector<std::string> caseNames(const std::string &self)
{
    std::vector<std::string> names;
    const std::string command = "'" + self + "' --benchmark_list_tests=true";
    FILE *list = ::popen(command.c_str(), "r");
    if (!list)
        return names;
    char line[512];
    while (std::fgets(line, sizeof line, list)) {
        std::string name(line);
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
            name.pop_back();
        if (!name.empty())
            names.push_back(name);
    }
    ::pclose(list);
    return names;
}

// Runs each case in a child process of its own, with the arguments given; the
// children write their tables one after the other.
int runEachCaseAlone(int argc, char **argv)
{
    const std::string self = ownPath();
    const std::vector<std::string> names = caseNames(self);
    if (names.empty()) {
        std::fprintf(stderr, "bench_openlarge: no cases listed\n");
        return 1;
    }
    int status = 0;
    for (const std::string &name : names) {
        // The names hold no regular-expression characters but '/' and ':'.
        const std::string filter = "--benchmark_filter=^" + name + "$";
        std::vector<char *> arguments(argv, argv + argc);
        arguments.push_back(const_cast<char *>(filter.c_str()));
        arguments.push_back(nullptr);
        std::fflush(stdout);
        const pid_t child = ::fork();
        if (child == 0) {
            ::execv(self.c_str(), arguments.data());
            ::_exit(127);
        }
        int childStatus = 0;
        if (child < 0 || ::waitpid(child, &childStatus, 0) != child || !WIFEXITED(childStatus)
            || WEXITSTATUS(childStatus) != 0)
            status = 1;
    }
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    if (!hasOption(argc, argv, "--benchmark_filter") && !hasOption(argc, argv, "--benchmark_list_tests"))
        return runEachCaseAlone(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
