#include "core/common/Timer.h"

#include <QTest>

using namespace vellora;

// The running program's timers: the pauses of reading are timed with them.
class TestQtTimer : public QObject {
    Q_OBJECT
private slots:
    void factoryTimersArePrecise()
    {
        QtTimerFactory factory;
        const std::unique_ptr<Timer> timer = factory.createTimer();
        auto *qtTimer = dynamic_cast<QtTimer *>(timer.get());
        QVERIFY(qtTimer);
        QCOMPARE(qtTimer->timerType(), Qt::PreciseTimer);
        // Starting (as a pause does) keeps it precise.
        timer->setSingleShot(true);
        timer->start(1000);
        QCOMPARE(qtTimer->timerType(), Qt::PreciseTimer);
        timer->stop();
    }

    void firesItsCallbackOnce()
    {
        QtTimerFactory factory;
        const std::unique_ptr<Timer> timer = factory.createTimer();
        int fired = 0;
        timer->setSingleShot(true);
        timer->setCallback([&fired] { ++fired; });
        timer->start(0);
        QTRY_COMPARE(fired, 1);
        QVERIFY(!timer->isActive());
    }
};

QTEST_GUILESS_MAIN(TestQtTimer)
#include "tst_qttimer.moc"
