/*
 * Tests CurrentPlanPanel against a real CurrentPlan and PlanClock, both driven by one FakeClock,
 * finding each child control by its object name. Every test builds a fresh Rig, then clicks,
 * activates or hovers controls as a user would. It checks two things: the widgets' enabled,
 * visible and text state, and what reached the plan or the Settings store. Rig declares settings,
 * clock, plan, planClock and panel in that order, so each is built after the objects it is handed.
 */
#include "core/shell/Settings.h"
#include "core/timed/CurrentPlan.h"
#include "core/timed/PlanClock.h"
#include "fakes/FakeClock.h"
#include "fakes/FindControl.h"
#include "gui/timed/CurrentPlanPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// Holds the whole object graph for one test. Members are constructed in declaration order, so the
// panel comes last, after the plan and plan clock it observes.
struct Rig {
    Rig()
    {
        // The body runs only after every member, the panel included, is built. The music-menu test
        // relies on this value being true when it first opens the menu.
        settings.set(keys::CountdownMusic, true);
        // The panel must be shown because QWidget::isVisible, which shown() uses, is false for any
        // widget whose window is hidden.
        panel.show();
    }
    template<typename T> T *control(const char *name) { return findControl<T>(panel, name); }
    bool enabled(const char *name) { return control<QWidget>(name)->isEnabled(); }
    bool shown(const char *name) { return control<QWidget>(name)->isVisible(); }
    QString text(const char *name) { return control<QLabel>(name)->text(); }

    Settings settings;
    // At 21:59:30 the hour and minute boxes start at "21" and "59". One advance of 1000 ms then
    // gives the 21:59:31 the armed label shows.
    FakeClock clock{QDateTime(QDate(2026, 3, 14), QTime(21, 59, 30))};
    // The same FakeClock serves both clock parameters, so advancing it moves everything the plan
    // and the plan clock read.
    CurrentPlan plan{settings, clock, clock};
    PlanClock planClock{plan, clock, clock};
    CurrentPlanPanel panel{plan, planClock};
};

// The object names of the six radio buttons, used to check that arming disables all of them and
// disarming enables them again.
const char *const Radios[] = {"提醒", "注销计算机", "重启计算机", "关闭计算机", "朗读当前文本", "朗读列表中的文件"};

} // namespace

class CurrentPlanPanelTest : public QObject {
    Q_OBJECT
private slots:
    void startsDisarmedAtTheCurrentTime();
    void triggerSwitchesControls();
    void armingDisablesAndDisarmingRestores_data();
    void armingDisablesAndDisarmingRestores();
    void choicesReachThePlan();
    void powerChoicesHintAndMusicMenu();
};

void CurrentPlanPanelTest::startsDisarmedAtTheCurrentTime()
{
    Rig rig;
    QCOMPARE(rig.control<QComboBox>("组合框置定时")->currentText(), QStringLiteral("21"));
    QCOMPARE(rig.control<QComboBox>("组合框置定分")->currentText(), QStringLiteral("59"));
    QCOMPARE(rig.control<QComboBox>("读完组合框")->currentText(), QStringLiteral("读完当前文本后"));
    QVERIFY(!rig.enabled("读完组合框"));
    QVERIFY(rig.enabled("组合框置定时"));
    QCOMPARE(rig.control<QPushButton>("按钮确认置定")->text(), QStringLiteral("确认设定"));
    QCOMPARE(rig.text("标签提示设定"), QStringLiteral("到设定时间 后："));
    QVERIFY(rig.control<QRadioButton>("提醒")->isChecked());
    QCOMPARE(rig.text("标签现在时间"), QString());
}

void CurrentPlanPanelTest::triggerSwitchesControls()
{
    Rig rig;
    // A non-default radio is picked first, so the test can see that switching the trigger hides it
    // and falls back to "提醒".
    rig.control<QRadioButton>("朗读列表中的文件")->click();
    rig.control<QCheckBox>("选择框设定任务")->click();
    QVERIFY(!rig.enabled("组合框置定时"));
    QVERIFY(!rig.enabled("组合框置定分"));
    QVERIFY(rig.enabled("读完组合框"));
    QVERIFY(!rig.shown("朗读当前文本"));
    QVERIFY(!rig.shown("朗读列表中的文件"));
    QVERIFY(rig.control<QRadioButton>("提醒")->isChecked());
    QCOMPARE(rig.text("标签提示设定"), QStringLiteral("读完当前文本后 ："));

    auto *which = rig.control<QComboBox>("读完组合框");
    // QComboBox::setCurrentIndex does not emit activated, which Qt sends only for user choices, so
    // the test emits it by hand to reach the panel.
    which->setCurrentIndex(1);
    emit which->activated(1);
    QCOMPARE(rig.plan.afterReading(), AfterReading::WholeList);
    QCOMPARE(rig.text("标签提示设定"), QStringLiteral("读完列表文本后 ："));

    // A second click returns to the set-time mode: the time boxes come back and the after-reading
    // box is disabled.
    rig.control<QCheckBox>("选择框设定任务")->click();
    QVERIFY(rig.enabled("组合框置定时"));
    QVERIFY(!rig.enabled("读完组合框"));
    QVERIFY(rig.shown("朗读当前文本"));
    QCOMPARE(rig.text("标签提示设定"), QStringLiteral("到设定时间 后："));
}

void CurrentPlanPanelTest::armingDisablesAndDisarmingRestores_data()
{
    QTest::addColumn<bool>("afterReading");
    QTest::newRow("set time") << false;
    QTest::newRow("after reading") << true;
}

void CurrentPlanPanelTest::armingDisablesAndDisarmingRestores()
{
    QFETCH(bool, afterReading);
    Rig rig;
    if (afterReading)
        rig.control<QCheckBox>("选择框设定任务")->click();
    auto *button = rig.control<QPushButton>("按钮确认置定");
    button->click();
    QVERIFY(rig.plan.isArmed());
    QCOMPARE(button->text(), QStringLiteral("取消设定"));
    QVERIFY(button->isEnabled());
    // While armed, only the button stays enabled; QVERIFY2 names whichever control is still
    // enabled.
    for (const char *name : {"选择框设定任务", "组合框置定时", "组合框置定分", "读完组合框"})
        QVERIFY2(!rig.enabled(name), name);
    for (const char *name : Radios)
        QVERIFY2(!rig.enabled(name), name);

    // The clock runs for the armed plan and shows the time.
    rig.clock.advance(1000);
    QCOMPARE(rig.text("标签现在时间"), QStringLiteral("现在时间：2026年3月14日 21:59:31"));

    button->click();
    QCOMPARE(button->text(), QStringLiteral("确认设定"));
    QVERIFY(rig.enabled("选择框设定任务"));
    // After disarming, the mode controls come back as the trigger checkbox left them, which is why
    // this is a data-driven test.
    QCOMPARE(rig.enabled("读完组合框"), afterReading);
    QCOMPARE(rig.enabled("组合框置定时"), !afterReading);
    QCOMPARE(rig.enabled("组合框置定分"), !afterReading);
    for (const char *name : Radios)
        QVERIFY2(rig.enabled(name), name);
    QCOMPARE(rig.text("标签现在时间"), QString());
}

void CurrentPlanPanelTest::choicesReachThePlan()
{
    Rig rig;
    auto *hour = rig.control<QComboBox>("组合框置定时");
    // Index 7 is hour 7 because the boxes list values from 0 upward, as the plan's hour() and
    // minute() then confirm.
    hour->setCurrentIndex(7);
    emit hour->activated(7);
    auto *minute = rig.control<QComboBox>("组合框置定分");
    minute->setCurrentIndex(30);
    emit minute->activated(30);
    rig.control<QRadioButton>("重启计算机")->click();
    QCOMPARE(rig.plan.hour(), 7);
    QCOMPARE(rig.plan.minute(), 30);
    QCOMPARE(rig.plan.choice(), PlanChoice::Restart);
}

void CurrentPlanPanelTest::powerChoicesHintAndMusicMenu()
{
    Rig rig;
    QSignalSpy status(&rig.panel, &CurrentPlanPanel::statusTextRequested);
    auto *shutDown = rig.control<QRadioButton>("关闭计算机");
    // Sending a QEnterEvent directly simulates hovering without moving the real cursor.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(shutDown, &enter);
    QCOMPARE(status.size(), 1);
    QCOMPARE(status.last().first().toString(), QStringLiteral("有倒计提示音乐，可以右键菜单取消。"));
    QCoreApplication::sendEvent(rig.control<QRadioButton>("提醒"), &enter);
    QCOMPARE(status.size(), 1); // only the power choices have a hint

    // Emitting the signal directly stands in for a right click and opens the panel's music menu.
    emit shutDown->customContextMenuRequested(QPoint(1, 1));
    QMenu *menu = rig.panel.countdownMusicMenu();
    QCOMPARE(menu->objectName(), QStringLiteral("提示音乐菜单"));
    QAction *music = menu->actions().constFirst();
    QCOMPARE(music->text(), QStringLiteral("有倒计时提示音乐"));
    QVERIFY(music->isChecked());
    // trigger() toggles the checkable action and runs the panel's handler. Turning the music off
    // must reach both the plan and the stored setting.
    music->trigger();
    menu->hide();
    QVERIFY(!rig.plan.countdownMusic());
    QCOMPARE(rig.settings.text(keys::CountdownMusic), QStringLiteral("假"));

    QCoreApplication::sendEvent(rig.control<QRadioButton>("注销计算机"), &enter);
    QCOMPARE(status.last().first().toString(), QStringLiteral("无倒计提示音乐，可以右键菜单设为有倒计提示音乐。"));
    emit rig.control<QRadioButton>("重启计算机")->customContextMenuRequested(QPoint(1, 1));
    // Opened again from another power choice, the menu shows the plan's current state, now off.
    QVERIFY(!music->isChecked());
    menu->hide();
}

QTEST_MAIN(CurrentPlanPanelTest)
#include "tst_currentplanpanel.moc"
