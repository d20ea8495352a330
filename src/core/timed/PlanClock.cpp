/*
 * Keeps one repeating one-second timer running only while the clock announcements are ticked or
 * the plan is armed, and checks this again whenever either changes. Each tick refreshes the
 * "现在时间：" text, then emits the announcement step, then calls the plan's clockTick, so the text is
 * already current when either step runs.
 */
#include "core/timed/PlanClock.h"

#include "core/common/Clock.h"
#include "core/common/Timer.h"
#include "core/timed/CurrentPlan.h"

namespace vellora {

PlanClock::PlanClock(CurrentPlan &plan, Clock &clock, TimerFactory &timers, QObject *parent)
    : QObject(parent), m_plan(plan), m_clock(clock), m_timer(timers.createTimer())
{
    m_timer->setCallback([this] { tick(); });
    // Arming or disarming the plan starts or stops the timer with no other call.
    connect(&m_plan, &CurrentPlan::armedChanged, this, &PlanClock::updateRunning);
    updateRunning();
}

PlanClock::~PlanClock() = default;

QString PlanClock::nowTextFor(const QDateTime &time)
{
    return QStringLiteral("现在时间：") + time.toString(QStringLiteral("yyyy年M月d日 HH:mm:ss"));
}

void PlanClock::setAnnouncementsTicked(bool ticked)
{
    m_announcements = ticked;
    updateRunning();
}

bool PlanClock::isRunning() const
{
    return m_timer->isActive();
}

void PlanClock::updateRunning()
{
    const bool needed = m_announcements || m_plan.isArmed();
    if (needed == m_timer->isActive())
        return;
    if (needed) {
        m_timer->start(PeriodMs);
        return;
    }
    m_timer->stop();
    if (!m_nowText.isEmpty()) {
        m_nowText.clear();
        emit nowTextChanged(m_nowText);
    }
}

void PlanClock::tick()
{
    m_nowText = nowTextFor(m_clock.now());
    emit nowTextChanged(m_nowText);
    emit announcementStep();
    m_plan.clockTick();
}

} // namespace vellora
