#include "fakes/PrivateBus.h"
#include "platform/logind/LogindPowerService.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusObjectPath>
#include <QTest>
#include <QThread>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <mutex>

#include <sys/types.h>
#include <unistd.h>

using namespace vellora;
using vellora::test::PrivateBus;

namespace {

// What the stand-in logind was asked; written on its thread, read by the test.
struct Requests {
    std::atomic<int> powerOffs{0};
    std::atomic<int> reboots{0};
    std::atomic<int> terminates{0};
    std::atomic<bool> interactive{false};
    // When set, every PowerOff and Reboot call is answered with an AccessDenied error instead of
    // success.
    std::atomic<bool> refuse{false};
    // When cleared, every session lookup is answered with a NoSessionForPID error.
    std::atomic<bool> knowsSessions{true};
    // Guards lookedUp only: a QString cannot be written atomically, unlike the flags and counters
    // above.
    std::mutex mutex;
    QString lookedUp; // "id:<id>" or "pid:<pid>"
};

// Both session lookups return this path, and FakeSession is exported at it, so a Terminate sent to
// the path they return reaches FakeSession.
const QString SessionPath = QStringLiteral("/org/freedesktop/login1/session/_34");

// QDBusContext supplies sendErrorReply; once a slot has sent an error reply, Qt drops the slot's
// own return value.
class FakeManager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    explicit FakeManager(Requests &requests) : m_requests(requests) {}

public slots:
    void PowerOff(bool interactive) { answer(m_requests.powerOffs, interactive); }
    void Reboot(bool interactive) { answer(m_requests.reboots, interactive); }
    QDBusObjectPath GetSession(const QString &id) { return session(QStringLiteral("id:") + id); }
    QDBusObjectPath GetSessionByPID(uint pid) { return session(QStringLiteral("pid:") + QString::number(pid)); }

private:
    void answer(std::atomic<int> &count, bool interactive)
    {
        // Counted even when refused, so the refusal tests can tell that the call reached logind.
        ++count;
        // Records the flag of the latest call only; a later PowerOff or Reboot overwrites it.
        m_requests.interactive = interactive;
        if (m_requests.refuse)
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Interactive authentication required."));
    }
    QDBusObjectPath session(const QString &lookup)
    {
        {
            std::lock_guard lock(m_requests.mutex);
            m_requests.lookedUp = lookup;
        }
        if (!m_requests.knowsSessions) {
            sendErrorReply(QStringLiteral("org.freedesktop.login1.NoSessionForPID"),
                           QStringLiteral("PID does not belong to any known session"));
            // Not sent: the error reply above takes the place of this empty path.
            return {};
        }
        return QDBusObjectPath(SessionPath);
    }
    Requests &m_requests;
};

class FakeSession : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
public:
    explicit FakeSession(Requests &requests) : m_requests(requests) {}

public slots:
    void Terminate() { ++m_requests.terminates; }

private:
    Requests &m_requests;
};

} // namespace

class LogindTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void powerOffAndReboot();
    void refusalIsReported();
    void logOffEndsTheOwnSession();
    void logOffWithoutSession();
    void noBus();

private:
    PrivateBus m_bus;
    Requests m_requests;
    QThread m_serviceThread;
    FakeManager *m_manager = nullptr;
    FakeSession *m_session = nullptr;
    // Looks up the named connection opened at the end of initTestCase, so it works only after that
    // step.
    QDBusConnection client() const { return QDBusConnection(QStringLiteral("client")); }
};

void LogindTest::initTestCase()
{
    // PrivateBus runs its own dbus-daemon, so no real logind or system bus is touched.
    QVERIFY2(m_bus.started(), "dbus-daemon (package dbus-daemon) did not start a private bus");
    // The stand-in answers on its own thread, as the real logind would in its own process:
    // the service's calls block until the answer comes.
    QDBusConnection service = QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("service"));
    QVERIFY(service.isConnected());
    m_manager = new FakeManager(m_requests);
    m_session = new FakeSession(m_requests);
    m_manager->moveToThread(&m_serviceThread);
    m_session->moveToThread(&m_serviceThread);
    m_serviceThread.start();
    // ExportAllSlots makes each public slot a D-Bus method of the same name, such as PowerOff and
    // GetSessionByPID.
    QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/login1"), m_manager,
                                   QDBusConnection::ExportAllSlots));
    QVERIFY(service.registerObject(SessionPath, m_session, QDBusConnection::ExportAllSlots));
    QVERIFY(service.registerService(QStringLiteral("org.freedesktop.login1")));
    QVERIFY(QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("client")).isConnected());
}

void LogindTest::cleanupTestCase()
{
    // Both connections close before the thread stops, so no call is left waiting on it.
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    QDBusConnection::disconnectFromBus(QStringLiteral("service"));
    m_serviceThread.quit();
    m_serviceThread.wait();
    // Deleted only after wait() has returned, so no slot can still be running on these objects.
    delete m_manager;
    delete m_session;
}

void LogindTest::init()
{
    m_requests.powerOffs = 0;
    m_requests.reboots = 0;
    m_requests.terminates = 0;
    // Starts true so that the check in powerOffAndReboot proves the call sent false.
    m_requests.interactive = true;
    m_requests.refuse = false;
    m_requests.knowsSessions = true;
    // No call is in flight between tests, so this is written without taking the mutex.
    m_requests.lookedUp.clear();
}

void LogindTest::powerOffAndReboot()
{
    LogindPowerService power(client());
    QString error;
    QVERIFY(power.powerOff(&error));
    QCOMPARE(m_requests.powerOffs.load(), 1);
    QVERIFY(!m_requests.interactive); // nobody is there to answer a password prompt
    QVERIFY(power.reboot(&error));
    QCOMPARE(m_requests.reboots.load(), 1);
    // Still 1: reboot must not send a PowerOff as well.
    QCOMPARE(m_requests.powerOffs.load(), 1);
    // Success leaves the error string untouched.
    QVERIFY(error.isEmpty());
}

void LogindTest::refusalIsReported()
{
    m_requests.refuse = true;
    LogindPowerService power(client());
    QString error;
    QVERIFY(!power.reboot(&error));
    // The text is a fixed prefix followed by the D-Bus error message that answer sends.
    QCOMPARE(error, QStringLiteral("自动重启失败：Interactive authentication required."));
    QVERIFY(!power.powerOff(&error));
    QVERIFY(error.startsWith(QStringLiteral("自动关机失败：")));
}

void LogindTest::logOffEndsTheOwnSession()
{
    LogindPowerService power(client());
    QString error;
    // With XDG_SESSION_ID set, the session is looked up by that id through GetSession.
    qputenv("XDG_SESSION_ID", "34");
    QVERIFY2(power.logOff(&error), qPrintable(error));
    QCOMPARE(m_requests.lookedUp, QStringLiteral("id:34"));
    // Terminate went to the path that GetSession returned.
    QCOMPARE(m_requests.terminates.load(), 1);

    // Started outside a desktop session: looked up by this process.
    qunsetenv("XDG_SESSION_ID");
    QVERIFY2(power.logOff(&error), qPrintable(error));
    // Without XDG_SESSION_ID, the lookup goes through GetSessionByPID with this test process's own
    // pid.
    QCOMPARE(m_requests.lookedUp, QStringLiteral("pid:") + QString::number(::getpid()));
    QCOMPARE(m_requests.terminates.load(), 2);
}

void LogindTest::logOffWithoutSession()
{
    m_requests.knowsSessions = false;
    qunsetenv("XDG_SESSION_ID");
    LogindPowerService power(client());
    QString error;
    QVERIFY(!power.logOff(&error));
    QVERIFY2(error.startsWith(QStringLiteral("找不到本程序所在的登录会话，不能注销")), qPrintable(error));
    // A failed lookup stops log-off before any Terminate is sent.
    QCOMPARE(m_requests.terminates.load(), 0);
}

void LogindTest::noBus()
{
    // A connection by a name that was never opened is not connected, so each action fails before
    // making a call.
    LogindPowerService power(QDBusConnection(QStringLiteral("never connected")));
    QString error;
    QVERIFY(!power.powerOff(&error));
    QCOMPARE(error, QStringLiteral("无法连接系统总线，不能自动关机"));
    QVERIFY(!power.logOff(&error));
    // Each action has its own message for a missing bus.
    QCOMPARE(error, QStringLiteral("无法连接系统总线，不能自动注销"));
}

// Runs under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(LogindTest)
#include "tst_logind.moc"
