/*
 * Tests SubtitleWindow and its tool bar over default settings, a FakeClock, a fixed compositing
 * probe and scripted dialogs. The rendering checks draw the window into an image and look for
 * pixels whose colour lies on a colour gradient in RGB space. They check that letters carry the
 * text gradient from top to bottom, that read words carry the read gradient only left of the read
 * boundary, and that the background is transparent only with a compositor. The other tests drive
 * tool-bar controls found by object name and check the settings they write, the window flags,
 * locking, and how the tool bar and the window move together.
 */
#include "core/shell/Settings.h"
#include "core/subtitle/CompositingProbe.h"
#include "core/subtitle/SubtitleHighlight.h"
#include "core/subtitle/SubtitleStyle.h"
#include "fakes/FakeClock.h"
#include "fakes/FindControl.h"
#include "gui/subtitle/SubtitleDialogs.h"
#include "gui/subtitle/SubtitleToolBar.h"
#include "gui/subtitle/SubtitleWindow.h"

#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <deque>

using namespace vellora;
using vellora::test::FakeClock;
using vellora::test::findControl;

namespace {

// Answers isCompositing with whatever the test sets, so both translucent and opaque backgrounds
// can be tested.
struct FixedProbe final : CompositingProbe {
    bool compositing = false;
    bool isCompositing() const override { return compositing; }
};

// Returns prepared answers. The font is returned as is, with nullopt standing for a cancelled
// dialog. Colours are handed out front first, one per call, and an empty queue answers nullopt. It
// records each colour dialog's title and the last preset font, so tests can see what was asked.
struct ScriptedDialogs final : SubtitleDialogs {
    std::optional<QFont> font;
    std::deque<std::optional<QColor>> colours;
    QStringList colourTitles;
    QFont presetFont;

    std::optional<QFont> chooseFont(QWidget *, const QFont &preset) override
    {
        presetFont = preset;
        return font;
    }
    std::optional<QColor> chooseColour(QWidget *, const QColor &, const QString &title) override
    {
        colourTitles.append(title);
        if (colours.empty())
            return std::nullopt;
        std::optional<QColor> colour = colours.front();
        colours.pop_front();
        return colour;
    }
};

struct Rgb {
    double r, g, b;
};

// Splits a 0xRRGGBB value into its three channels and ignores bits above 24; for example, 0x010203
// gives 1, 2 and 3.
Rgb rgbOf(quint32 value)
{
    return {double((value >> 16) & 0xFF), double((value >> 8) & 0xFF), double(value & 0xFF)};
}

// How far along the gradient from top to bottom a pixel's colour lies, when it lies on
// that gradient at all (within a few levels); edges blended with the black outline
// and the background do not.
std::optional<double> gradientPlace(QRgb pixel, quint32 top, quint32 bottom)
{
    if (qAlpha(pixel) != 255)
        return std::nullopt;
    const Rgb a = rgbOf(top);
    const Rgb b = rgbOf(bottom);
    const Rgb p{double(qRed(pixel)), double(qGreen(pixel)), double(qBlue(pixel))};
    const Rgb d{b.r - a.r, b.g - a.g, b.b - a.b};
    const double length2 = d.r * d.r + d.g * d.g + d.b * d.b;
    // t projects the pixel onto the line from the top colour to the bottom colour, with 0 at the
    // top and 1 at the bottom. For example, with top (0,0,0), bottom (100,100,100) and pixel
    // (50,52,50), t = 15200 / 30000 ≈ 0.507.
    const double t = ((p.r - a.r) * d.r + (p.g - a.g) * d.g + (p.b - a.b) * d.b) / length2;
    // A small margin past both ends allows for rounding at the gradient's ends.
    if (t < -0.05 || t > 1.05)
        return std::nullopt;
    const Rgb q{a.r + t * d.r - p.r, a.g + t * d.g - p.g, a.b + t * d.b - p.b};
    // q is the pixel's offset from its closest point on the line. In the example above it is about
    // 1.6 levels, under the limit of 8, so the pixel is taken.
    if (std::sqrt(q.r * q.r + q.g * q.g + q.b * q.b) > 8)
        return std::nullopt;
    return t;
}

struct GradientPixels {
    int count = 0;
    int topBand = 0; // in the upper third of the letters, near the top colour
    int bottomBand = 0; // in the lower third, near the bottom colour
    int misplaced = 0; // on the gradient but far from where the row puts it
};

// The pixels of the gradient top → bottom in the columns [left, right) of image; the
// gradient runs from y = 5 over fontSize rows.
GradientPixels findGradient(const QImage &image, int left, int right, quint32 top, quint32 bottom, int fontSize)
{
    GradientPixels found;
    for (int y = 0; y < image.height(); ++y) {
        // Where the row should lie on the gradient: for font size 40, row 25 gives (25.5 − 5) / 40
        // ≈ 0.51. Rows above 5 clamp to 0, and rows past 45 clamp to 1.
        const double expected = std::clamp((y + 0.5 - 5) / fontSize, 0.0, 1.0);
        for (int x = std::max(0, left); x < std::min(right, image.width()); ++x) {
            const std::optional<double> t = gradientPlace(image.pixel(x, y), top, bottom);
            if (!t)
                continue;
            ++found.count;
            // A pixel more than 0.15 from its row's place counts as misplaced, for example t = 0.7
            // on that row.
            if (std::abs(*t - expected) > 0.15)
                ++found.misplaced;
            if (expected < 1.0 / 3 && *t < 0.4)
                ++found.topBand;
            if (expected > 2.0 / 3 && *t > 0.6)
                ++found.bottomBand;
        }
    }
    return found;
}

// The settings as a first start loads them.
Settings defaultSettings()
{
    Settings settings;
    // Each key in the table gets its default value.
    for (const SettingDefinition &definition : settingsTable())
        settings.setInMemory(definition.key, definition.defaultValue);
    return settings;
}

struct Fixture {
    Settings settings = defaultSettings();
    // Members are built in declaration order, so the settings and the clock exist before the
    // objects that take them.
    SubtitleSettings subtitle{settings};
    FakeClock clock;
    SubtitleHighlight highlight{clock, clock, 1080};
    FixedProbe probe;
    ScriptedDialogs dialogs;
    // Declared last, so it is destroyed first, before the objects it was given.
    std::unique_ptr<SubtitleWindow> window;

    explicit Fixture(bool compositing = true)
    {
        probe.compositing = compositing;
        // Font and scheme are set before the window is made, so the window is built with them.
        subtitle.setFont(QStringLiteral("DejaVu Sans"), 40);
        subtitle.chooseColourScheme(QStringLiteral("蓝色"));
        window = std::make_unique<SubtitleWindow>(subtitle, highlight, clock, probe, dialogs);
    }

    QImage render() const
    {
        // Starts fully transparent, so background pixels the window leaves unpainted keep alpha 0.
        QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        window->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // Converting out of premultiplied form gives straight colour values for gradientPlace to
        // compare.
        return image.convertToFormat(QImage::Format_ARGB32);
    }
};

const QString Line = QStringLiteral("HELLO WORLD HMM");

} // namespace

class SubtitleWindowTest : public QObject {
    Q_OBJECT
private slots:
    void windowKind();
    void sizedForThePiece();
    void lettersCarryTheTextGradient_data();
    void lettersCarryTheTextGradient();
    void readPartCarriesTheReadGradient();
    void speedBoxAndHighlightButton();
    void colourMenu();
    void customColours();
    void fontButton();
    void wholeSentenceItem();
    void lockLetsClicksThrough();
    void closeButtonAsksToClose();
    void toolBarFollowsTheSubtitle();
};

void SubtitleWindowTest::windowKind()
{
    Fixture f;
    const Qt::WindowFlags flags = f.window->windowFlags();
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    // Masked to the window type, so the other flags do not disturb the comparison.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(f.window->testAttribute(Qt::WA_ShowWithoutActivating));
    QVERIFY(f.window->testAttribute(Qt::WA_TranslucentBackground));
    // A second fixture without a compositor gets no translucent background.
    QVERIFY(!Fixture(false).window->testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(f.window->toolBar()->size(), QSize(312, 32));
    QCOMPARE(findControl<QWidget>(*f.window->toolBar(), "图片框1")->geometry(), QRect(0, 0, 312, 32));
}

void SubtitleWindowTest::sizedForThePiece()
{
    Fixture f;
    f.highlight.showSentence(QStringLiteral("正在朗读"), 4.75, 40, false);
    // With font size 40 the window is 240 by 75 pixels.
    QCOMPARE(f.window->size(), QSize(40 * 6, 40 + 35));
    f.window->open(false);
    // After open(false), the painter shows this fixed text rather than the sentence given above.
    QCOMPARE(f.window->subtitlePainter().text(), QStringLiteral("- 桌面字幕 - "));
    QVERIFY(f.window->isVisible());
    QVERIFY(!f.window->toolBar()->isVisible()); // until the mouse comes
}

void SubtitleWindowTest::lettersCarryTheTextGradient_data()
{
    QTest::addColumn<bool>("compositing");
    QTest::newRow("translucent") << true;
    QTest::newRow("opaque without a compositor") << false;
}

void SubtitleWindowTest::lettersCarryTheTextGradient()
{
    QFETCH(bool, compositing);
    Fixture f(compositing);
    f.highlight.showSentence(Line, 4.75, 40, false);
    const QImage image = f.render();
    const SubtitleColourScheme &blue = f.subtitle.style().colours;

    const GradientPixels text = findGradient(image, 0, image.width(), blue.textTop, blue.textBottom, 40);
    // Over 200 gradient pixels, with both bands present, shows a gradient and not a flat colour.
    QVERIFY2(text.count > 200, qPrintable(QString::number(text.count)));
    QVERIFY(text.topBand > 20);
    QVERIFY(text.bottomBand > 20);
    // Fewer than one in twenty pixels may sit away from their row's place.
    QVERIFY2(text.misplaced * 20 < text.count, qPrintable(QString::number(text.misplaced)));
    // Nothing has been read yet, so no pixel may carry the read gradient.
    QCOMPARE(findGradient(image, 0, image.width(), blue.readTop, blue.readBottom, 40).count, 0);

    // The corner is background: see-through with a compositor, dark without.
    const QRgb corner = image.pixel(image.width() - 1, 0);
    if (compositing)
        QCOMPARE(qAlpha(corner), 0);
    else
        QCOMPARE(QColor(corner), SubtitlePainter::opaqueBackgroundColour());
}

void SubtitleWindowTest::readPartCarriesTheReadGradient()
{
    Fixture f;
    f.highlight.showSentence(Line, 4.75, 40, false);
    f.highlight.wordReached(0, 5); // "HELLO" heard
    const SubtitleColourScheme &blue = f.subtitle.style().colours;

    // Not painted while highlighting is off.
    QCOMPARE(findGradient(f.render(), 0, f.window->width(), blue.readTop, blue.readBottom, 40).count, 0);

    f.subtitle.setHighlightRead(true);
    const QImage image = f.render();
    // The rounded x where the first five characters end; it must fall inside the left half.
    const int boundary = qRound(f.window->subtitlePainter().readBoundary(5));
    QVERIFY(boundary > 30 && boundary < image.width() / 2);
    // The columns at boundary − 1 and at boundary are left out of both sides.
    const GradientPixels readLeft = findGradient(image, 0, boundary - 1, blue.readTop, blue.readBottom, 40);
    QVERIFY(readLeft.count > 100);
    QVERIFY(readLeft.topBand > 10 && readLeft.bottomBand > 10);
    QCOMPARE(findGradient(image, 0, boundary - 1, blue.textTop, blue.textBottom, 40).count, 0);
    QCOMPARE(findGradient(image, boundary + 1, image.width(), blue.readTop, blue.readBottom, 40).count, 0);
    QVERIFY(findGradient(image, boundary + 1, image.width(), blue.textTop, blue.textBottom, 40).count > 100);
}

void SubtitleWindowTest::speedBoxAndHighlightButton()
{
    Fixture f;
    SubtitleToolBar &bar = *f.window->toolBar();
    auto *speed = findControl<QLineEdit>(bar, "编辑框z");
    QCOMPARE(speed->text(), QStringLiteral("2.5"));
    // setText alone is enough to reach the style and the settings.
    speed->setText(QStringLiteral("3.5"));
    QCOMPARE(f.subtitle.style().speed, 3.5);
    QCOMPARE(f.settings.text(keys::SubtitleSpeed), QStringLiteral("3.5"));

    auto *highlight = findControl<QToolButton>(bar, "高亮显示已读字幕按钮");
    QCOMPARE(highlight->text(), QStringLiteral("高亮显示已读字幕"));
    highlight->click();
    QVERIFY(f.subtitle.style().highlightRead);
    // Each click flips the setting, which is stored as the text 真 or 假.
    QCOMPARE(f.settings.text(keys::HighlightReadSubtitles), QStringLiteral("真"));
    highlight->click();
    QCOMPARE(f.settings.text(keys::HighlightReadSubtitles), QStringLiteral("假"));
}

void SubtitleWindowTest::colourMenu()
{
    Fixture f;
    QMenu *menu = f.window->toolBar()->colourMenu();
    QCOMPARE(menu->title(), QStringLiteral("颜色搭配"));
    QStringList texts;
    QString checked;
    for (QAction *action : menu->actions()) {
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        if (action->isChecked())
            checked = action->text();
    }
    QCOMPARE(texts, (QStringList{"黄色", "红色", "蓝色", "绿色", "紫色", "黑色", "白色", "-", "自定义颜色"}));
    QCOMPARE(checked, QStringLiteral("蓝色"));

    // Index 1 is the second scheme; choosing it moves the single check mark to it.
    menu->actions().at(1)->trigger();
    QCOMPARE(f.settings.text(keys::SubtitleColour), QStringLiteral("红色"));
    QCOMPARE(f.subtitle.style().colours.textTop, 0xF61F00u);
    int marks = 0;
    for (QAction *action : menu->actions())
        marks += action->isChecked() ? 1 : 0;
    QCOMPARE(marks, 1);
    QVERIFY(menu->actions().at(1)->isChecked());
}

void SubtitleWindowTest::customColours()
{
    Fixture f;
    const SubtitleColourScheme before = f.subtitle.style().colours;
    // The custom item asks for colours in turn; the third answer cancels, so asking stops after
    // three.
    f.dialogs.colours = {QColor(1, 2, 3), QColor(4, 5, 6), std::nullopt};
    f.window->toolBar()->colourMenu()->actions().last()->trigger();
    QCOMPARE(f.dialogs.colourTitles.size(), 3);
    QCOMPARE(f.subtitle.style().colours.textTop, before.textTop); // cancelled on the third

    f.dialogs.colours = {QColor(1, 2, 3), QColor(4, 5, 6), QColor(7, 8, 9), QColor(10, 11, 12)};
    f.window->toolBar()->chooseCustomColours();
    const SubtitleColourScheme &now = f.subtitle.style().colours;
    QCOMPARE(now.textTop, 0x010203u);
    QCOMPARE(now.textBottom, 0x040506u);
    QCOMPARE(now.readTop, 0x070809u);
    QCOMPARE(now.readBottom, 0x0A0B0Cu);
    // Custom colours leave the stored scheme name alone but uncheck every scheme item.
    QCOMPARE(f.settings.text(keys::SubtitleColour), QStringLiteral("蓝色"));
    for (QAction *action : f.window->toolBar()->colourMenu()->actions())
        QVERIFY(!action->isChecked());
}

void SubtitleWindowTest::fontButton()
{
    Fixture f;
    QFont chosen(QStringLiteral("Noto Sans CJK SC"));
    chosen.setPointSize(28);
    f.dialogs.font = chosen;
    findControl<QToolButton>(*f.window->toolBar(), "字体大小按钮")->click();
    // The dialog opens preset to the current font.
    QCOMPARE(f.dialogs.presetFont.family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(f.dialogs.presetFont.pointSize(), 40);
    QCOMPARE(f.settings.text(keys::SubtitleFontSize), QStringLiteral("28"));
    QCOMPARE(f.settings.text(keys::SubtitleFontName), QStringLiteral("Noto Sans CJK SC"));

    f.dialogs.font.reset(); // cancelled
    findControl<QToolButton>(*f.window->toolBar(), "字体大小按钮")->click();
    QCOMPARE(f.subtitle.style().fontSize, 28);
}

void SubtitleWindowTest::wholeSentenceItem()
{
    Fixture f;
    QMenu *menu = f.window->wholeSentenceMenu();
    QCOMPARE(menu->title(), QStringLiteral("显示整句"));
    QAction *item = menu->actions().constFirst();
    QCOMPARE(item->text(), QStringLiteral("显示整句字幕，不自动分段"));
    QVERIFY(!item->isChecked());
    // Each trigger flips the check and the stored 真 or 假 text.
    item->trigger();
    QVERIFY(item->isChecked());
    QCOMPARE(f.settings.text(keys::SubtitleWholeSentence), QStringLiteral("真"));
    item->trigger();
    QCOMPARE(f.settings.text(keys::SubtitleWholeSentence), QStringLiteral("假"));
}

void SubtitleWindowTest::lockLetsClicksThrough()
{
    Fixture f;
    f.window->open(false);
    f.window->toolBar()->show();
    findControl<QToolButton>(*f.window->toolBar(), "锁定按钮")->click();
    QVERIFY(f.window->isLocked());
    QVERIFY(f.window->windowFlags().testFlag(Qt::WindowTransparentForInput));
    QVERIFY(f.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(f.window->isVisible());
    QVERIFY(!f.window->toolBar()->isVisible());
    // Locking leaves no timer running, and moving the mouse over the locked subtitle starts none.
    QCOMPARE(f.clock.activeTimerCount(), 0);
    // The mouse over the locked subtitle no longer brings the tool bar.
    QTest::mouseMove(f.window.get(), QPoint(20, 20));
    QCOMPARE(f.clock.activeTimerCount(), 0);
}

void SubtitleWindowTest::closeButtonAsksToClose()
{
    Fixture f;
    QSignalSpy close(f.window.get(), &SubtitleWindow::closeRequested);
    findControl<QToolButton>(*f.window->toolBar(), "关闭字幕按钮1")->click();
    QCOMPARE(close.size(), 1);
}

void SubtitleWindowTest::toolBarFollowsTheSubtitle()
{
    Fixture f;
    f.window->show();
    f.window->move(300, 600);
    // The tool bar sits 50 pixels to the right of the window and 32 pixels, its own height, above
    // it: (300 + 50, 600 − 32).
    QCOMPARE(f.window->toolBar()->pos(), QPoint(350, 568));
    emit f.window->toolBar()->dragged(QPoint(500, 100));
    // Dragging the tool bar to (500, 100) moves the window by the reverse offset, to (450, 132).
    QCOMPARE(f.window->pos(), QPoint(450, 132));
}

QTEST_MAIN(SubtitleWindowTest)
#include "tst_subtitlewindow.moc"
