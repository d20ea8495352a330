/*
 * Exercises TaskScheduler. On each tick it compares the wall clock with the rows of a TaskList,
 * runs a due task through a TaskRunner and emits taskRan with that row. SchedulerRig writes rows
 * to the list's file with TaskList::serialize and reloads them, so each test starts from a saved
 * list. The rig also records the content of each row that ran and each status message the list
 * sends. Most tests set SetClock and call tick directly; the first lets FakeClock's timer drive
 * the scheduler.
 */
#include "core/common/Clock.h"
#include "core/timed/TaskContent.h"
#include "core/timed/TaskList.h"
#include "core/timed/TaskRunner.h"
#include "core/timed/TaskScheduler.h"
#include "fakes/FakeClock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vellora;

namespace {

using Rows = QList<TaskRow>;
// Date field of a row that repeats every day. Dated rows use a year-month-day text instead.
const QString D = QStringLiteral("每天");

QDateTime at(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 1, day), QTime(hour, minute, second));
}

// A wall clock the test sets anywhere, backwards too.
class SetClock final : public Clock {
public:
    qint64 elapsedMs() const override { return 0; }
    QDateTime now() const override { return time; }
    QDateTime time;
};

// What the tasks asked for, in order.
class RecordingRunner final : public TaskRunner {
public:
    // Each request becomes one string, so a test can compare the whole ordered sequence in one
    // QCOMPARE.
    void playPrompt() override { calls.append(QStringLiteral("prompt")); }
    void readListFromTop() override { calls.append(QStringLiteral("list")); }
    void openAndReadFile(const QString &path) override { calls.append(QStringLiteral("file ") + path); }
    void readText(const QString &text) override { calls.append(QStringLiteral("text ") + text); }
    QStringList calls;
};

// A list on disk, a scheduler over it, and the contents of the tasks that ran.
struct SchedulerRig {
    QTemporaryDir dir;
    TaskList list{dir.path()};
    SetClock clock;
    RecordingRunner runner;
    // Built after list, clock and runner, so the objects it is given exist before it and outlive
    // it.
    TaskScheduler scheduler{list, clock, runner};
    QStringList ran;
    QStringList statuses;

    explicit SchedulerRig(const Rows &rows)
    {
        rewrite(rows);
        QObject::connect(&scheduler, &TaskScheduler::taskRan, &scheduler,
                         [this](int row) { ran.append(list.rows().at(row).content); });
        QObject::connect(&list, &TaskList::message, &list,
                         [this](const QString &, const QString &status) { statuses.append(status); });
    }
    // rw.ini written anew and read back, as a save does.
    void rewrite(const Rows &rows)
    {
        QFile file(list.filePath());
        // QVERIFY returns only from this helper on failure, so a failed open skips the write and
        // load but still marks the test failed.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(TaskList::serialize(rows));
        file.close();
        // load rereads the file from disk, the same way the list is read after a save.
        list.load();
    }
    void tickAt(const QDateTime &time)
    {
        clock.time = time;
        scheduler.tick();
    }
    // One tick a second from `from` up to and including `to`.
    void tickThrough(const QDateTime &from, const QDateTime &to)
    {
        // Both ends are included, one second apart.
        for (QDateTime time = from; time <= to; time = time.addSecs(1))
            tickAt(time);
    }
};

} // namespace

class TaskSchedulerTest : public QObject {
    Q_OBJECT
private slots:
    // Driven by its own timer from the factory, once a second.
    void dailyTaskRunsOnceInItsMinuteEachDay()
    {
        QTemporaryDir dir;
        TaskList list(dir.path());
        // The row is due at 8:05, and with these fields it runs on each of the three days below.
        QVERIFY(list.add({true, false, "2026", "1", "1", "8", "5", "早安"}).added);
        // Starting at 8:04:58 puts the first due minute two seconds away.
        test::FakeClock clock(at(1, 8, 4, 58));
        RecordingRunner runner;
        TaskScheduler scheduler(list, clock, runner, &clock);
        QStringList ranAt;
        connect(&scheduler, &TaskScheduler::taskRan, &scheduler,
                [&] { ranAt.append(clock.now().toString(QStringLiteral("d HH:mm:ss"))); });
        scheduler.start();
        QVERIFY(scheduler.isRunning());
        // Two days plus ten seconds from 8:04:58 on day 1 ends at 8:05:08 on day 3, just past the
        // third run.
        clock.advance(qint64(2) * 24 * 3600 * 1000 + 10'000);
        QCOMPARE(ranAt, (QStringList{"1 08:05:00", "2 08:05:00", "3 08:05:00"}));
        // Each run plays the prompt first, then reads the text.
        QCOMPARE(runner.calls, (QStringList{"prompt", "text 早安", "prompt", "text 早安", "prompt", "text 早安"}));
        scheduler.stop();
        QVERIFY(!scheduler.isRunning());
    }

    void listSavedDuringItsMinute()
    {
        SchedulerRig rig({{D, "8:5", "早安"}});
        rig.tickThrough(at(1, 8, 4, 50), at(1, 8, 5, 29));
        // The list is saved again at 8:05:29, after 早安 already ran in this minute. Reloading must
        // not run it a second time, and the new 9:00 row is not due.
        rig.rewrite({{D, "8:5", "早安"}, {D, "9:0", "新"}});
        rig.tickThrough(at(1, 8, 5, 30), at(1, 8, 6, 10));
        QCOMPARE(rig.ran, QStringList{"早安"});
    }

    // Nothing ran in the minute yet: a task added within it still runs.
    void taskAddedDuringItsMinuteRuns()
    {
        SchedulerRig rig({{D, "9:0", "别的"}});
        rig.tickThrough(at(1, 8, 4, 50), at(1, 8, 5, 20));
        // The 8:05 row is added at 8:05:20 while only a 9:00 row exists. It runs during the
        // remaining ticks of that minute.
        QVERIFY(rig.list.add({true, false, "2026", "1", "1", "8", "5", "刚加"}).added);
        rig.tickThrough(at(1, 8, 5, 21), at(1, 8, 6, 0));
        QCOMPARE(rig.ran, QStringList{"刚加"});
    }

    void aroundMidnight()
    {
        // From 23:58:30 on day 1 to 0:02 on day 2, the daily 23:59 and 0:00 rows run. The 0:01 row
        // dated the 2nd also runs, but the one dated the 1st is already past.
        SchedulerRig rig({{D, "23:59", "晚"}, {D, "0:0", "零点"}, {"2026-1-2", "0:1", "二号"}, {"2026-1-1", "0:1", "一号"}});
        rig.tickThrough(at(1, 23, 58, 30), at(2, 0, 2, 0));
        QCOMPARE(rig.ran, (QStringList{"晚", "零点", "二号"}));
    }

    void datedTaskOnItsDayOnly()
    {
        SchedulerRig rig({{"2026-1-2", "12:0", "二号"}});
        for (int day = 1; day <= 3; ++day)
            rig.tickThrough(at(day, 11, 59, 50), at(day, 12, 0, 30));
        QCOMPARE(rig.ran, QStringList{"二号"});
        // selected() ends on the row that ran, here the only row.
        QCOMPARE(rig.list.selected(), 0);
    }

    void sameMinuteFirstInListOnly()
    {
        // Both 9:00 rows are due, and only the first in list order, the dated one, runs. The 9:01
        // row still runs in the next minute.
        SchedulerRig rig({{"2026-1-1", "9:0", "高"}, {D, "9:0", "低"}, {D, "9:1", "后"}});
        rig.tickThrough(at(1, 8, 59, 59), at(1, 9, 1, 30));
        QCOMPARE(rig.ran, (QStringList{"高", "后"}));
    }

    // The clock set back into a minute that ran, even across midnight, runs nothing again.
    void clockSetBack_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<QDateTime>("back");
        QTest::newRow("a minute back") << "8:5" << at(1, 8, 5, 10) << at(1, 8, 4, 0);
        QTest::newRow("an hour back") << "8:5" << at(1, 8, 5, 10) << at(1, 7, 5, 0);
        // Ticking from first minus 20 s to first plus 70 s crosses midnight here, so the repeated
        // minute is checked across the date change.
        QTest::newRow("back over midnight") << "23:59" << at(1, 23, 59, 30) << at(1, 23, 58, 0);
    }
    void clockSetBack()
    {
        QFETCH(QString, time);
        QFETCH(QDateTime, first);
        QFETCH(QDateTime, back);
        SchedulerRig rig({{D, time, "一次"}});
        // From 20 s before first to 5 s after, which covers the start of the task's minute in
        // every row.
        rig.tickThrough(first.addSecs(-20), first.addSecs(5));
        QCOMPARE(rig.ran.size(), 1);
        // The replay runs from back through the task's whole minute again and must add nothing.
        rig.tickThrough(back, first.addSecs(70));
        QCOMPARE(rig.ran.size(), 1);
        // The next day it runs again.
        rig.tickThrough(first.addDays(1).addSecs(-5), first.addDays(1).addSecs(5));
        QCOMPARE(rig.ran.size(), 2);
    }

    // Ticks at `before` and `after` with nothing in between (a suspend, the clock set forward).
    void gapBetweenTicks_data()
    {
        QTest::addColumn<QDateTime>("before");
        QTest::addColumn<QDateTime>("after");
        QTest::addColumn<QStringList>("ran");
        // If the gap is under two minutes (91 s, 119 s), the one skipped minute runs before the
        // current one. At 120 s or more (two minutes, an hour, a day), only the current minute
        // runs.
        QTest::newRow("one minute skipped") << at(1, 8, 4, 59) << at(1, 8, 6, 30) << QStringList{"5", "6"};
        QTest::newRow("119 s") << at(1, 8, 5, 10) << at(1, 8, 7, 9) << QStringList{"6", "7"};
        QTest::newRow("into the minute") << at(1, 8, 4, 59) << at(1, 8, 5, 40) << QStringList{"5"};
        // From 8:04:30 to 8:06:30 is exactly 120 s, and the skipped 8:05 is already treated as
        // stale.
        QTest::newRow("two minutes: stale ones not run") << at(1, 8, 4, 30) << at(1, 8, 6, 30) << QStringList{"6"};
        QTest::newRow("an hour: only the current minute") << at(1, 7, 0, 0) << at(1, 8, 5, 30) << QStringList{"5"};
        QTest::newRow("a day: only the current minute") << at(1, 8, 5, 30) << at(2, 8, 7, 0) << QStringList{"7"};
        // No row is due at 23:59, so only the midnight row runs.
        QTest::newRow("over midnight, short") << at(1, 23, 59, 50) << at(2, 0, 0, 30) << QStringList{"0"};
    }
    void gapBetweenTicks()
    {
        QFETCH(QDateTime, before);
        QFETCH(QDateTime, after);
        QFETCH(QStringList, ran);
        SchedulerRig rig({{D, "8:5", "5"}, {D, "8:6", "6"}, {D, "8:7", "7"}, {D, "0:0", "0"}});
        rig.tickAt(before);
        // What the before tick ran is discarded, so only what after brings is compared. The extra
        // tick one second later shows that nothing more runs in the same minute.
        rig.ran.clear();
        rig.tickAt(after);
        rig.tickAt(after.addSecs(1));
        QCOMPARE(rig.ran, ran);
    }

    void eachKindOfContent_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("message");
        // The list-reading content makes the runner read the list from the top. Plain text goes to
        // readText unchanged.
        QTest::newRow("reading list") << QStringLiteral("@朗读列表中的文件~") << QStringList{"prompt", "list"}
                                      << QStringLiteral("已执行朗读任务：@朗读列表中的文件！");
        QTest::newRow("text") << QStringLiteral("现在开始上课") << QStringList{"prompt", "text 现在开始上课"}
                              << QStringLiteral("已执行朗读任务：@朗读指定内容！");
    }
    void eachKindOfContent()
    {
        QFETCH(QString, content);
        QFETCH(QStringList, calls);
        QFETCH(QString, message);
        // The 8:00 row comes first and is not due, so the due row is index 1 and selected() has to
        // move to it.
        SchedulerRig rig({{D, "8:0", "先"}, {D, "8:5", content}});
        rig.tickAt(at(1, 8, 5, 0));
        QCOMPARE(rig.runner.calls, calls);
        QCOMPARE(rig.statuses, QStringList{message});
        QCOMPARE(rig.list.selected(), 1);
    }

    void fileTask()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("新闻.txt"));
        QFile file(path);
        // An empty file is enough: it only has to exist for openAndReadFile to be asked.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        SchedulerRig rig({{D, "8:5", TaskContent::forFile(path)}});
        rig.tickAt(at(1, 8, 5, 0));
        QCOMPARE(rig.runner.calls, (QStringList{"prompt", "file " + path}));
        QCOMPARE(rig.statuses, QStringList{QStringLiteral("已执行朗读任务：@朗读指定文件！")});
    }

    // Nothing is read, and the status line says why instead of the usual message.
    void fileTaskWithTheFileGone()
    {
        // Lies under a folder that does not exist, so the file check fails after the prompt has
        // already been played.
        const QString path = QStringLiteral("/nonexistent/旧闻.txt");
        SchedulerRig rig({{D, "8:5", TaskContent::forFile(path)}});
        rig.tickAt(at(1, 8, 5, 0));
        QCOMPARE(rig.runner.calls, QStringList{"prompt"});
        QCOMPARE(rig.statuses.size(), 1);
        QVERIFY(rig.statuses.first().contains(QStringLiteral("文件不存在")));
        QVERIFY(rig.statuses.first().endsWith(path));
    }
};

// The caller owns the returned object. The shared test main runs it and then deletes it.
QObject *createTaskSchedulerTest()
{
    return new TaskSchedulerTest;
}

#include "tst_tasksscheduler.moc"
