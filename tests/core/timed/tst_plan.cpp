/*
 * Tests the timed plan and its clock under fake time. A recorder stands in for the reading, the
 * sounds and the window. A fake clock drives the timers tick by tick, and a jumping wall clock
 * moves the time the plan reads without running those timers. Each test builds a fresh Rig,
 * configures the plan through its setters, arms it, advances time, and then checks the recorder's
 * log, the prompt and button texts, the fake power counters and the emitted signals. The plan
 * ignores choices made while it is armed, so tests set time, choice and trigger before arming.
 */
#include "core/shell/Settings.h"
#include "core/timed/CurrentPlan.h"
#include "core/timed/PlanClock.h"
#include "fakes/FakeClock.h"
#include "fakes/FakePower.h"

#include <QSignalSpy>
#include <QTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// Records what the plan asked of the reading, the sounds and the window, in order.
class Recorder final : public PlanReading, public CueSounds, public PlanWindow {
public:
    // Only tests set this flag; startReading does not set it, so the countdown test sets it by
    // hand to see stopReading clear it.
    bool isReading() const override { return reading; }
    void startReading() override { log << QStringLiteral("startReading"); }
    // Clears the reading flag as well as logging, so a test can tell that reading was stopped
    // before the system was asked to log off, restart or shut down.
    void stopReading() override
    {
        reading = false;
        log << QStringLiteral("stopReading");
    }
    void readListFromTop() override { log << QStringLiteral("readListFromTop"); }
    void nextArticle() override { log << QStringLiteral("nextArticle"); }
    bool plainModeChosen() const override { return plainMode; }
    bool isLastDocument() const override { return lastDocument; }
    void readInSequence() override { log << QStringLiteral("readInSequence"); }

    void playPrompt() override { log << QStringLiteral("prompt"); }
    // Each start of the reminder loop is logged as "melody", so Rig::fired counts how many times a
    // plan sounded its alarm.
    void playReminderLoop() override
    {
        melody = true;
        log << QStringLiteral("melody");
    }
    // Not logged: stopping shows only through the melody flag, which keeps expected logs free of
    // stop entries when a plan is disarmed.
    void stop() override { melody = false; }

    void showTimedPage() override { log << QStringLiteral("timedPage"); }
    void bringForward() override { log << QStringLiteral("forward"); }

    // Flags the fakes report back to the plan; plainMode and lastDocument decide which branch an
    // after-reading plan takes in readingEnded.
    bool reading = false;
    bool plainMode = true;
    bool lastDocument = true;
    bool melody = false;
    // Every request in call order; tests compare it whole, so an extra or reordered call fails
    // them.
    QStringList log;
};

// The wall clock the plan reads: the test clock's time moved by a jump, as a suspend
// or a change of the system time moves it without the timers running in between.
class JumpingClock final : public Clock {
public:
    explicit JumpingClock(const FakeClock &base) : m_base(base) {}
    qint64 elapsedMs() const override { return m_base.elapsedMs(); }
    // Only the wall time is shifted. Elapsed time still follows the base clock, so timers keep
    // their schedule while the plan sees a jumped time of day.
    QDateTime now() const override { return m_base.now().addMSecs(jumped); }
    // Milliseconds added to the base time; negative values put the clock back.
    qint64 jumped = 0;

private:
    const FakeClock &m_base;
};

// A plan and its clock at 21:59:30 (or start) on a day of the year.
struct Rig {
    // Members are built in declaration order, so the fake clock exists before the jumping clock
    // keeps a reference to it, and the plan exists before the plan clock is given it. The
    // countdown music option is switched on first, so a power choice plays the melody unless a
    // test turns it off.
    explicit Rig(QTime start = QTime(21, 59, 30)) : clock(QDateTime(QDate(2026, 3, 14), start))
    {
        settings.set(keys::CountdownMusic, true);
        plan.setReading(recorder);
        plan.setSounds(recorder);
        plan.setWindow(recorder);
        plan.setPower(power);
    }
    // Advances whole seconds on the fake clock, firing every timer that falls due on the way.
    void ticks(int seconds) { clock.advance(qint64(seconds) * 1000); }
    // Counts reminder-loop starts, not log lines, so prompts and page changes do not count.
    int fired() const { return int(recorder.log.count(QStringLiteral("melody"))); }

    Settings settings;
    FakeClock clock;
    JumpingClock wallClock{clock};
    FakePower power;
    Recorder recorder;
    // The plan is given the jumping clock for the time of day and the fake clock for its timers.
    CurrentPlan plan{settings, wallClock, clock};
    PlanClock planClock{plan, wallClock, clock};
};

} // namespace

// Registers the enums with the meta-type system so they can serve as QTest data columns and be
// read back with QFETCH.
Q_DECLARE_METATYPE(PlanChoice)
Q_DECLARE_METATYPE(AfterReading)

class PlanTest : public QObject {
    Q_OBJECT
private slots:
    void startsAtTheCurrentTimeDisarmed();
    void triggerLabelsAndReadingChoices();
    void armingDisablesChoicesUntilDisarmed();
    void setTimeFiresOnceAtItsMinute_data();
    void setTimeFiresOnceAtItsMinute();
    void reminderLoopsUntilDisarmed();
    void countdown_data();
    void countdown();
    void countdownMusicFollowsTheOption();
    void cancelledCountdownStopsMelodyAndPower();
    void refusedPowerKeepsThePlanArmed();
    void readingChoicesDisarmThemselves_data();
    void readingChoicesDisarmThemselves();
    void disarmingCancelsAPendingSelfDisarm();
    void afterReading_data();
    void afterReading();
    void afterReadingOnlyWhileArmed();
    void powerChoiceHint();
    void clockRunsWhileNeeded();
    void tickOrder();
};

// A new plan takes the hour and minute from the clock at construction, starts disarmed, and its
// clock stays stopped while nothing needs it.
void PlanTest::startsAtTheCurrentTimeDisarmed()
{
    Rig rig;
    QCOMPARE(rig.plan.hour(), 21);
    QCOMPARE(rig.plan.minute(), 59);
    QVERIFY(!rig.plan.isArmed());
    QCOMPARE(rig.plan.buttonCaption(), QStringLiteral("确认设定"));
    QCOMPARE(rig.plan.promptText(), QStringLiteral("到设定时间 后："));
    QVERIFY(!rig.planClock.isRunning());
}

// Switching to the after-reading trigger hides the reading choices and falls back to the reminder
// choice. A hidden choice set afterwards is refused, and the editable flags swap between the time
// and the after-reading selector.
void PlanTest::triggerLabelsAndReadingChoices()
{
    Rig rig;
    rig.plan.setChoice(PlanChoice::ReadList);
    rig.plan.setTrigger(PlanTrigger::AfterReading);
    QCOMPARE(rig.plan.promptText(), QStringLiteral("读完当前文本后 ："));
    QVERIFY(!rig.plan.readingChoicesShown());
    QCOMPARE(rig.plan.choice(), PlanChoice::Remind);
    QVERIFY(!rig.plan.timeEditable());
    QVERIFY(rig.plan.afterReadingEditable());

    rig.plan.setChoice(PlanChoice::ReadCurrentText); // hidden: not available
    QCOMPARE(rig.plan.choice(), PlanChoice::Remind);

    rig.plan.setAfterReading(AfterReading::WholeList);
    QCOMPARE(rig.plan.promptText(), QStringLiteral("读完列表文本后 ："));

    rig.plan.setTrigger(PlanTrigger::SetTime);
    QCOMPARE(rig.plan.promptText(), QStringLiteral("到设定时间 后："));
    QVERIFY(rig.plan.readingChoicesShown());
    QVERIFY(rig.plan.timeEditable());
    QVERIFY(!rig.plan.afterReadingEditable());
}

// Toggling twice arms and then disarms. The spy checks that each toggle emits armedChanged exactly
// once, and the middle block checks that time, choice and trigger stay frozen while armed.
void PlanTest::armingDisablesChoicesUntilDisarmed()
{
    Rig rig;
    QSignalSpy armed(&rig.plan, &CurrentPlan::armedChanged);
    rig.plan.toggleArmed();
    QCOMPARE(rig.plan.buttonCaption(), QStringLiteral("取消设定"));
    QVERIFY(rig.plan.planArmed());
    QVERIFY(!rig.plan.timeEditable());
    QVERIFY(!rig.plan.choicesEditable());
    // Choices arriving while armed change nothing.
    rig.plan.setTime(3, 4);
    rig.plan.setChoice(PlanChoice::ShutDown);
    rig.plan.setTrigger(PlanTrigger::AfterReading);
    QCOMPARE(rig.plan.hour(), 21);
    QCOMPARE(rig.plan.choice(), PlanChoice::Remind);
    QCOMPARE(rig.plan.trigger(), PlanTrigger::SetTime);

    rig.plan.toggleArmed();
    QCOMPARE(rig.plan.buttonCaption(), QStringLiteral("确认设定"));
    QVERIFY(!rig.plan.planArmed());
    QVERIFY(rig.plan.timeEditable());
    QCOMPARE(armed.size(), 2);
}

// Rows start at "start", tick "ticksBefore" seconds, shift the wall clock by "jumpMs", and then
// run five minutes of ticks. For example, a 100 000 ms jump at 21:59:31 lands at 22:01:11 and the
// 22:00 plan still fires, but a 180 000 ms jump lands at 22:02:31 and it does not.
void PlanTest::setTimeFiresOnceAtItsMinute_data()
{
    QTest::addColumn<QTime>("start");
    QTest::addColumn<QTime>("set");
    QTest::addColumn<int>("ticksBefore");
    QTest::addColumn<qint64>("jumpMs");
    QTest::addColumn<int>("fired");

    QTest::newRow("at its minute") << QTime(21, 59, 30) << QTime(22, 0) << 1 << qint64(0) << 1;
    QTest::newRow("armed within its minute") << QTime(21, 59, 30) << QTime(21, 59) << 1 << qint64(0) << 1;
    QTest::newRow("another minute") << QTime(21, 59, 30) << QTime(22, 10) << 1 << qint64(0) << 0;
    QTest::newRow("short suspend over it") << QTime(21, 59, 30) << QTime(22, 0) << 1 << qint64(100'000) << 1;
    QTest::newRow("long suspend over it") << QTime(21, 59, 30) << QTime(22, 0) << 1 << qint64(180'000) << 0;
    // Starting at 21:59:58, five ticks reach 22:00:03 and fire. The 120 000 ms put-back returns to
    // 21:58:03, so the ticks cross 22:00 again without a second firing.
    QTest::newRow("clock put back after it fired")
        << QTime(21, 59, 58) << QTime(22, 0) << 5 << qint64(-120'000) << 1;
    // 23:58:51 plus 70 000 ms is 00:00:01 on the next day, yet the skipped 23:59 still fires once.
    QTest::newRow("23:59 skipped over midnight")
        << QTime(23, 58, 50) << QTime(23, 59) << 1 << qint64(70'000) << 1;
}

void PlanTest::setTimeFiresOnceAtItsMinute()
{
    QFETCH(QTime, start);
    QFETCH(QTime, set);
    QFETCH(int, ticksBefore);
    QFETCH(qint64, jumpMs);
    QFETCH(int, fired);

    // Arming happens after setTime at the rig's start time, so the row's start decides whether the
    // set minute is current, ahead or already passed.
    Rig rig(start);
    rig.plan.setTime(set.hour(), set.minute());
    rig.plan.arm();
    rig.ticks(ticksBefore);
    rig.wallClock.jumped = jumpMs;
    // Five more minutes of ordinary ticks: the set time never fires twice.
    rig.ticks(300);
    QCOMPARE(rig.fired(), fired);
    QVERIFY(rig.plan.isArmed()); // a reminder stays armed until the user disarms
}

// Thirty ticks from 21:59:30 reach 22:00:00. A reminder plays the melody loop, shows the timed
// page and brings the window forward in that order, and disarming stops the melody and restores
// the idle prompt.
void PlanTest::reminderLoopsUntilDisarmed()
{
    Rig rig;
    rig.plan.setTime(22, 0);
    rig.plan.arm();
    rig.ticks(30);
    QCOMPARE(rig.recorder.log, (QStringList{"melody", "timedPage", "forward"}));
    QCOMPARE(rig.plan.promptText(), QStringLiteral("设定提醒到了，取消提醒请按："));
    QVERIFY(rig.recorder.melody);
    rig.plan.disarm();
    QVERIFY(!rig.recorder.melody);
    QCOMPARE(rig.plan.promptText(), QStringLiteral("到设定时间 后："));
}

// Each power choice has its own prompt tail after the seconds left, and only its matching fake
// power counter may move.
void PlanTest::countdown_data()
{
    QTest::addColumn<PlanChoice>("choice");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("logOffs");
    QTest::addColumn<int>("reboots");
    QTest::addColumn<int>("powerOffs");

    QTest::newRow("log off") << PlanChoice::LogOff << QStringLiteral("秒后将注销计算机，取消请按：") << 1 << 0 << 0;
    QTest::newRow("restart") << PlanChoice::Restart << QStringLiteral("秒后将重启计算机，取消请按：") << 0 << 1 << 0;
    QTest::newRow("shut down") << PlanChoice::ShutDown << QStringLiteral("秒后将关闭计算机，取消请按：") << 0 << 0
                               << 1;
}

void PlanTest::countdown()
{
    QFETCH(PlanChoice, choice);
    QFETCH(QString, text);
    QFETCH(int, logOffs);
    QFETCH(int, reboots);
    QFETCH(int, powerOffs);

    // Starting one second before the set time means the first tick both fires the plan and takes
    // the first countdown step.
    Rig rig(QTime(21, 59, 59));
    rig.recorder.reading = true;
    rig.plan.setTime(22, 0);
    rig.plan.setChoice(choice);
    rig.plan.arm();
    rig.ticks(1); // 22:00:00: the plan runs and the countdown takes its first step
    QCOMPARE(rig.recorder.log, (QStringList{"melody", "timedPage", "forward"}));
    QCOMPARE(rig.plan.shutdownCountdown(), 39);
    QCOMPARE(rig.plan.promptText(), QStringLiteral("39") + text);
    // Thirty-seven more ticks take 39 down to 2, and no power call has been made yet.
    rig.ticks(37);
    QCOMPARE(rig.plan.promptText(), QStringLiteral("2") + text);
    QCOMPARE(rig.power.logOffs + rig.power.reboots + rig.power.calls, 0);
    QVERIFY(rig.recorder.reading);

    // The step that shows 1 is where the system is asked, after reading is stopped.
    rig.ticks(1);
    QCOMPARE(rig.plan.promptText(), QStringLiteral("1") + text);
    // Reading is stopped before the system is asked.
    QCOMPARE(rig.recorder.log.last(), QStringLiteral("stopReading"));
    QCOMPARE(rig.power.logOffs, logOffs);
    QCOMPARE(rig.power.reboots, reboots);
    QCOMPARE(rig.power.calls, powerOffs);

    // A further minute of ticks leaves the count at 0 with still exactly one power call, so the
    // countdown stops there and does not repeat the request.
    rig.ticks(60);
    QCOMPARE(rig.plan.promptText(), QStringLiteral("0") + text);
    QCOMPARE(rig.power.logOffs + rig.power.reboots + rig.power.calls, 1);
}

void PlanTest::countdownMusicFollowsTheOption()
{
    // Turning the option off is written to the settings as its false text. The power plan then
    // skips the melody while still starting the same 39-second countdown.
    Rig rig(QTime(21, 59, 59));
    rig.plan.setCountdownMusic(false);
    QCOMPARE(rig.settings.text(keys::CountdownMusic), QStringLiteral("假"));
    rig.plan.setTime(22, 0);
    rig.plan.setChoice(PlanChoice::ShutDown);
    rig.plan.arm();
    rig.ticks(1);
    QCOMPARE(rig.recorder.log, (QStringList{"timedPage", "forward"}));
    QCOMPARE(rig.plan.shutdownCountdown(), 39);
}

void PlanTest::cancelledCountdownStopsMelodyAndPower()
{
    // Twenty ticks put the countdown midway. Toggling it off stops the melody, zeroes the
    // countdown and restores the prompt, and two further minutes bring no power call and no
    // stopReading.
    Rig rig(QTime(21, 59, 59));
    rig.plan.setTime(22, 0);
    rig.plan.setChoice(PlanChoice::ShutDown);
    rig.plan.arm();
    rig.ticks(20);
    QVERIFY(rig.recorder.melody);
    rig.plan.toggleArmed();
    QVERIFY(!rig.recorder.melody);
    QCOMPARE(rig.plan.shutdownCountdown(), 0);
    QCOMPARE(rig.plan.promptText(), QStringLiteral("到设定时间 后："));
    rig.ticks(120);
    QCOMPARE(rig.power.calls, 0);
    QVERIFY(!rig.recorder.log.contains(QStringLiteral("stopReading")));
}

void PlanTest::refusedPowerKeepsThePlanArmed()
{
    // The fake power refuses with a message. The plan passes it on through powerRefused once,
    // stays armed with the cancel caption, and leaves the prompt at 0 seconds.
    Rig rig(QTime(21, 59, 59));
    rig.power.refusal = QStringLiteral("Access denied");
    QSignalSpy refused(&rig.plan, &CurrentPlan::powerRefused);
    rig.plan.setTime(22, 0);
    rig.plan.setChoice(PlanChoice::Restart);
    rig.plan.arm();
    rig.ticks(120);
    QCOMPARE(rig.power.reboots, 1);
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused.first().first().toString(), QStringLiteral("Access denied"));
    QVERIFY(rig.plan.isArmed());
    QCOMPARE(rig.plan.buttonCaption(), QStringLiteral("取消设定"));
    QCOMPARE(rig.plan.promptText(), QStringLiteral("0秒后将重启计算机，取消请按："));
}

void PlanTest::readingChoicesDisarmThemselves_data()
{
    QTest::addColumn<PlanChoice>("choice");
    QTest::addColumn<QString>("start");
    QTest::newRow("current text") << PlanChoice::ReadCurrentText << QStringLiteral("startReading");
    QTest::newRow("reading list") << PlanChoice::ReadList << QStringLiteral("readListFromTop");
}

// Reading choices play the short prompt rather than the melody, then start reading and bring the
// window forward.
void PlanTest::readingChoicesDisarmThemselves()
{
    QFETCH(PlanChoice, choice);
    QFETCH(QString, start);

    Rig rig(QTime(21, 59, 59));
    rig.plan.setTime(22, 0);
    rig.plan.setChoice(choice);
    rig.plan.arm();
    rig.ticks(1);
    QCOMPARE(rig.recorder.log, (QStringList{"prompt", start, "forward"}));
    // The plan disarms itself 800 ms after it ran: at 799 ms it is still armed, and one more
    // millisecond disarms it.
    rig.clock.advance(799);
    QVERIFY(rig.plan.isArmed());
    rig.clock.advance(1);
    QVERIFY(!rig.plan.isArmed());
    QCOMPARE(rig.plan.buttonCaption(), QStringLiteral("确认设定"));
}

// Disarming 300 ms into the 800 ms self-disarm delay and re-arming for another time must cancel
// the pending self-disarm; otherwise the 1000 ms advance would cross the old deadline and disarm
// the new plan.
void PlanTest::disarmingCancelsAPendingSelfDisarm()
{
    Rig rig(QTime(21, 59, 59));
    rig.plan.setTime(22, 0);
    rig.plan.setChoice(PlanChoice::ReadCurrentText);
    rig.plan.arm();
    rig.ticks(1);
    rig.clock.advance(300);
    rig.plan.disarm();
    rig.plan.setTime(23, 0);
    rig.plan.arm();
    rig.clock.advance(1000);
    QVERIFY(rig.plan.isArmed());
}

// Expected logs per case: the current text runs the plan at once, whatever the mode. The whole
// list in plain mode first reads in sequence, then either runs the plan on the last document or
// moves to the next article. The whole list in another mode does nothing.
void PlanTest::afterReading_data()
{
    QTest::addColumn<AfterReading>("which");
    QTest::addColumn<bool>("plainMode");
    QTest::addColumn<bool>("lastDocument");
    QTest::addColumn<QStringList>("log");

    const QStringList ran{"melody", "timedPage", "forward"};
    QTest::newRow("current text") << AfterReading::CurrentText << true << false << ran;
    QTest::newRow("current text, other mode") << AfterReading::CurrentText << false << false << ran;
    QTest::newRow("list, last document") << AfterReading::WholeList << true << true
                                         << QStringList{"readInSequence"} + ran;
    QTest::newRow("list, more to read") << AfterReading::WholeList << true << false
                                        << QStringList{"readInSequence", "nextArticle"};
    QTest::newRow("list, other mode") << AfterReading::WholeList << false << true << QStringList{};
}

void PlanTest::afterReading()
{
    QFETCH(AfterReading, which);
    QFETCH(bool, plainMode);
    QFETCH(bool, lastDocument);
    QFETCH(QStringList, log);

    Rig rig;
    rig.recorder.plainMode = plainMode;
    rig.recorder.lastDocument = lastDocument;
    rig.plan.setTrigger(PlanTrigger::AfterReading);
    rig.plan.setAfterReading(which);
    rig.plan.arm();
    // An after-reading plan claims the end of reading only while armed.
    QVERIFY(rig.plan.decidesEndOfReading());
    rig.plan.readingEnded();
    QCOMPARE(rig.recorder.log, log);
    // After readingEnded the plan is no longer armed in every row, including those that did
    // nothing or only moved to the next article.
    QVERIFY(!rig.plan.planArmed());
    // The clock has no say over an after-reading plan.
    rig.recorder.log.clear();
    rig.plan.disarm();
    // 21:59 is the rig's current minute, which would fire a set-time plan; the trigger is still
    // after-reading, so the ten ticks must log nothing.
    rig.plan.setTime(21, 59);
    rig.plan.arm();
    rig.ticks(10);
    QCOMPARE(rig.recorder.log, QStringList{});
}

// Arming is required, and the trigger must be after-reading; an armed set-time plan does not claim
// the end of reading.
void PlanTest::afterReadingOnlyWhileArmed()
{
    Rig rig;
    rig.plan.setTrigger(PlanTrigger::AfterReading);
    QVERIFY(!rig.plan.decidesEndOfReading());
    rig.plan.arm();
    QVERIFY(rig.plan.decidesEndOfReading());
    rig.plan.disarm();
    rig.plan.setTrigger(PlanTrigger::SetTime);
    rig.plan.arm();
    QVERIFY(!rig.plan.decidesEndOfReading());
}

// The hint text follows the music option, and switching it back on stores the option's true text
// in the settings.
void PlanTest::powerChoiceHint()
{
    Rig rig;
    QCOMPARE(rig.plan.powerChoiceHint(), QStringLiteral("有倒计提示音乐，可以右键菜单取消。"));
    rig.plan.setCountdownMusic(false);
    QCOMPARE(rig.plan.powerChoiceHint(), QStringLiteral("无倒计提示音乐，可以右键菜单设为有倒计提示音乐。"));
    rig.plan.setCountdownMusic(true);
    QCOMPARE(rig.settings.text(keys::CountdownMusic), QStringLiteral("真"));
}

// The plan clock runs while the announcements are ticked or a plan is armed, and stops only when
// neither holds.
void PlanTest::clockRunsWhileNeeded()
{
    Rig rig;
    QSignalSpy texts(&rig.planClock, &PlanClock::nowTextChanged);
    rig.planClock.setAnnouncementsTicked(true);
    QVERIFY(rig.planClock.isRunning());
    rig.ticks(1);
    // After one tick from 21:59:30 the text shows 21:59:31, so the label reads the wall clock at
    // each tick.
    QCOMPARE(rig.planClock.nowText(), QStringLiteral("现在时间：2026年3月14日 21:59:31"));

    // The announcements unticked while a plan is armed: the clock goes on for the plan.
    rig.plan.setTime(22, 0);
    rig.plan.arm();
    rig.planClock.setAnnouncementsTicked(false);
    QVERIFY(rig.planClock.isRunning());
    rig.ticks(30);
    QCOMPARE(rig.fired(), 1);

    // With both reasons gone the clock stops, clears its text, and emits the empty text so views
    // clear too.
    rig.plan.disarm();
    QVERIFY(!rig.planClock.isRunning());
    QCOMPARE(rig.planClock.nowText(), QString());
    QCOMPARE(texts.last().first().toString(), QString());

    // Disarming with the announcements ticked keeps the clock and its text.
    rig.planClock.setAnnouncementsTicked(true);
    rig.plan.arm();
    rig.ticks(1);
    rig.plan.disarm();
    QVERIFY(rig.planClock.isRunning());
    QVERIFY(!rig.planClock.nowText().isEmpty());
}

// On one tick, listeners see the clock's label update first, then the announcement step, then the
// plan's state change.
void PlanTest::tickOrder()
{
    Rig rig(QTime(21, 59, 59));
    QStringList order;
    connect(&rig.planClock, &PlanClock::nowTextChanged, this, [&] { order << QStringLiteral("label"); });
    connect(&rig.planClock, &PlanClock::announcementStep, this, [&] { order << QStringLiteral("announce"); });
    connect(&rig.plan, &CurrentPlan::stateChanged, this, [&] { order << QStringLiteral("plan"); });
    rig.plan.setTime(22, 0);
    rig.plan.arm();
    order.clear();
    rig.ticks(1);
    // Only the first three entries are compared, since the plan may change state more than once on
    // the tick it fires.
    QCOMPARE(order.mid(0, 3), (QStringList{"label", "announce", "plan"}));
}

QTEST_GUILESS_MAIN(PlanTest)
#include "tst_plan.moc"
