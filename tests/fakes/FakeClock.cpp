/*
 * Simulated time for tests: each FakeTimer adds itself to its clock's list when made and removes
 * itself when destroyed, and a dying clock clears the back pointer of every timer still listed.
 * Both run loops repeatedly take the armed timer with the earliest deadline, set the clock to that
 * deadline and fire it, so any timer a callback arms joins the same loop.
 */
#include "fakes/FakeClock.h"

#include <algorithm>
#include <limits>

namespace vellora::test {

class FakeTimer final : public Timer {
public:
    explicit FakeTimer(FakeClock *clock) : m_clock(clock) { m_clock->m_timers.push_back(this); }
    ~FakeTimer() override
    {
        if (m_clock) {
            auto &timers = m_clock->m_timers;
            timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
        }
    }
    void start(int intervalMs) override
    {
        m_interval = intervalMs;
        m_deadline = m_clock->m_nowMs + std::max(0, intervalMs);
        m_active = true;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    int interval() const override { return m_interval; }
    void setSingleShot(bool singleShot) override { m_singleShot = singleShot; }
    void setCallback(std::function<void()> onTimeout) override { m_callback = std::move(onTimeout); }

    // Disarming before the callback lets the callback restart a single-shot timer; repeating
    // timers rearm at least 1 ms ahead, so an interval of 0 cannot fire forever at one instant.
    void fire()
    {
        if (m_singleShot)
            m_active = false;
        else
            m_deadline = m_clock->m_nowMs + std::max(1, m_interval);
        if (m_callback)
            m_callback();
    }

    FakeClock *m_clock;
    qint64 m_deadline = 0;
    int m_interval = 0;
    bool m_active = false;
    bool m_singleShot = false;
    std::function<void()> m_callback;
};

FakeClock::FakeClock(QDateTime start) : m_start(std::move(start)) {}

FakeClock::~FakeClock()
{
    for (FakeTimer *timer : m_timers)
        timer->m_clock = nullptr;
}

std::unique_ptr<Timer> FakeClock::createTimer()
{
    return std::make_unique<FakeTimer>(this);
}

FakeTimer *FakeClock::nextDue() const
{
    FakeTimer *best = nullptr;
    // Strict < means timers with equal deadlines fire in the order they were created.
    for (FakeTimer *timer : m_timers)
        if (timer->m_active && (!best || timer->m_deadline < best->m_deadline))
            best = timer;
    return best;
}

void FakeClock::advance(qint64 ms)
{
    // Example: a 30 ms repeating timer started at 0 fires at 30, 60 and 90 under advance(100); its
    // next deadline, 120, is past the end, so time stops at 100.
    const qint64 end = m_nowMs + ms;
    while (FakeTimer *timer = nextDue()) {
        if (timer->m_deadline > end)
            break;
        m_nowMs = std::max(m_nowMs, timer->m_deadline);
        timer->fire();
    }
    m_nowMs = end;
}

qint64 FakeClock::runUntilIdle(qint64 maxMs)
{
    const qint64 begin = m_nowMs;
    while (FakeTimer *timer = nextDue()) {
        if (timer->m_deadline - begin > maxMs)
            break;
        m_nowMs = std::max(m_nowMs, timer->m_deadline);
        timer->fire();
    }
    return m_nowMs - begin;
}

int FakeClock::activeTimerCount() const
{
    return int(std::count_if(m_timers.begin(), m_timers.end(), [](FakeTimer *t) { return t->m_active; }));
}

} // namespace vellora::test
