/*
 * Runs every core speech test class in one process under a single QCoreApplication, building each
 * through its factory function and deleting it when its run ends.
 */
#include <QCoreApplication>
#include <QTest>

#include <memory>

// One executable for the core speech tests; each class runs in turn.
QObject *createFakeSpeechEngineTest();
QObject *createSpeechMarkupTest();
QObject *createLatinRunsTest();
QObject *createSpeechWaveWriterTest();
QObject *createSentenceSpeakerTest();
QObject *createSpeechFileJobTest();
QObject *createSpeechTextSanitizerTest();

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int status = 0;
    for (auto create : {createFakeSpeechEngineTest, createSpeechMarkupTest, createLatinRunsTest, createSpeechWaveWriterTest,
                        createSentenceSpeakerTest, createSpeechFileJobTest, createSpeechTextSanitizerTest}) {
        std::unique_ptr<QObject> test(create());
        // Each qExec result is OR-ed in, so the exit status is nonzero if any class fails, and the
        // later classes still run after a failure.
        status |= QTest::qExec(test.get(), argc, argv);
    }
    return status;
}
