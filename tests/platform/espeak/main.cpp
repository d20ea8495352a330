/*
 * Runs the voices test and then the engine test under one QCoreApplication, ORing their exit
 * statuses so that any failure fails the program.
 */
#include <QCoreApplication>
#include <QTest>

#include <memory>

QObject *createEspeakVoicesTest();
QObject *createEspeakEngineTest();

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int status = 0;
    for (auto create : {createEspeakVoicesTest, createEspeakEngineTest}) {
        std::unique_ptr<QObject> test(create());
        status |= QTest::qExec(test.get(), argc, argv);
    }
    return status;
}
