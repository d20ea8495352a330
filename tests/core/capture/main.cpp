/*
 * Runs every capture test class in one executable under a single QCoreApplication. Each class is
 * made by its factory, run with the same arguments and deleted before the next one starts.
 */
#include <QCoreApplication>
#include <QTest>

#include <memory>

// One executable for the capture tests; each class runs in turn.
QObject *createSelectionCaptureTest();
QObject *createCaptureFilesTest();
QObject *createClipboardReaderTest();
QObject *createSearchLinksTest();
QObject *createFollowPadPlacementTest();
QObject *createFollowPadModelTest();
QObject *createSearchTextCaptureTest();

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int status = 0;
    for (auto create : {createSelectionCaptureTest, createCaptureFilesTest, createClipboardReaderTest,
                        createSearchLinksTest, createFollowPadPlacementTest, createFollowPadModelTest,
                        createSearchTextCaptureTest}) {
        std::unique_ptr<QObject> test(create());
        // Results are ORed together, so the exit status is non-zero if any class failed, and every
        // later class still runs.
        status |= QTest::qExec(test.get(), argc, argv);
    }
    return status;
}
