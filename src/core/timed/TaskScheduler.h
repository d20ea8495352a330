#pragma once

#include <QDateTime>
#include <QObject>
#include <QSet>

#include <memory>

namespace vellora {

class Clock;
class TaskList;
class TaskRunner;
class Timer;
class TimerFactory;

// Runs each task of the list once in its minute. Ticked once a second, by its own timer
// (start()) or by whoever owns a shared per-second timer (tick()).
//
// A minute is looked at while it lasts, so a task added or a list saved during its
// minute is still seen; once a task has run in a minute of a day, nothing more runs in
// that minute (the first due row in list order wins), also when the clock is set back.
// When the time since the last tick is under two minutes (a short suspend, the clock
// set forward a little, a late tick), the minutes passed over are looked at once as
// well; after a longer gap only the current minute is, so stale tasks are not run.
class TaskScheduler : public QObject {
    Q_OBJECT
public:
    static constexpr int TickMs = 1000;
    static constexpr qint64 CatchUpLimitMs = 2 * 60 * 1000;

    // timers: for start(); none when the ticks come from outside.
    TaskScheduler(TaskList &tasks, const Clock &clock, TaskRunner &runner, TimerFactory *timers = nullptr,
                  QObject *parent = nullptr);
    ~TaskScheduler() override;

    void start();
    void stop();
    bool isRunning() const;

    void tick();
    // Runs a row now, as when it falls due: the row is selected, the prompt played, the
    // content read, and the message told.
    void runTask(int row);

signals:
    void taskRan(int row, const QString &message);

private:
    // Minutes since an epoch, of the local wall-clock time.
    static qint64 minuteKey(const QDateTime &time);
    // Milliseconds since an epoch, of the wall-clock time as the user reads it: a change
    // of time zone or daylight saving time is a jump like any other.
    static qint64 wallMs(const QDateTime &time);
    void lookAt(qint64 minute);

    TaskList &m_tasks;
    const Clock &m_clock;
    TaskRunner &m_runner;
    std::unique_ptr<Timer> m_timer;
    QDateTime m_lastTick;
    QSet<qint64> m_ranMinutes;
};

} // namespace vellora
