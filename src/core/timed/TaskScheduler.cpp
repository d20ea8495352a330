/*
 * A repeating timer, made only when a timer factory was given, calls tick, which works out the
 * whole minutes since the previous tick and hands each to lookAt. lookAt runs the first row due in
 * that minute and remembers the minute so later ticks within it don't run it again; runTask
 * selects the row, plays the prompt, hands the content to the runner by its kind and tells the
 * outcome.
 */
#include "core/timed/TaskScheduler.h"

#include "core/common/Clock.h"
#include "core/common/Timer.h"
#include "core/timed/TaskContent.h"
#include "core/timed/TaskList.h"
#include "core/timed/TaskRunner.h"

#include <QFileInfo>

#include <algorithm>

namespace vellora {

namespace {

constexpr qint64 MinutesPerDay = 24 * 60;
// How long a run is remembered: long enough for a clock set back across midnight.
constexpr qint64 RememberedMinutes = 2 * MinutesPerDay;

} // namespace

TaskScheduler::TaskScheduler(TaskList &tasks, const Clock &clock, TaskRunner &runner, TimerFactory *timers,
                             QObject *parent)
    : QObject(parent), m_tasks(tasks), m_clock(clock), m_runner(runner)
{
    if (timers) {
        m_timer = timers->createTimer();
        m_timer->setSingleShot(false);
        m_timer->setCallback([this] { tick(); });
    }
}

TaskScheduler::~TaskScheduler() = default;

void TaskScheduler::start()
{
    if (m_timer)
        m_timer->start(TickMs);
}

void TaskScheduler::stop()
{
    if (m_timer)
        m_timer->stop();
}

bool TaskScheduler::isRunning() const
{
    return m_timer && m_timer->isActive();
}

qint64 TaskScheduler::minuteKey(const QDateTime &time)
{
    const QTime clock = time.time();
    // Minutes counted from the Julian day, so consecutive minutes differ by one across midnight
    // too.
    return time.date().toJulianDay() * MinutesPerDay + clock.hour() * 60 + clock.minute();
}

qint64 TaskScheduler::wallMs(const QDateTime &time)
{
    // Wall-clock milliseconds on the same scale, used only to measure the gap between two ticks.
    return time.date().toJulianDay() * MinutesPerDay * 60 * 1000 + time.time().msecsSinceStartOfDay();
}

void TaskScheduler::tick()
{
    const QDateTime now = m_clock.now();
    const qint64 current = minuteKey(now);
    qint64 first = current;
    if (m_lastTick.isValid()) {
        const qint64 gap = wallMs(now) - wallMs(m_lastTick);
        // After a positive gap below CatchUpLimitMs the minutes skipped since the last tick are
        // looked at too: last tick at 8:03, now 8:05 gives 8:04 and 8:05. A clock set back, or a
        // longer gap, looks only at the current minute.
        if (gap > 0 && gap < CatchUpLimitMs)
            first = std::min(current, minuteKey(m_lastTick) + 1);
    }
    m_lastTick = now;
    for (qint64 minute = first; minute <= current; ++minute)
        lookAt(minute);
}

void TaskScheduler::lookAt(qint64 minute)
{
    if (m_ranMinutes.contains(minute))
        return;
    const QDate day = QDate::fromJulianDay(minute / MinutesPerDay);
    const int minuteOfDay = int(minute % MinutesPerDay);
    const QList<TaskRow> &rows = m_tasks.rows();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).minuteOfDay() == minuteOfDay && rows.at(i).runsOn(day)) {
            // Old minutes are pruned only when a task runs, keeping two days.
            m_ranMinutes.removeIf([minute](qint64 ran) { return ran < minute - RememberedMinutes; });
            m_ranMinutes.insert(minute);
            runTask(i);
            return;
        }
    }
}

void TaskScheduler::runTask(int row)
{
    if (row < 0 || row >= m_tasks.size())
        return;
    const QString content = m_tasks.rows().at(row).content;
    m_tasks.select(row);
    m_runner.playPrompt();
    const TaskContentKind kind = TaskContent::kindOf(content);
    QString message = TaskContent::doneMessage(kind);
    switch (kind) {
    case TaskContentKind::ReadingList:
        m_runner.readListFromTop();
        break;
    case TaskContentKind::File: {
        const QString path = TaskContent::filePath(content);
        // A missing file reads nothing and its message replaces the done message.
        if (QFileInfo(path).isFile())
            m_runner.openAndReadFile(path);
        else
            message = TaskContent::missingFileMessage(path);
        break;
    }
    case TaskContentKind::Text:
        m_runner.readText(content);
        break;
    }
    m_tasks.showMessage(message, message);
    emit taskRan(row, message);
}

} // namespace vellora
