/*
 * A focusless, frameless, always-on-top pad of 21-pixel buttons: read at x=0, and collect at x=21,
 * shown only when setWide widens the pad to 42 pixels. A left click on read emits readClicked, a
 * right click on it emits startCollectingRequested, and a click on collect emits collectClicked.
 * Hovering either button sends its hint as statusMessage. showAt places the pad and brings it to
 * the front without taking focus.
 */
#include "gui/capture/FollowPad.h"

#include "gui/capture/CaptureIcons.h"
#include "gui/shell/NamedControl.h"
#include "gui/shell/ProgramIcon.h"

#include <QEvent>
#include <QToolButton>

namespace vellora {

namespace {

QToolButton *padButton(QWidget *parent, const char *name, const QIcon &icon, int left)
{
    auto *button = named(new QToolButton(parent), name);
    button->setIcon(icon);
    // The icon is 17 pixels inside a 21-pixel button, leaving a 2-pixel rim on each side.
    button->setIconSize(QSize(FollowPad::ButtonSize - 4, FollowPad::ButtonSize - 4));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(left, 0, FollowPad::ButtonSize, FollowPad::ButtonSize);
    return button;
}

} // namespace

FollowPad::FollowPad(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("跟随图标"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);

    m_read = padButton(this, "跟随朗读", programIcon(), 0);
    connect(m_read, &QToolButton::clicked, this, &FollowPad::readClicked);
    m_read->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_read, &QWidget::customContextMenuRequested, this, &FollowPad::startCollectingRequested);

    m_collect = padButton(this, "跟随收集", collectIcon(), ButtonSize);
    // A right click on collect opens nothing and is not passed on to the pad.
    m_collect->setContextMenuPolicy(Qt::PreventContextMenu);
    connect(m_collect, &QToolButton::clicked, this, &FollowPad::collectClicked);
    m_collect->hide();

    m_read->installEventFilter(this);
    m_collect->installEventFilter(this);
    // The pad starts narrow, with only the read button, until setWide(true).
    setFixedSize(ButtonSize, ButtonSize);
}

void FollowPad::setWide(bool wide)
{
    m_wide = wide;
    m_collect->setVisible(wide);
    setFixedSize(wide ? 2 * ButtonSize : ButtonSize, ButtonSize);
}

void FollowPad::showAt(QPoint topLeft)
{
    // Moving before showing keeps the pad from flashing at its old place.
    move(topLeft);
    show();
    raise();
}

bool FollowPad::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter) {
        if (watched == m_read)
            emit statusMessage(QStringLiteral("单击：添加选中的文本到Vellora并朗读! "
                                              "右击：添加选中的文本到Vellora等待朗读!"));
        else if (watched == m_collect)
            emit statusMessage(QStringLiteral("单击：添加选中的文本到Vellora等待朗读!"));
    }
    // The filter only watches for hints and never eats an event.
    return QWidget::eventFilter(watched, event);
}

} // namespace vellora
