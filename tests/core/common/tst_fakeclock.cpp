/*
 * Checks that FakeClock fires due timers in deadline order during advance and shows each deadline
 * as elapsedMs inside the callback. It also checks that repeating timers, and timers started from
 * a callback, fire within the same advance.
 */
#include "fakes/FakeClock.h"

#include <QTest>

using vellora::test::FakeClock;

class TestFakeClock : public QObject {
    Q_OBJECT
private slots:
    void firesTimersInDeadlineOrder()
    {
        FakeClock clock;
        QStringList fired;
        auto slow = clock.createTimer();
        auto fast = clock.createTimer();
        slow->setSingleShot(true);
        fast->setSingleShot(true);
        slow->setCallback([&] { fired << QStringLiteral("slow@%1").arg(clock.elapsedMs()); });
        fast->setCallback([&] { fired << QStringLiteral("fast@%1").arg(clock.elapsedMs()); });
        slow->start(300);
        fast->start(100);
        // advance(250) passes only fast's deadline, and its callback sees 100, not 250. The next
        // advance(100) reaches 350 and fires slow at 300.
        clock.advance(250);
        QCOMPARE(fired, QStringList{"fast@100"});
        clock.advance(100);
        QCOMPARE(fired, (QStringList{"fast@100", "slow@300"}));
        QCOMPARE(clock.elapsedMs(), 350);
        QCOMPARE(clock.activeTimerCount(), 0);
    }

    void repeatingTimerAndTimersArmedFromCallbacks()
    {
        FakeClock clock;
        int ticks = 0;
        auto repeating = clock.createTimer();
        auto chained = clock.createTimer();
        chained->setSingleShot(true);
        int chainedAt = -1;
        chained->setCallback([&] { chainedAt = int(clock.elapsedMs()); });
        repeating->setCallback([&] {
            if (++ticks == 2)
                chained->start(50);
        });
        repeating->start(1000);
        // The repeating timer fires at 1000, 2000 and 3000. The second tick starts chained, which
        // fires at 2050 within the same advance.
        clock.advance(3000);
        QCOMPARE(ticks, 3);
        QCOMPARE(chainedAt, 2050);
        repeating->stop();
        QCOMPARE(clock.runUntilIdle(), 0);
    }
};

QTEST_GUILESS_MAIN(TestFakeClock)
#include "tst_fakeclock.moc"
