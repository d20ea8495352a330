#include <QCoreApplication>
#include <QTest>

#include <memory>

// One executable for the reading tasks and the clock announcements; each class runs in turn.
QObject *createTaskListTest();
QObject *createTaskSchedulerTest();
QObject *createClockAnnouncementTest();

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int status = 0;
    for (auto create : {createTaskListTest, createTaskSchedulerTest, createClockAnnouncementTest}) {
        std::unique_ptr<QObject> test(create());
        status |= QTest::qExec(test.get(), argc, argv);
    }
    return status;
}
