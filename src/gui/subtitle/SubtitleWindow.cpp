/*
 * Implements the desktop subtitle window. It sizes and paints itself from the highlight model's
 * current piece and repaints when colours, style or the read part change. It keeps the tool bar
 * placed above it and works both ways: moveEvent repositions the bar, and the bar's dragged signal
 * moves the window. Mouse moves over an unlocked window restart a repeating timer, and each tick
 * asks subtitleToolBarStep whether to show or hide the bar and what period to use next. lock()
 * stops that machinery and makes the window input-transparent; nothing here undoes it.
 */
#include "gui/subtitle/SubtitleWindow.h"

#include "core/common/Timer.h"
#include "core/subtitle/CompositingProbe.h"
#include "core/subtitle/SubtitleHighlight.h"
#include "core/subtitle/SubtitleStyle.h"
#include "core/subtitle/SubtitleTexts.h"
#include "core/subtitle/SubtitleToolBarRule.h"
#include "gui/subtitle/SubtitleToolBar.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace vellora {

namespace {
// Horizontal inset from the screen edge, used for the opening position and, doubled, for the piece
// width.
constexpr int ScreenMargin = 100;
// Gap between the window's bottom edge and the screen's bottom when opened.
constexpr int BottomMargin = 50;
// Period the tool-bar timer restarts with on every mouse move; stepToolBarTimer may switch it
// afterwards.
constexpr int ToolBarShowPeriodMs = 100;
} // namespace

SubtitleWindow::SubtitleWindow(SubtitleSettings &settings, SubtitleHighlight &highlight, TimerFactory &timers,
                               const CompositingProbe &compositing, SubtitleDialogs &dialogs, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_settings(settings), m_highlight(highlight), m_toolBarTimer(timers.createTimer()),
      m_translucent(compositing.isCompositing())
{
    setObjectName(QStringLiteral("桌面字幕"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    // Without a compositor a translucent window shows whatever was on screen before,
    // so the letters go on an opaque dark background instead.
    setAttribute(Qt::WA_TranslucentBackground, m_translucent);
    setAttribute(Qt::WA_NoSystemBackground, m_translucent);

    // The tool bar's signals are relayed: close goes out unchanged and lock locks this window. A
    // colour-menu request stops the timer so that a step cannot hide the bar under the open menu.
    // A drag moves this window under the bar.
    m_toolBar = new SubtitleToolBar(settings, dialogs, this);
    connect(m_toolBar, &SubtitleToolBar::closeRequested, this, &SubtitleWindow::closeRequested);
    connect(m_toolBar, &SubtitleToolBar::lockRequested, this, &SubtitleWindow::lock);
    connect(m_toolBar, &SubtitleToolBar::colourMenuRequested, this, [this] { m_toolBarTimer->stop(); });
    connect(m_toolBar, &SubtitleToolBar::dragged, this, &SubtitleWindow::followToolBar);

    m_wholeSentenceMenu = new QMenu(QStringLiteral("显示整句"), this);
    m_wholeSentenceMenu->setObjectName(QStringLiteral("显示整句"));
    QAction *whole = m_wholeSentenceMenu->addAction(QStringLiteral("显示整句字幕，不自动分段"));
    whole->setCheckable(true);
    whole->setChecked(settings.style().wholeSentence);
    // The action writes straight to the settings; its check mark is only read from the style here.
    connect(whole, &QAction::triggered, this, [this](bool on) { m_settings.setWholeSentence(on); });

    // Repeating timer; each tick may restart it with a different period.
    m_toolBarTimer->setSingleShot(false);
    m_toolBarTimer->setCallback([this] { stepToolBarTimer(); });

    // A new piece resizes and repaints. A read-part change repaints only when highlighting is on.
    // Colour and style changes only repaint, so a new font size waits for the next piece.
    connect(&m_highlight, &SubtitleHighlight::pieceShown, this, &SubtitleWindow::showPiece);
    connect(&m_highlight, &SubtitleHighlight::readPartChanged, this, &SubtitleWindow::showReadPart);
    connect(&m_settings, &SubtitleSettings::coloursChanged, this, qOverload<>(&QWidget::update));
    connect(&m_settings, &SubtitleSettings::styleChanged, this, qOverload<>(&QWidget::update));
    // Sizes the window to the piece already held, before it is first shown.
    showPiece();
}

SubtitleWindow::~SubtitleWindow() = default;

int SubtitleWindow::pieceWidthFor(const QScreen *screen)
{
    // With no screen the width falls back to 1280. Example: a 1920-wide screen gives 1920 - 2 *
    // 100 = 1720.
    const int width = screen ? screen->geometry().width() : 1280;
    return width - 2 * ScreenMargin;
}

void SubtitleWindow::open(bool reading)
{
    m_highlight.showStill(subtitleOpeningText(reading), m_settings.style().fontSize);
    // Fallback chain: the window's own screen, then the primary screen, then a fixed 1280x1024
    // area.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1280, 1024);
    // Bottom-left placement using the current height. Example: a 1920x1080 area at the origin and
    // a window 60 high give (100, 1080 - 60 - 50) = (100, 970).
    move(area.left() + ScreenMargin, area.top() + area.height() - height() - BottomMargin);
    m_toolBar->move(subtitleToolBarPosition(pos(), m_toolBar->height()));
    show();
}

void SubtitleWindow::lock()
{
    m_locked = true;
    // The timer is stopped before the bar is hidden, so a pending step cannot show the bar again.
    m_toolBarTimer->stop();
    m_toolBar->hide();
    const bool wasVisible = isVisible();
    // Input-transparent: the window manager and the X server pass every click and
    // move through to the window below.
    setWindowFlag(Qt::WindowTransparentForInput, true);
    // Without tracking, button-less moves stop arriving; the m_locked checks cover any events
    // still delivered.
    setMouseTracking(false);
    if (wasVisible)
        show();
}

void SubtitleWindow::showPiece()
{
    const SubtitlePiece &piece = m_highlight.piece();
    // The size is the sentence's own: a new size applies from the next sentence.
    m_painter.setText(piece.text, SubtitlePainter::subtitleFont(m_settings.style().fontName, m_highlight.fontSize()));
    // Width is at least 1 even for an empty piece; the height is the font's pixel size plus the
    // painter's extra height.
    resize(std::max(1, piece.windowWidth), m_painter.font().pixelSize() + SubtitlePainter::ExtraHeight);
    update();
}

void SubtitleWindow::showReadPart()
{
    // Without highlighting the pieces still advance, but nothing needs repainting.
    if (m_settings.style().highlightRead)
        update();
}

void SubtitleWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // -1 tells the painter there is no read part to draw.
    const double readChars = m_settings.style().highlightRead ? m_highlight.readChars() : -1;
    // The last argument asks for the opaque background when there is no compositor.
    m_painter.paint(painter, size(), m_settings.style().colours, readChars, !m_translucent);
}

void SubtitleWindow::mousePressEvent(QMouseEvent *event)
{
    // Offset of the grab point from the window's top-left. Example: window at (100,970) and press
    // at (150,980) give (50,10); dragging to (300,900) moves the window to (250,890).
    if (event->button() == Qt::LeftButton)
        m_dragOffset = event->globalPosition().toPoint() - pos();
    QWidget::mousePressEvent(event);
}

void SubtitleWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (m_locked)
        return;
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - m_dragOffset);
    // Every unlocked move, with or without a button held, resets the period to 100 ms.
    m_toolBarTimer->start(ToolBarShowPeriodMs);
    QWidget::mouseMoveEvent(event);
}

void SubtitleWindow::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_locked)
        return;
    // popup does not block, so the subtitle keeps updating while the menu is open.
    m_wholeSentenceMenu->popup(event->globalPos());
}

void SubtitleWindow::moveEvent(QMoveEvent *event)
{
    // Runs for every move, including drags and followToolBar, so the bar stays attached.
    m_toolBar->move(subtitleToolBarPosition(pos(), m_toolBar->height()));
    QWidget::moveEvent(event);
}

void SubtitleWindow::followToolBar(const QPoint &toolBarTopLeft)
{
    // The resulting move fires moveEvent, which places the bar again from the window's new
    // position.
    move(subtitlePositionUnderToolBar(toolBarTopLeft, m_toolBar->height()));
}

void SubtitleWindow::stepToolBarTimer()
{
    const SubtitleToolBarStep step =
        subtitleToolBarStep(m_toolBarTimer->interval(), QCursor::pos(), geometry(), m_toolBar->geometry());
    // An empty visible leaves the bar as it is.
    if (step.visible)
        m_toolBar->setVisible(*step.visible);
    // The timer is restarted only when the period changes, so an unchanged period keeps its
    // schedule.
    if (step.periodMs != m_toolBarTimer->interval())
        m_toolBarTimer->start(step.periodMs);
}

} // namespace vellora
