/*
 * Holds the timed-plan page's state: a trigger (a set time, or the end of reading), a choice of
 * action and whether the plan is armed. All setters refuse changes while armed. m_armed marks the
 * page as armed, and m_planArmed marks the plan as still to fire, so it fires at most once per
 * arming. clockTick watches the set time and counts down power actions; readingEnded handles the
 * after-reading trigger. runPlan carries out the choice: a looping reminder, a power countdown
 * finished by clockTick, or starting to read followed by a delayed self-disarm.
 */
#include "core/timed/CurrentPlan.h"

#include "core/common/Clock.h"
#include "core/common/Timer.h"
#include "core/shell/Settings.h"

namespace vellora {

CurrentPlan::CurrentPlan(Settings &settings, Clock &clock, TimerFactory &timers, QObject *parent)
    : QObject(parent), m_settings(settings), m_clock(clock), m_disarmTimer(timers.createTimer())
{
    // The time boxes start at the current hour and minute.
    const QTime now = m_clock.now().time();
    m_hour = now.hour();
    m_minute = now.minute();
    m_disarmTimer->setSingleShot(true);
    m_disarmTimer->setCallback([this] { disarm(); });
    // The prompt is set for the default trigger before the page first shows.
    resetPrompt();
}

CurrentPlan::~CurrentPlan() = default;

QString CurrentPlan::afterReadingText(AfterReading which)
{
    return which == AfterReading::CurrentText ? QStringLiteral("读完当前文本后") : QStringLiteral("读完列表文本后");
}

void CurrentPlan::setTrigger(PlanTrigger trigger)
{
    if (m_armed)
        return;
    m_trigger = trigger;
    // When readingChoicesShown() is false, a reading choice left over from the other trigger falls
    // back to Remind.
    if (!readingChoicesShown() && (m_choice == PlanChoice::ReadCurrentText || m_choice == PlanChoice::ReadList))
        m_choice = PlanChoice::Remind;
    resetPrompt();
    emit stateChanged();
}

void CurrentPlan::setAfterReading(AfterReading which)
{
    if (m_armed)
        return;
    m_afterReading = which;
    resetPrompt();
    emit stateChanged();
}

void CurrentPlan::setTime(int hour, int minute)
{
    // Out-of-range times are ignored without a signal.
    if (m_armed || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return;
    m_hour = hour;
    m_minute = minute;
    emit stateChanged();
}

void CurrentPlan::setChoice(PlanChoice choice)
{
    if (m_armed)
        return;
    if (!readingChoicesShown() && (choice == PlanChoice::ReadCurrentText || choice == PlanChoice::ReadList))
        choice = PlanChoice::Remind;
    m_choice = choice;
    emit stateChanged();
}

QString CurrentPlan::buttonCaption() const
{
    return m_armed ? QStringLiteral("取消设定") : QStringLiteral("确认设定");
}

void CurrentPlan::toggleArmed()
{
    if (m_armed)
        disarm();
    else
        arm();
}

void CurrentPlan::arm()
{
    if (m_armed)
        return;
    m_armed = true;
    m_planArmed = true;
    // A set time passed before arming is not caught up.
    m_lastTick = QDateTime();
    resetPrompt();
    emit armedChanged(true);
    emit stateChanged();
}

void CurrentPlan::disarm()
{
    // A pending self-disarm of a reading choice must not undo a later arming.
    m_disarmTimer->stop();
    if (!m_armed)
        return;
    m_armed = false;
    m_planArmed = false;
    m_sounds->stop();
    // A zero countdown stops clockTick from reaching the power action.
    m_countdown = 0;
    resetPrompt();
    emit armedChanged(false);
    emit stateChanged();
}

bool CurrentPlan::countdownMusic() const
{
    return m_settings.get(keys::CountdownMusic);
}

void CurrentPlan::setCountdownMusic(bool on)
{
    m_settings.set(keys::CountdownMusic, on);
}

QString CurrentPlan::powerChoiceHint() const
{
    return countdownMusic() ? QStringLiteral("有倒计提示音乐，可以右键菜单取消。")
                            : QStringLiteral("无倒计提示音乐，可以右键菜单设为有倒计提示音乐。");
}

void CurrentPlan::readingEnded()
{
    // The first reading end takes the plan, whichever way it continues.
    m_planArmed = false;
    if (m_afterReading == AfterReading::CurrentText) {
        runPlan();
        return;
    }
    // Continuing through the list happens only in plain mode; otherwise nothing more happens here.
    if (!m_reading->plainModeChosen())
        return;
    m_reading->readInSequence();
    // On the last document the plan runs; otherwise the next article is read, and readingEnded is
    // expected again when it ends.
    if (m_reading->isLastDocument())
        runPlan();
    else
        m_reading->nextArticle();
}

bool CurrentPlan::setTimeReached(const QDateTime &now) const
{
    const QTime time = now.time();
    if (time.hour() == m_hour && time.minute() == m_minute)
        return true;
    // A suspend or the clock put forward can jump over the set minute; a short jump
    // still fires it (a long one is taken as the user's wish to be elsewhere in time).
    if (!m_lastTick.isValid() || m_lastTick >= now || m_lastTick.msecsTo(now) > MaxSkippedMs + 1000)
        return false;
    const QTime setTime(m_hour, m_minute);
    // Yesterday is checked too. Example: set time 23:59, last tick 23:58:50, now 00:00:30;
    // yesterday's 23:59 lies after the last tick and not after now, so it fires.
    for (const QDate &date : {now.date(), now.date().addDays(-1)}) {
        QDateTime candidate = now;
        candidate.setDate(date);
        candidate.setTime(setTime);
        if (candidate > m_lastTick && candidate <= now)
            return true;
    }
    return false;
}

void CurrentPlan::clockTick()
{
    const QDateTime now = m_clock.now();
    if (m_trigger == PlanTrigger::SetTime && m_planArmed && setTimeReached(now)) {
        m_planArmed = false;
        runPlan();
    }
    // The last tick is updated after the check, so the next gap is measured from this tick.
    m_lastTick = now;

    // The countdown is lowered before it is shown, and the power action runs on the tick that
    // shows 1.
    if (m_countdown > 0) {
        --m_countdown;
        QString what;
        switch (m_choice) {
        case PlanChoice::LogOff: what = QStringLiteral("秒后将注销计算机，取消请按："); break;
        case PlanChoice::Restart: what = QStringLiteral("秒后将重启计算机，取消请按："); break;
        default: what = QStringLiteral("秒后将关闭计算机，取消请按："); break;
        }
        setPrompt(QString::number(m_countdown) + what);
        if (m_countdown == 1) {
            // Reading is stopped before the power action is asked for.
            if (m_reading->isReading())
                m_reading->stopReading();
            powerAction();
        }
    }
}

void CurrentPlan::powerAction()
{
    QString error;
    bool done = false;
    switch (m_choice) {
    case PlanChoice::LogOff: done = m_power->logOff(&error); break;
    case PlanChoice::Restart: done = m_power->reboot(&error); break;
    case PlanChoice::ShutDown: done = m_power->powerOff(&error); break;
    // The reminder and reading choices have no power action.
    default: return;
    }
    // A refused action reports its error text through powerRefused.
    if (!done)
        emit powerRefused(error);
}

void CurrentPlan::runPlan()
{
    // Nothing runs once the page has been disarmed.
    if (!m_armed)
        return;
    switch (m_choice) {
    case PlanChoice::Remind:
        m_sounds->playReminderLoop();
        m_window->showTimedPage();
        setPrompt(QStringLiteral("设定提醒到了，取消提醒请按："));
        break;
    case PlanChoice::LogOff:
    case PlanChoice::Restart:
    case PlanChoice::ShutDown:
        if (countdownMusic())
            m_sounds->playReminderLoop();
        m_window->showTimedPage();
        m_countdown = CountdownSeconds;
        emit stateChanged();
        break;
    case PlanChoice::ReadCurrentText:
        m_sounds->playPrompt();
        m_reading->startReading();
        // The page disarms itself after the delay while reading goes on; disarm stops this timer
        // if the user disarms first.
        m_disarmTimer->start(ReadingDisarmDelayMs);
        break;
    case PlanChoice::ReadList:
        m_sounds->playPrompt();
        m_reading->readListFromTop();
        m_disarmTimer->start(ReadingDisarmDelayMs);
        break;
    }
    // Every choice brings the window forward.
    m_window->bringForward();
}

void CurrentPlan::resetPrompt()
{
    setPrompt(m_trigger == PlanTrigger::SetTime ? QStringLiteral("到设定时间 后：")
                                                : afterReadingText(m_afterReading) + QStringLiteral(" ："));
}

void CurrentPlan::setPrompt(const QString &text)
{
    // An unchanged prompt emits nothing.
    if (m_prompt == text)
        return;
    m_prompt = text;
    emit stateChanged();
}

} // namespace vellora
