#pragma once

#include "core/common/Clock.h"
#include "core/common/Timer.h"

#include <QDateTime>
#include <vector>

namespace vellora::test {

class FakeTimer;

// A clock and timer factory driven by the test: advance() moves time and fires
// every timer that falls due, in order of its deadline.
class FakeClock final : public Clock, public TimerFactory {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(8, 0)));
    ~FakeClock() override;

    qint64 elapsedMs() const override { return m_nowMs; }
    QDateTime now() const override { return m_start.addMSecs(m_nowMs); }
    std::unique_ptr<Timer> createTimer() override;

    // Moves time forward by ms, firing due timers (and timers they arm) on the way.
    void advance(qint64 ms);
    // Fires timers until none is armed or maxMs has passed; returns the time used.
    qint64 runUntilIdle(qint64 maxMs = 3'600'000);
    int activeTimerCount() const;

private:
    friend class FakeTimer;
    FakeTimer *nextDue() const;

    QDateTime m_start;
    qint64 m_nowMs = 0;
    std::vector<FakeTimer *> m_timers;
};

} // namespace vellora::test
