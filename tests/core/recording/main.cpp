/*
 * Runs each recording test class in turn in one QCoreApplication, building each through its
 * factory, and exits nonzero if any class fails.
 */
#include <QCoreApplication>
#include <QTest>

#include <memory>

// One executable for the recording tests; each class runs in turn.
QObject *createPcmWaveTest();
QObject *createRecordingFolderTest();
QObject *createRecordingSaverTest();
QObject *createRecordingSessionTest();
QObject *createRecordingSettingsTest();

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int status = 0;
    for (auto create : {createPcmWaveTest, createRecordingFolderTest, createRecordingSaverTest,
                        createRecordingSessionTest, createRecordingSettingsTest}) {
        std::unique_ptr<QObject> test(create());
        // OR-ing keeps every nonzero result, so one failing class makes the whole exit status
        // nonzero.
        status |= QTest::qExec(test.get(), argc, argv);
    }
    return status;
}
