/*
 * Runs every music test class in one executable. Each class is made through its factory and
 * deleted before the next one starts, and each gets the same command-line arguments.
 */
#include <QCoreApplication>
#include <QTest>

#include <memory>

// One executable for the music tests; each class runs in turn.
QObject *createMusicMarkerTest();
QObject *createMarkerHandlerTest();
QObject *createMusicPlaylistTest();
QObject *createBackgroundMusicTest();
QObject *createReadingMusicTest();
QObject *createMusicInsertionTest();

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int status = 0;
    for (auto create : {createMusicMarkerTest, createMarkerHandlerTest, createMusicPlaylistTest,
                        createBackgroundMusicTest, createReadingMusicTest, createMusicInsertionTest}) {
        std::unique_ptr<QObject> test(create());
        // OR-ing the results keeps the exit status nonzero once any class reports a failure.
        status |= QTest::qExec(test.get(), argc, argv);
    }
    return status;
}
