#include "platform/unix/TerminationSignals.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

using vellora::TerminationSignals;

class TestTerminationSignals : public QObject {
    Q_OBJECT
private slots:
    void signalsReachTheEventLoop_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void signalsReachTheEventLoop()
    {
        QFETCH(int, signalNumber);
        TerminationSignals termination;
        QSignalSpy spy(&termination, &TerminationSignals::terminationRequested);
        // The process survives the signal and hears of it on the event loop.
        ::raise(signalNumber);
        QTRY_COMPARE(spy.count(), 1);
    }

    void defaultActionComesBackWhenDestroyed()
    {
        {
            TerminationSignals termination;
        }
        struct sigaction current = {};
        ::sigaction(SIGTERM, nullptr, &current);
        QVERIFY(current.sa_handler == SIG_DFL);
    }
};

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "tst_terminationsignals.moc"
