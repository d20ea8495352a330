#pragma once

#include "gui/subtitle/SubtitlePainter.h"

#include <QPoint>
#include <QWidget>

#include <memory>

class QMenu;
class QScreen;

namespace vellora {

class CompositingProbe;
class SubtitleDialogs;
class SubtitleHighlight;
class SubtitleSettings;
class SubtitleToolBar;
class Timer;
class TimerFactory;

// The desktop subtitle: a borderless window above all others that never takes the
// focus, showing the piece the highlight model holds in outlined gradient letters,
// the read part in the read gradient when highlighting is on. The mouse over it
// brings up the tool bar; it can be dragged, and locked so that clicks go through to
// what lies below until it is closed.
class SubtitleWindow : public QWidget {
    Q_OBJECT
public:
    SubtitleWindow(SubtitleSettings &settings, SubtitleHighlight &highlight, TimerFactory &timers,
                   const CompositingProbe &compositing, SubtitleDialogs &dialogs, QWidget *parent = nullptr);
    ~SubtitleWindow() override;

    // The width of a piece on screen: its width less 200 pixels.
    static int pieceWidthFor(const QScreen *screen);

    // Places the window near the bottom of the screen with the tool bar above it (hidden
    // until the mouse comes), shows it and the opening text.
    void open(bool reading);

    SubtitleToolBar *toolBar() const { return m_toolBar; }
    QMenu *wholeSentenceMenu() const { return m_wholeSentenceMenu; }
    bool isLocked() const { return m_locked; }
    bool isTranslucent() const { return m_translucent; }
    const SubtitlePainter &subtitlePainter() const { return m_painter; }

    // Clicks pass through from now until the window is closed.
    void lock();

signals:
    // The tool bar's close button: the owner closes the subtitle (and stores that).
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void showPiece();
    void showReadPart();
    void stepToolBarTimer();
    void followToolBar(const QPoint &toolBarTopLeft);

    SubtitleSettings &m_settings;
    SubtitleHighlight &m_highlight;
    SubtitleToolBar *m_toolBar = nullptr;
    QMenu *m_wholeSentenceMenu = nullptr;
    std::unique_ptr<Timer> m_toolBarTimer;
    SubtitlePainter m_painter;
    QPoint m_dragOffset;
    bool m_translucent = false;
    bool m_locked = false;
};

} // namespace vellora
