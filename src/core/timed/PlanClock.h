#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>

namespace vellora {

class Clock;
class CurrentPlan;
class Timer;
class TimerFactory;

// The per-second clock of the "定时" tab ("现在时间时钟"), shared by the clock
// announcements and the timed plan. It runs while either needs it: the plan is armed or
// the announcements are ticked. Each tick, in this order: the "现在时间：" text, the
// announcement step, the plan's step.
class PlanClock : public QObject {
    Q_OBJECT
public:
    static constexpr int PeriodMs = 1000;

    PlanClock(CurrentPlan &plan, Clock &clock, TimerFactory &timers, QObject *parent = nullptr);
    ~PlanClock() override;

    // The checkbox "中文半点、整点；语音报时！".
    void setAnnouncementsTicked(bool ticked);
    bool isRunning() const;
    // "现在时间：" and the date and time, refreshed each tick; "" while stopped.
    QString nowText() const { return m_nowText; }

    static QString nowTextFor(const QDateTime &time);

signals:
    void nowTextChanged(const QString &text);
    // The clock announcements' share of the tick, before the plan's.
    void announcementStep();

private:
    void updateRunning();
    void tick();

    CurrentPlan &m_plan;
    Clock &m_clock;
    std::unique_ptr<Timer> m_timer;
    bool m_announcements = false;
    QString m_nowText;
};

} // namespace vellora
