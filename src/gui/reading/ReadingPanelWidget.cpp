/*
 * Builds the panel's keys, mode box, repeat box and progress bar, shows the state pushed in
 * through the show methods, and turns user actions into signals. Each show method that sets a
 * control's value blocks that control's signals, so an update from outside is not reported back as
 * a user edit. One event filter watches every control. It sends status hints on Enter, sends
 * modeListClosed when the mode list hides, and sends mouseMovedOver on button-less moves;
 * mouseMoveEvent covers the gaps between controls. m_paused is the only state kept, and it selects
 * the pause key's icon, tip and hint.
 */
#include "gui/reading/ReadingPanelWidget.h"

#include "core/reading/control/ReadMode.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>

namespace vellora {

namespace {
const QString PauseTip = QStringLiteral("暂停朗读");
const QString ResumeTip = QStringLiteral("恢复朗读");

// Mouse tracking lets moves without a pressed button reach the panel's filter. The icon comes from
// the parent's style.
QPushButton *makeKey(QWidget *parent, const QString &name, const QString &text, QStyle::StandardPixmap icon)
{
    auto *key = new QPushButton(parent->style()->standardIcon(icon), text, parent);
    key->setObjectName(name);
    key->setMouseTracking(true);
    return key;
}
} // namespace

ReadingPanelWidget::ReadingPanelWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("图片框朗读控制"));
    setMouseTracking(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);

    m_speakingMark = new QLabel(this);
    m_speakingMark->setObjectName(QStringLiteral("朗读状态图"));
    layout->addWidget(m_speakingMark);

    m_start = makeKey(this, QStringLiteral("朗读播放键"), QStringLiteral("开始朗读"), QStyle::SP_MediaPlay);
    m_start->setToolTip(QStringLiteral("开始朗读"));
    m_pause = makeKey(this, QStringLiteral("朗读暂停键"), QStringLiteral("暂停朗读"), QStyle::SP_MediaPause);
    m_stop = makeKey(this, QStringLiteral("朗读停止键"), QStringLiteral("停止朗读"), QStyle::SP_MediaStop);
    m_stop->setToolTip(QStringLiteral("停止朗读"));
    m_previous = makeKey(this, QStringLiteral("朗读上一句键"), QStringLiteral("朗读上一句"), QStyle::SP_MediaSkipBackward);
    m_next = makeKey(this, QStringLiteral("朗读下一句键"), QStringLiteral("朗读下一句"), QStyle::SP_MediaSkipForward);
    // Qt keeps one entry per filter object, so installing the filter again in
    // watchMovesOverChildren does not make it run twice.
    for (QPushButton *key : {m_start, m_pause, m_stop, m_previous, m_next}) {
        layout->addWidget(key);
        key->installEventFilter(this);
    }

    auto *modeCaption = new QLabel(QStringLiteral("朗读模式："), this);
    layout->addWidget(modeCaption);
    m_mode = new QComboBox(this);
    m_mode->setObjectName(QStringLiteral("朗读模式组合框"));
    // Items are appended in order to an empty box, so an item's index equals its ReadMode value;
    // showModeIndex and modeChosen pass that index.
    for (int i = 0; i < ReadModeCount; ++i)
        m_mode->addItem(readModeText(ReadMode(i)));
    m_mode->installEventFilter(this);
    // The drop-down view is watched only for its Hide event, which becomes modeListClosed.
    m_mode->view()->installEventFilter(this);
    layout->addWidget(m_mode);

    m_repeat = new QLineEdit(this);
    m_repeat->setObjectName(QStringLiteral("次编辑框"));
    m_repeat->setMaximumWidth(48);
    m_repeat->installEventFilter(this);
    layout->addWidget(m_repeat);
    layout->addWidget(new QLabel(QStringLiteral("次"), this));
    layout->addStretch(1);

    // The slider has no parent, so watchMovesOverChildren does not find it; it gets tracking and
    // the filter here instead.
    m_progress = new QSlider(Qt::Horizontal);
    m_progress->setObjectName(QStringLiteral("进度条"));
    // The range is a placeholder until showProgress sets the real maximum.
    m_progress->setRange(0, 1);
    m_progress->setMouseTracking(true);
    m_progress->installEventFilter(this);

    // This runs after every child exists; a control added later would not report its moves.
    watchMovesOverChildren();

    // Starting state is not reading and not paused: start is enabled, pause and stop are disabled,
    // and the mark is muted.
    m_pause->setEnabled(false);
    m_stop->setEnabled(false);
    showPaused(false);
    showSpeaking(false);

    connect(m_start, &QPushButton::clicked, this, &ReadingPanelWidget::startPressed);
    connect(m_pause, &QPushButton::clicked, this, &ReadingPanelWidget::pausePressed);
    connect(m_stop, &QPushButton::clicked, this, &ReadingPanelWidget::stopPressed);
    // The step keys act when the left button is released over them.
    connect(m_next, &QPushButton::clicked, this, &ReadingPanelWidget::nextSentencePressed);
    connect(m_previous, &QPushButton::clicked, this, &ReadingPanelWidget::previousSentencePressed);
    // activated fires only on a user choice, not on setCurrentIndex.
    connect(m_mode, &QComboBox::activated, this, &ReadingPanelWidget::modeChosen);
    connect(m_repeat, &QLineEdit::textEdited, this, &ReadingPanelWidget::repeatEdited);
    connect(m_repeat, &QLineEdit::editingFinished, this, &ReadingPanelWidget::repeatEditingFinished);
    // valueChanged also fires on a programmatic setValue, which is why showProgress blocks the
    // slider's signals.
    connect(m_progress, &QSlider::valueChanged, this, &ReadingPanelWidget::progressMoved);
}

void ReadingPanelWidget::showReading(bool reading)
{
    // Start and stop/pause are enabled oppositely, so exactly one side can be pressed.
    m_start->setEnabled(!reading);
    m_stop->setEnabled(reading);
    m_pause->setEnabled(reading);
}

void ReadingPanelWidget::showPaused(bool paused)
{
    m_paused = paused;
    m_pause->setToolTip(paused ? ResumeTip : PauseTip);
    // While paused, the pause key shows the play icon and the resume tip, because pressing it
    // resumes.
    m_pause->setIcon(style()->standardIcon(paused ? QStyle::SP_MediaPlay : QStyle::SP_MediaPause));
}

void ReadingPanelWidget::showSpeaking(bool speaking)
{
    const QIcon icon = style()->standardIcon(speaking ? QStyle::SP_MediaVolume : QStyle::SP_MediaVolumeMuted);
    m_speakingMark->setPixmap(icon.pixmap(16, 16));
    m_speakingMark->setProperty("speaking", speaking);
}

void ReadingPanelWidget::showModeIndex(int index)
{
    // The blocker restores the signals when it goes out of scope.
    const QSignalBlocker blocker(m_mode);
    m_mode->setCurrentIndex(index);
}

void ReadingPanelWidget::showRepeatText(const QString &text)
{
    const QSignalBlocker blocker(m_repeat);
    m_repeat->setText(text);
}

void ReadingPanelWidget::showProgress(int value, int maximum)
{
    const QSignalBlocker blocker(m_progress);
    // The maximum is set before the value so the value is not clamped to the old range. For
    // example, from 0..1, showProgress(50, 100) in the other order would leave the value at 1.
    m_progress->setMaximum(maximum);
    m_progress->setValue(value);
}

// Labels and other unlisted objects get an empty hint, which eventFilter ignores. The pause hint
// follows m_paused.
QString ReadingPanelWidget::hintFor(QObject *watched) const
{
    if (watched == m_start)
        return QStringLiteral("开始朗读!");
    if (watched == m_pause)
        return m_paused ? QStringLiteral("恢复朗读!") : QStringLiteral("暂停朗读!");
    if (watched == m_stop)
        return QStringLiteral("停止当前朗读!");
    if (watched == m_mode)
        return QStringLiteral("请单击本下拉菜单选择朗读模式");
    if (watched == m_repeat)
        return QStringLiteral("请输入要朗读多少次，如果输入：0 将会重复朗读，直至您单击 停止朗读 键，才会停止朗读！");
    if (watched == m_next)
        return QStringLiteral("朗读下一句。如果当前正在朗读中，朗读会被停止，直至您跳到要朗读的句子后，鼠标移到本按键外才会开始朗读！");
    if (watched == m_previous)
        return QStringLiteral("朗读上一句。如果当前正在朗读中，朗读会被停止，直至您跳到要朗读的句子后，鼠标移到本按键外才会开始朗读！");
    if (watched == m_progress)
        return QStringLiteral("朗读进度：可通过调节进度来选择朗读起点，或快进，后退。如果当前正在朗读中，朗读会被停止，直至您移动到要朗读的位置后，鼠标移到进度条外才会开始朗读！");
    return {};
}

void ReadingPanelWidget::watchMovesOverChildren()
{
    for (QWidget *child : findChildren<QWidget *>()) {
        if (!isAncestorOf(child))
            continue; // the mode box's drop-down list is a window of its own
        child->setMouseTracking(true);
        child->installEventFilter(this);
    }
}

// The order of tests matters. The progress bar is not a descendant, so it is accepted first. The
// step keys are descendants, so they must be refused before the ancestor test.
bool ReadingPanelWidget::moveRestarts(QObject *watched) const
{
    if (watched == m_progress)
        return true;
    if (watched == m_previous || watched == m_next)
        return false;
    // Non-widget objects, and the mode list (a separate window, not a descendant), give false.
    return watched->isWidgetType() && isAncestorOf(static_cast<QWidget *>(watched));
}

bool ReadingPanelWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter) {
        const QString hint = hintFor(watched);
        if (!hint.isEmpty())
            emit statusMessage(QStringLiteral("  ") + hint);
    } else if (event->type() == QEvent::Hide && watched == m_mode->view()) {
        emit modeListClosed();
    } else if (event->type() == QEvent::MouseMove) {
        // Moves while dragging belong to the drag; a restart waits for the drag's end.
        if (static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton && moveRestarts(watched))
            emit mouseMovedOver();
    }
    // The filter never consumes an event, so each watched control still handles its own events.
    return QWidget::eventFilter(watched, event);
}

// The childAt test also covers moves that a key passes up to the panel: over any child, including
// the step keys that moveRestarts refuses, the panel emits nothing.
void ReadingPanelWidget::mouseMoveEvent(QMouseEvent *event)
{
    // Moves over a child were told by the child's filter (a key hands its own moves on
    // to the panel as well); the panel tells only those over its gaps.
    if (event->buttons() == Qt::NoButton && !childAt(event->position().toPoint()))
        emit mouseMovedOver();
    QWidget::mouseMoveEvent(event);
}

} // namespace vellora
