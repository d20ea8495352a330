#include <QCoreApplication>
#include <QTest>

#include <memory>

// One executable for the editing tools; each class runs in turn.
QObject *createTextToolsTest();
QObject *createFindReplaceTest();
QObject *createReplaceAllTest();
QObject *createEditorFormatTest();

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int status = 0;
    for (auto create : {createTextToolsTest, createFindReplaceTest, createReplaceAllTest, createEditorFormatTest}) {
        std::unique_ptr<QObject> test(create());
        status |= QTest::qExec(test.get(), argc, argv);
    }
    return status;
}
