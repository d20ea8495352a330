/*
 * A frameless tool window that starts as a 32-pixel read button with a small expand corner and can
 * widen into a panel of buttons built from floating_icon::panelButtons(). One event filter covers
 * the window, the label, the read button, the expand button and every panel button. It sends
 * pointing hints to the status line and, for the window, label and read button only, drags the
 * window. Right clicks on the search buttons share one paste menu whose text and service are set
 * just before it opens, while the right click on "返回" asks to clear the kept search text.
 */
#include "gui/capture/FloatingIcon.h"

#include "core/capture/FloatingIconPanel.h"
#include "gui/shell/NamedControl.h"
#include "gui/shell/ProgramIcon.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QUrl>

namespace vellora {

namespace {

// IconSize is the read button and each panel cell, SmallSize the corner squares for the expand
// button and reading mark, PanelMargin the border around the open panel.
constexpr int IconSize = 32;
constexpr int SmallSize = 9;
constexpr int PanelMargin = 2;

// The short label of a panel button.
QString glyphFor(const QString &caption)
{
    // Every caption except this one is shown by its first character; an empty caption gives an
    // empty label.
    if (caption == QStringLiteral("谷歌翻译"))
        return QStringLiteral("译");
    return caption.left(1);
}

// Panel place of button i: three right of the read button, the rest in the row below.
QPoint panelPlace(int index)
{
    // Cell 0 of row 0 belongs to the read button. Index 0 gives column 1 row 0, at (34, 2); index
    // 3 gives column 0 row 1, at (2, 34); index 4 gives (34, 34).
    const int column = index < 3 ? index + 1 : index - 3;
    const int row = index < 3 ? 0 : 1;
    return {PanelMargin + column * IconSize, PanelMargin + row * IconSize};
}

} // namespace

// "返回" with the star that tells whether a search text is kept.
class StarredButton : public QToolButton {
public:
    using QToolButton::QToolButton;
    void setStarred(bool on)
    {
        m_starred = on;
        // Repaints at once so the star's colour follows the new state.
        update();
    }
    bool starred() const { return m_starred; }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The star is drawn after the normal button painting, from x=25, so it sits in the
        // top-right corner of a 32-pixel button.
        QToolButton::paintEvent(event);
        QPainter painter(this);
        painter.setPen(m_starred ? Qt::red : Qt::white);
        painter.drawText(QRect(25, 3, width() - 25, height() - 3), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("*"));
    }

private:
    bool m_starred = false;
};

QStringList FloatingIcon::serviceNames()
{
    QStringList names;
    // Keeps the panel order and only Search entries, so the "返回" button is left out.
    for (const FloatingIconButton &button : floating_icon::panelButtons()) {
        if (button.action == FloatingIconButton::Action::Search)
            names << button.caption;
    }
    return names;
}

FloatingIcon::FloatingIcon(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("悬浮图标"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // Needed for dragEnterEvent and dropEvent to be called at all.
    setAcceptDrops(true);
    setFixedSize(IconSize, IconSize);

    // Under the buttons; visible only with the panel, where it takes the double
    // click.
    m_label = named(new QLabel(this), "悬浮标签");
    // The label is created first, so the buttons created after it are stacked above it.
    m_label->setGeometry(rect());
    m_label->hide();

    m_read = named(new QToolButton(this), "朗读按钮");
    m_read->setIcon(programIcon());
    m_read->setIconSize(QSize(IconSize - 4, IconSize - 4));
    m_read->setAutoRaise(true);
    m_read->setFocusPolicy(Qt::NoFocus);
    m_read->setGeometry(0, 0, IconSize, IconSize);
    connect(m_read, &QToolButton::clicked, this, &FloatingIcon::readClicked);

    m_expand = named(new QToolButton(this), "扩展按钮");
    m_expand->setFocusPolicy(Qt::NoFocus);
    // The expand button fills the bottom-right 9×9 corner, from (23, 23).
    m_expand->setGeometry(IconSize - SmallSize, IconSize - SmallSize, SmallSize, SmallSize);
    connect(m_expand, &QToolButton::clicked, this, [this] { setExtendedPanelOpen(true); });

    m_mark = named(new QLabel(this), "朗读标记");
    m_mark->setGeometry(0, 0, SmallSize, SmallSize);
    m_mark->setStyleSheet(QStringLiteral("background: #E03030; border: 1px solid white;"));
    // The mark lies over the read button's top-left corner, and clicks pass through it to the
    // button.
    m_mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_mark->hide();

    // Must run before the filter loop below, which walks m_panel as buildPanel fills it.
    buildPanel();

    // These four get hints and drag handling; panel buttons get only hints, since eventFilter
    // sends only the window, label and read button to handleDrag.
    for (QWidget *watched : {static_cast<QWidget *>(this), static_cast<QWidget *>(m_label),
                             static_cast<QWidget *>(m_read), static_cast<QWidget *>(m_expand)})
        watched->installEventFilter(this);
    for (QToolButton *button : m_panel)
        button->installEventFilter(this);
}

void FloatingIcon::buildPanel()
{
    m_pasteMenu = named(new QMenu(this), "粘贴并");
    // One action serves every panel button; showPasteMenu sets its text and m_pasteService just
    // before each popup.
    m_pasteAction = m_pasteMenu->addAction(QString());
    connect(m_pasteAction, &QAction::triggered, this, [this] { emit pasteAndSearchRequested(m_pasteService); });

    const QList<FloatingIconButton> &buttons = floating_icon::panelButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        const FloatingIconButton &entry = buttons.at(i);
        const bool isReturn = entry.action == FloatingIconButton::Action::Return;
        // The Return entry becomes the StarredButton kept in m_back; every other entry is a plain
        // QToolButton.
        QToolButton *button = isReturn ? (m_back = new StarredButton(this)) : new QToolButton(this);
        button->setObjectName(entry.caption);
        button->setText(glyphFor(entry.caption));
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(QRect(panelPlace(i), QSize(IconSize, IconSize)));
        // Hidden until setExtendedPanelOpen(true) shows the whole panel.
        button->hide();
        m_panel.append(button);
        if (!isReturn) {
            const QString name = entry.caption;
            connect(button, &QToolButton::clicked, this, [this, name] { emit searchRequested(name); });
            button->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(button, &QWidget::customContextMenuRequested, this,
                    [this, i, button](QPoint at) { showPasteMenu(i, button->mapToGlobal(at)); });
        } else {
            connect(button, &QToolButton::clicked, this, [this] { setExtendedPanelOpen(false); });
            button->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(button, &QWidget::customContextMenuRequested, this, &FloatingIcon::clearSearchTextRequested);
        }
    }
}

void FloatingIcon::showPasteMenu(int index, QPoint globalPos)
{
    const FloatingIconButton &button = floating_icon::panelButtons().at(index);
    // The service is stored at popup time, so the shared action emits the service of the button
    // that was right-clicked last.
    m_pasteService = button.caption;
    m_pasteAction->setText(button.rightClickCaption);
    m_pasteMenu->popup(globalPos);
}

QPoint FloatingIcon::startPosition(const QString &savedLeft, const QString &savedTop, const QRect &primaryScreen,
                                   const QRect &virtualDesktop)
{
    bool leftOk = false;
    bool topOk = false;
    // Blanks are trimmed first, so " 120 " parses; any text that is not a whole number fails and
    // falls back.
    const QPoint saved(savedLeft.trimmed().toInt(&leftOk), savedTop.trimmed().toInt(&topOk));
    // The saved point is kept only if a 32×32 square there touches the virtual desktop. Saved
    // (-40, 100) on a desktop starting at x=0 gives a square ending at x=-9, so it falls back;
    // with a 1920×1080 primary screen at the origin the icon starts at (1720, 880).
    if (leftOk && topOk && virtualDesktop.intersects(QRect(saved, QSize(IconSize, IconSize))))
        return saved;
    return {primaryScreen.x() + primaryScreen.width() - 200, primaryScreen.y() + primaryScreen.height() - 200};
}

void FloatingIcon::setReadingMark(bool reading)
{
    m_mark->setVisible(reading);
    // Raised so the mark stays above the read button after any restacking.
    m_mark->raise();
}

bool FloatingIcon::readingMark() const
{
    // isHidden rather than isVisible, so the answer does not depend on whether the icon window
    // itself is shown.
    return !m_mark->isHidden();
}

void FloatingIcon::setSearchTextMarked(bool kept)
{
    m_back->setStarred(kept);
}

bool FloatingIcon::searchTextMarked() const
{
    return m_back->starred();
}

void FloatingIcon::setExtendedPanelOpen(bool open)
{
    // Returns early on no change, so extendedPanelChanged is emitted only when the state really
    // flips.
    if (open == m_panelOpen)
        return;
    m_panelOpen = open;
    if (open) {
        m_read->move(PanelMargin, PanelMargin);
        // The open panel is 2·2+4·32 = 132 wide and 2·2+2·32 = 68 tall; the read button takes cell
        // (2, 2) in its top-left corner.
        setFixedSize(PanelMargin * 2 + 4 * IconSize, PanelMargin * 2 + 2 * IconSize);
    } else {
        m_read->move(0, 0);
        setFixedSize(IconSize, IconSize);
    }
    m_label->setGeometry(rect());
    m_label->setVisible(open);
    // The label fills the new size but stays under every button, so it takes clicks only on empty
    // parts of the panel.
    m_label->lower();
    m_expand->setVisible(!open);
    for (QToolButton *button : m_panel)
        button->setVisible(open);
    // The panel buttons were just shown, so the mark is raised again to stay on top.
    m_mark->raise();
    emit extendedPanelChanged(open);
}

QString FloatingIcon::hintFor(QObject *watched) const
{
    if (watched == this || watched == m_label)
        return floating_icon::WindowPointingText;
    if (watched == m_read)
        return floating_icon::ReadButtonPointingText;
    if (watched == m_expand)
        return floating_icon::PanelButtonPointingText;
    // Any object that is not a QToolButton casts to null and is not found; a found index maps
    // straight onto panelButtons().
    const qsizetype index = m_panel.indexOf(qobject_cast<QToolButton *>(watched));
    if (index >= 0)
        return floating_icon::panelButtons().at(index).pointingText;
    return {};
}

bool FloatingIcon::eventFilter(QObject *watched, QEvent *event)
{
    // Hints go out only when the pointer enters; objects without a hint send nothing.
    if (event->type() == QEvent::Enter) {
        const QString hint = hintFor(watched);
        if (!hint.isEmpty())
            emit statusMessage(hint);
    }
    // The result of handleDrag decides whether the event is eaten; every other watched object
    // passes on to the base filter.
    if (watched == this || watched == m_label || watched == m_read)
        return handleDrag(watched, event);
    return QWidget::eventFilter(watched, event);
}

// The icon moves with the held left button. A drag that starts on the read
// button must not end in a click, or every move would read the selection.
bool FloatingIcon::handleDrag(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_pressed = true;
            m_dragging = false;
            m_pressGlobal = mouse->globalPosition().toPoint();
            m_pressTopLeft = pos();
        }
        // The press is not eaten, so the read button still goes down and can click if no drag
        // follows.
        return false;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_pressed || !(mouse->buttons() & Qt::LeftButton))
            return false;
        const QPoint delta = mouse->globalPosition().toPoint() - m_pressGlobal;
        // A small jitter below the drag threshold keeps the gesture a click; once the threshold is
        // passed, m_dragging stays set for every later move.
        if (!m_dragging && delta.manhattanLength() < QApplication::startDragDistance())
            return false;
        m_dragging = true;
        // Moves relative to where the window was at the press, not step by step, so the window
        // cannot slowly drift away from the pointer.
        move(m_pressTopLeft + delta);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !m_pressed)
            return false;
        m_pressed = false;
        // Without a drag the release passes on and the button gets its normal click.
        if (!m_dragging)
            return false;
        m_dragging = false;
        // Raising the read button and eating the release keeps QToolButton from emitting clicked
        // at the end of a drag.
        if (watched == m_read)
            m_read->setDown(false);
        // Emitted once per drag, at the release, with the final top-left corner.
        emit moved(pos());
        return true;
    }
    default:
        return false;
    }
}

void FloatingIcon::contextMenuEvent(QContextMenuEvent *event)
{
    // Reached from the window and the label, and from the read and expand buttons whose context
    // menu event goes up to their parent; panel buttons use custom menus and never get here.
    emit menuRequested(event->globalPos());
    event->accept();
}

void FloatingIcon::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Only the left button counts; the event is accepted either way so it does not travel further.
    if (event->button() == Qt::LeftButton)
        emit toggleMainWindowRequested();
    event->accept();
}

void FloatingIcon::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    // Accepts local files or text here; dropEvent decides what the drop actually carries.
    if (mime->hasUrls() || mime->hasText())
        event->acceptProposedAction();
}

void FloatingIcon::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    QStringList paths;
    // Local files win over text. A drop that carries only web links and their text therefore
    // arrives as textDropped.
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    if (!paths.isEmpty())
        emit filesDropped(paths);
    else if (mime->hasText() && !mime->text().isEmpty())
        emit textDropped(mime->text());
    else
        return;
    event->acceptProposedAction();
}

} // namespace vellora
