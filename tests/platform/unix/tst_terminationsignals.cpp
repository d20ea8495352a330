#include "platform/unix/TerminationSignals.h"

#include <QSignalSpy>
#include <QTest>

#include <cerrno>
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

    // A signal may interrupt code between a failing call and its reading of errno.
    // The handler's own write fails too once the loop has not drained the wake-up
    // pipe for a while (it is full); errno must still be what it was.
    void handlerKeepsErrno()
    {
        TerminationSignals termination;
        QSignalSpy spy(&termination, &TerminationSignals::terminationRequested);
        for (int i = 0; i < 100000; ++i) {
            errno = EDOM;
            ::raise(SIGTERM);
            QCOMPARE(errno, EDOM);
        }
        QTRY_VERIFY(spy.count() >= 1);
    }

    // The launcher blocks termination signals while the window program loads: one sent
    // then is pending, and reaches the event loop once the handler is in place.
    void signalPendingBeforeInstallingIsHeard()
    {
        sigset_t terminate;
        sigemptyset(&terminate);
        sigaddset(&terminate, SIGTERM);
        QCOMPARE(::pthread_sigmask(SIG_BLOCK, &terminate, nullptr), 0);
        ::raise(SIGTERM);
        TerminationSignals termination;
        QSignalSpy spy(&termination, &TerminationSignals::terminationRequested);
        QTRY_COMPARE(spy.count(), 1);
        sigset_t blocked;
        ::pthread_sigmask(SIG_SETMASK, nullptr, &blocked);
        QVERIFY(!sigismember(&blocked, SIGTERM));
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
