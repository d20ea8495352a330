/*
 * Builds the "当前计划：" group as a two-way view of a CurrentPlan. User actions call the plan's
 * setters, and the plan's stateChanged redraws every control through showPlan. Radio button ids
 * are their index in ChoiceNames and are cast straight to PlanChoice, so the array order must
 * match that enum. The three power choices get an event filter that emits the plan's hint on mouse
 * enter, plus a right-click menu for countdown music. The clock only feeds the time label.
 */
#include "gui/timed/CurrentPlanPanel.h"

#include "core/timed/CurrentPlan.h"
#include "core/timed/PlanClock.h"
#include "gui/shell/NamedControl.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vellora {

namespace {

// The index of each name is its button id and its PlanChoice value.
const char *const ChoiceNames[] = {"提醒", "注销计算机", "重启计算机", "关闭计算机", "朗读当前文本", "朗读列表中的文件"};

bool isPowerChoiceId(int id)
{
    // The id is cast to PlanChoice; only log off, restart and shut down count as power choices.
    const auto choice = PlanChoice(id);
    return choice == PlanChoice::LogOff || choice == PlanChoice::Restart || choice == PlanChoice::ShutDown;
}

// Items run "0" to last, so an item's index equals its number. showPlan and the activated handlers
// rely on this to use indices directly as hours and minutes.
QComboBox *numberBox(int last, const char *name, QWidget *parent)
{
    auto *box = named(new QComboBox(parent), name);
    for (int i = 0; i <= last; ++i)
        box->addItem(QString::number(i));
    return box;
}

} // namespace

CurrentPlanPanel::CurrentPlanPanel(CurrentPlan &plan, PlanClock &clock, QWidget *parent)
    : QWidget(parent), m_plan(plan)
{
    auto *group = named(new QGroupBox(QStringLiteral("当前计划："), this), "当前计划：");
    auto *outer = new QVBoxLayout(this);
    // Zero margins let the group box fill the panel.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(group);

    m_afterReading = named(new QCheckBox(QStringLiteral("设定任务："), group), "选择框设定任务");
    m_hour = numberBox(23, "组合框置定时", group);
    m_minute = numberBox(59, "组合框置定分", group);
    m_whichReading = named(new QComboBox(group), "读完组合框");
    m_whichReading->addItem(CurrentPlan::afterReadingText(AfterReading::CurrentText));
    m_whichReading->addItem(CurrentPlan::afterReadingText(AfterReading::WholeList));
    m_prompt = named(new QLabel(group), "标签提示设定");
    m_button = named(new QPushButton(group), "按钮确认置定");
    m_now = named(new QLabel(group), "标签现在时间");

    auto *trigger = new QHBoxLayout;
    trigger->addWidget(m_afterReading);
    trigger->addWidget(m_hour);
    trigger->addWidget(new QLabel(QStringLiteral("时"), group));
    trigger->addWidget(m_minute);
    trigger->addWidget(new QLabel(QStringLiteral("分"), group));
    trigger->addWidget(m_whichReading);
    trigger->addStretch();

    m_choices = new QButtonGroup(this);
    auto *choices = new QGridLayout;
    for (int id = 0; id < int(std::size(ChoiceNames)); ++id) {
        auto *radio = named(new QRadioButton(QString::fromUtf8(ChoiceNames[id]), group), ChoiceNames[id]);
        m_choices->addButton(radio, id);
        // Three columns. Example: id 4 goes to row 4/3 = 1, column 4%3 = 1.
        choices->addWidget(radio, id / 3, id % 3);
        if (isPowerChoiceId(id)) {
            // Only power choices get the hover hint and the music menu.
            radio->installEventFilter(this);
            radio->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(radio, &QWidget::customContextMenuRequested, this,
                    [this, radio](const QPoint &pos) { showMusicMenu(radio, pos); });
        }
    }
    // Kept so that showPlan can hide these two choices together.
    m_readText = static_cast<QRadioButton *>(m_choices->button(int(PlanChoice::ReadCurrentText)));
    m_readList = static_cast<QRadioButton *>(m_choices->button(int(PlanChoice::ReadList)));

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_button);
    bottom->addWidget(m_now, 1);

    auto *layout = new QVBoxLayout(group);
    layout->addLayout(trigger);
    layout->addWidget(m_prompt);
    layout->addLayout(choices);
    layout->addLayout(bottom);

    m_musicMenu = named(new QMenu(this), "提示音乐菜单");
    m_musicAction = named(m_musicMenu->addAction(QStringLiteral("有倒计时提示音乐")), "有倒计时提示音乐");
    m_musicAction->setCheckable(true);
    // Triggering flips the plan's stored value instead of using the action's checked argument. The
    // mark is refreshed from the plan before each popup.
    connect(m_musicAction, &QAction::triggered, this, [this] { m_plan.setCountdownMusic(!m_plan.countdownMusic()); });

    // clicked fires only for user clicks, so showPlan setting the box does not write back.
    connect(m_afterReading, &QCheckBox::clicked, this, [this](bool on) {
        m_plan.setTrigger(on ? PlanTrigger::AfterReading : PlanTrigger::SetTime);
    });
    // activated also fires only on user choice; each box keeps the other part of the time from the
    // plan.
    connect(m_hour, &QComboBox::activated, this, [this](int hour) { m_plan.setTime(hour, m_plan.minute()); });
    connect(m_minute, &QComboBox::activated, this, [this](int minute) { m_plan.setTime(m_plan.hour(), minute); });
    connect(m_whichReading, &QComboBox::activated, this, [this](int index) {
        // Index 0 is CurrentText, matching the order the items were added above.
        m_plan.setAfterReading(index == 0 ? AfterReading::CurrentText : AfterReading::WholeList);
    });
    connect(m_choices, &QButtonGroup::idClicked, this, [this](int id) { m_plan.setChoice(PlanChoice(id)); });
    // The caption for arming or disarming comes from the plan in showPlan.
    connect(m_button, &QPushButton::clicked, &m_plan, &CurrentPlan::toggleArmed);

    connect(&m_plan, &CurrentPlan::stateChanged, this, &CurrentPlanPanel::showPlan);
    // The clock updates the label directly. The label is filled once now so that it is not empty
    // before the first change.
    connect(&clock, &PlanClock::nowTextChanged, m_now, &QLabel::setText);
    m_now->setText(clock.nowText());
    showPlan();
}

void CurrentPlanPanel::showPlan()
{
    // Blocked as a second guard against the check box signalling back while it is set.
    const QSignalBlocker blockTrigger(m_afterReading);
    m_afterReading->setChecked(m_plan.trigger() == PlanTrigger::AfterReading);
    // The check box shares the choices' editability, not the time's.
    m_afterReading->setEnabled(m_plan.choicesEditable());
    m_hour->setCurrentIndex(m_plan.hour());
    m_minute->setCurrentIndex(m_plan.minute());
    m_hour->setEnabled(m_plan.timeEditable());
    m_minute->setEnabled(m_plan.timeEditable());
    m_whichReading->setCurrentIndex(m_plan.afterReading() == AfterReading::CurrentText ? 0 : 1);
    m_whichReading->setEnabled(m_plan.afterReadingEditable());
    m_prompt->setText(m_plan.promptText());
    // Every choice follows the same editable flag.
    for (QAbstractButton *radio : m_choices->buttons())
        radio->setEnabled(m_plan.choicesEditable());
    m_readText->setVisible(m_plan.readingChoicesShown());
    m_readList->setVisible(m_plan.readingChoicesShown());
    // The group is exclusive, so checking the plan's button unchecks the others.
    m_choices->button(int(m_plan.choice()))->setChecked(true);
    m_button->setText(m_plan.buttonCaption());
}

bool CurrentPlanPanel::isPowerChoice(QObject *object) const
{
    auto *button = qobject_cast<QAbstractButton *>(object);
    // Objects that are not this group's buttons give false.
    return button && isPowerChoiceId(m_choices->id(button));
}

void CurrentPlanPanel::showMusicMenu(QRadioButton *radio, const QPoint &pos)
{
    // The mark is refreshed each time because the plan can change while the menu is closed.
    m_musicAction->setChecked(m_plan.countdownMusic());
    // popup, not exec: the panel's events go on while the menu is open.
    m_musicMenu->popup(radio->mapToGlobal(pos));
}

bool CurrentPlanPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Only entering a power choice emits its hint.
    if (event->type() == QEvent::Enter && isPowerChoice(watched))
        emit statusTextRequested(m_plan.powerChoiceHint());
    // The base filter's result is returned, so the event is not consumed.
    return QWidget::eventFilter(watched, event);
}

} // namespace vellora
