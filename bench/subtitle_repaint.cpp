// Repaint cost of the desktop subtitle: a 40-character line, highlighting on, redrawn
// at 60 frames a second for 10 seconds (600 frames) while the read part advances, each
// frame rendered to an offscreen image of the window's size. The goal is at most 2 ms
// a frame; the time per iteration is that of one frame.

#include "core/shell/Settings.h"
#include "core/subtitle/CompositingProbe.h"
#include "core/subtitle/SubtitleHighlight.h"
#include "core/subtitle/SubtitleStyle.h"
#include "fakes/FakeClock.h"
#include "fakes/FreshDataDefaults.h"
#include "gui/subtitle/SubtitleDialogs.h"
#include "gui/subtitle/SubtitleWindow.h"

#include <QApplication>
#include <QImage>

#include <memory>

#include <benchmark/benchmark.h>

namespace {

using namespace vellora;

struct FixedProbe final : CompositingProbe {
    bool compositing = true;
    bool isCompositing() const override { return compositing; }
};

// A 1920-pixel screen: 47 characters fit a piece, so the line is one piece.
constexpr int PieceWidth = 1920 - 200;
constexpr int Frames = 600;
constexpr int FrameMs = 1000 / 60;

// Settings as a fresh data folder has them, before anything reads them.
struct FreshSettings {
    Settings settings;
    FreshSettings() { test::setDefaultSettings(settings); }
};

// The subtitle window over fresh settings with highlighting on, on a hand-driven clock.
struct SubtitleRig : FreshSettings {
    SubtitleSettings subtitle{settings};
    test::FakeClock clock;
    SubtitleHighlight highlight{clock, clock, PieceWidth};
    FixedProbe probe;
    StandardSubtitleDialogs dialogs;
    std::unique_ptr<SubtitleWindow> window;

    explicit SubtitleRig(bool compositing)
    {
        subtitle.setHighlightRead(true);
        probe.compositing = compositing;
        window = std::make_unique<SubtitleWindow>(subtitle, highlight, clock, probe, dialogs);
    }
};

void BM_SubtitleRepaint40Chars(benchmark::State &state)
{
    SubtitleRig rig(state.range(0) != 0);
    test::FakeClock &clock = rig.clock;
    SubtitleHighlight &highlight = rig.highlight;
    SubtitleWindow &window = *rig.window;

    const QString line =
        QStringLiteral("这是一句用来测量桌面字幕重绘所需时间的中文句子，长度正好是四十个字符。还有几个字");
    // 60 fps for 10 s at 6 characters a second: the read part crosses the line.
    highlight.showSentence(line.left(40), 6.0, 36, false);
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    int frame = 0;
    double readAtEnd = 0;
    for (auto _ : state) {
        clock.advance(FrameMs);
        image.fill(Qt::transparent);
        window.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(image.constBits());
        if (++frame == Frames) {
            state.PauseTiming();
            readAtEnd = highlight.readChars();
            frame = 0;
            highlight.showSentence(line.left(40), 6.0, 36, false);
            state.ResumeTiming();
        }
    }
    state.counters["chars"] = double(highlight.piece().text.size());
    state.counters["width"] = double(window.width());
    state.counters["readAtEnd"] = readAtEnd;
}
// Argument: 1 = translucent (a compositor runs), 0 = opaque background.
BENCHMARK(BM_SubtitleRepaint40Chars)->Arg(1)->Arg(0)->Iterations(Frames)->Unit(benchmark::kMicrosecond);

// The first frame of a new sentence: its letters are outlined and filled into the two
// pictures the frames copy from. Paid once per piece, every few seconds.
void BM_SubtitleNewLine40Chars(benchmark::State &state)
{
    SubtitleRig rig(true);
    SubtitleHighlight &highlight = rig.highlight;
    SubtitleWindow &window = *rig.window;
    const QString lines[] = {
        QStringLiteral("这是一句用来测量桌面字幕重绘所需时间的中文句子，长度正好是四十个字符。还有几个字"),
        QStringLiteral("另外一句话也是四十个字符长，用来交替显示，免得画面的缓存被重复使用了。再多几个字"),
    };
    QImage image(QSize(1512, 71), QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    for (auto _ : state) {
        highlight.showSentence(lines[i++ % 2].left(40), 6.0, 36, false);
        image.fill(Qt::transparent);
        window.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(window.subtitlePainter().font().family().toStdString());
}
BENCHMARK(BM_SubtitleNewLine40Chars)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
