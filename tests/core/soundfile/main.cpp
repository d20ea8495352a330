#include <QCoreApplication>
#include <QTest>

#include <memory>

// One executable for the sound-file tests; each class runs in turn.
QObject *createGenerationChunksTest();
QObject *createGenerationRunTest();
QObject *createGenerationWindowModelTest();

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int status = 0;
    for (auto create : {createGenerationChunksTest, createGenerationRunTest, createGenerationWindowModelTest}) {
        std::unique_ptr<QObject> test(create());
        status |= QTest::qExec(test.get(), argc, argv);
    }
    return status;
}
