/*
 * Tests how ReadingOrderController chooses what to read: after a document ends, on next and
 * previous, when reading the list from the top and when reopening at start. Each test builds a Rig
 * that wires a ReadingListController to a fake document, gives the order controller the list,
 * settings and a fake clock, attaches the fake reading control, then adds 1.txt to N.txt and
 * clears the selection. Starts happen after StartDelayMs, so tests advance the fake clock and then
 * inspect the file names recorded at each start, the document's load count and the stored
 * settings.
 */
#include "LibraryFakes.h"

#include "core/library/ReadingListController.h"
#include "core/library/ReadingOrderController.h"
#include "core/shell/Settings.h"
#include "fakes/FakeClock.h"
#include "fakes/FreshDataDefaults.h"
#include "fakes/TestFiles.h"

#include <QSignalSpy>
#include <QtTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// The reading control as the order sees it: which document each start read.
struct FakeOrderReading final : OrderReading {
    // Set by the Rig; startReading takes the document's current file name from it.
    FakeListDocument *document = nullptr;
    // Tests set this false to check that loading and reading chooses the plain mode, and that the
    // end of a document leads on only in it.
    bool plain = true;
    bool role = false;
    // Counts choosePlainMode calls.
    int plainChoices = 0;
    // Stays -1 until setProgressValue is called, so tests can tell a reset to 0 from no call.
    int progress = -1;
    QStringList started; // the document's file name at each start

    bool plainModeChosen() const override { return plain; }
    void choosePlainMode() override
    {
        ++plainChoices;
        plain = true;
    }
    bool roleReading() const override { return role; }
    void startReading() override { started << document->now.fileName; }
    void setProgressValue(int value) override { progress = value; }
};

// Stands in for a task that may take over at the end of a document: while waiting is true it
// claims the end, and each readingEnded call is counted.
struct FakeEndTask final : ReadingEndTask {
    bool waiting = false;
    int ends = 0;
    bool decidesEnd() const override { return waiting; }
    void readingEnded() override { ++ends; }
};

// Members are destroyed in reverse order, so the two controllers, declared last, go before the
// settings, clock and fakes they were given.
struct Rig {
    QTemporaryDir dir;
    Settings settings;
    FakeClock clock;
    FakeListDocument document;
    FakeOrderReading reading;
    std::unique_ptr<ReadingListController> list;
    std::unique_ptr<ReadingOrderController> order;

    // entries sets how many list entries are added; 0 gives an empty list.
    explicit Rig(int entries = 3)
    {
        // Settings get defaults first; then the list is built over the temp directory, the fake
        // document is linked both ways, and the order controller gets the list, settings and
        // clock.
        setDefaultSettings(settings);
        list = std::make_unique<ReadingListController>(settings, dir.path());
        document.list = list.get();
        list->setDocument(document);
        order = std::make_unique<ReadingOrderController>(*list, settings, clock);
        reading.document = &document;
        order->setReading(reading);
        // Loading runs after the document and reading are attached and before the entries are
        // added.
        list->load();
        QStringList paths;
        for (int i = 1; i <= entries; ++i)
            paths << dir.filePath(QStringLiteral("%1.txt").arg(i));
        list->addPaths(paths);
        // The selection is cleared so each test selects what it needs.
        list->selectRow(-1);
    }

    // The document of a row is read to its end.
    void readToEnd(int row)
    {
        list->selectRow(row);
        order->loadSelectedEntryAndRead();
        // Lets the first start happen so it can be cleared; started then holds only what the end
        // of the document led to.
        clock.advance(ReadingOrderController::StartDelayMs);
        reading.started.clear();
        order->endOfDocument();
        // Gives any start the order schedules at the end its delay to fire.
        clock.advance(ReadingOrderController::StartDelayMs);
    }
};

} // namespace

class ReadingOrderTest : public QObject {
    Q_OBJECT
private slots:
    void ordersStoreTheirOwnValues_data();
    void ordersStoreTheirOwnValues();
    void endOfDocument_data();
    void endOfDocument();
    void onlyThePlainModeLeadsOn_data();
    void onlyThePlainModeLeadsOn();
    void aWaitingTaskDecidesInstead();
    void loadAndReadStartsAfterTheDelayInThePlainMode();
    void roleReadingLoadsWithoutStarting();
    void nextAndPreviousWrap_data();
    void nextAndPreviousWrap();
    void readListFromTopPutsTheOrderBackAtTheEnd();
    void emptyListReadsNothing();
    void reopening_data();
    void reopening();
    void storedRowAtExit();
};

void ReadingOrderTest::ordersStoreTheirOwnValues_data()
{
    QTest::addColumn<ReadOrder>("order");
    QTest::addColumn<QString>("stored");
    // Each order is stored as its own text under keys::ReadingOrder.
    QTest::newRow("manual") << ReadOrder::Manual << QStringLiteral("手动调节");
    QTest::newRow("sequential") << ReadOrder::Sequential << QStringLiteral("按顺序朗读");
    QTest::newRow("repeat document") << ReadOrder::RepeatDocument << QStringLiteral("单篇循环");
    QTest::newRow("repeat list") << ReadOrder::RepeatList << QStringLiteral("列表循环");
}

void ReadingOrderTest::ordersStoreTheirOwnValues()
{
    QFETCH(ReadOrder, order);
    QFETCH(QString, stored);
    Rig rig;
    QSignalSpy changed(rig.order.get(), &ReadingOrderController::orderChanged);
    rig.order->setOrder(order);
    QCOMPARE(rig.settings.get(keys::ReadingOrder), stored);
    QCOMPARE(changed.size(), 1);
    // A second Rig given only the stored text checks that applySettings reads the order back.
    Rig restarted;
    restarted.settings.set(keys::ReadingOrder, stored);
    restarted.order->applySettings();
    QCOMPARE(restarted.order->order(), order);
}

void ReadingOrderTest::endOfDocument_data()
{
    QTest::addColumn<ReadOrder>("order");
    QTest::addColumn<int>("finished");
    QTest::addColumn<QStringList>("readNext");
    QTest::addColumn<int>("progress");
    // finished is the row read to its end, readNext the file names started after it, progress the
    // value set on the reading, with -1 meaning none.
    QTest::newRow("manual: nothing") << ReadOrder::Manual << 0 << QStringList() << -1;
    QTest::newRow("sequential: the next") << ReadOrder::Sequential << 0 << QStringList{QStringLiteral("2.txt")} << -1;
    QTest::newRow("sequential: after the last, nothing") << ReadOrder::Sequential << 2 << QStringList() << -1;
    // Repeat document starts 2.txt again and sets progress to 0 so it reads from the start.
    QTest::newRow("repeat document: the same from the start")
        << ReadOrder::RepeatDocument << 1 << QStringList{QStringLiteral("2.txt")} << 0;
    QTest::newRow("repeat list: the next") << ReadOrder::RepeatList << 1 << QStringList{QStringLiteral("3.txt")} << -1;
    // Repeat list wraps from the last row to the first.
    QTest::newRow("repeat list: the first after the last")
        << ReadOrder::RepeatList << 2 << QStringList{QStringLiteral("1.txt")} << -1;
}

void ReadingOrderTest::endOfDocument()
{
    QFETCH(ReadOrder, order);
    QFETCH(int, finished);
    QFETCH(QStringList, readNext);
    QFETCH(int, progress);
    Rig rig;
    rig.order->setOrder(order);
    rig.readToEnd(finished);
    QCOMPARE(rig.reading.started, readNext);
    QCOMPARE(rig.reading.progress, progress);
}

void ReadingOrderTest::onlyThePlainModeLeadsOn_data()
{
    QTest::addColumn<ReadOrder>("order");
    // One row per order, named by its text.
    for (ReadOrder order : AllReadOrders)
        QTest::newRow(qPrintable(readOrderText(order))) << order;
}

void ReadingOrderTest::onlyThePlainModeLeadsOn()
{
    QFETCH(ReadOrder, order);
    Rig rig;
    rig.order->setOrder(order);
    rig.list->selectRow(0);
    rig.list->loadSelectedEntry();
    rig.reading.plain = false; // e.g. "从光标位置开始朗读"
    const int loads = rig.document.loads;
    // Outside the plain mode no order loads another document or starts reading, even after time
    // passes.
    rig.order->endOfDocument();
    rig.clock.advance(1000);
    QCOMPARE(rig.document.loads, loads);
    QVERIFY(rig.reading.started.isEmpty());
}

void ReadingOrderTest::aWaitingTaskDecidesInstead()
{
    Rig rig;
    rig.order->setOrder(ReadOrder::RepeatList);
    FakeEndTask task;
    task.waiting = true;
    // While the task waits, it is told the reading ended and the order starts nothing.
    rig.order->setEndTask(&task);
    rig.readToEnd(0);
    QVERIFY(rig.reading.started.isEmpty());
    QCOMPARE(task.ends, 1);

    // Once the task no longer waits, the order leads on again.
    task.waiting = false;
    rig.readToEnd(0);
    QCOMPARE(rig.reading.started, QStringList{QStringLiteral("2.txt")});
    // The count stays 1: the task is not told once it no longer waits.
    QCOMPARE(task.ends, 1);
}

void ReadingOrderTest::loadAndReadStartsAfterTheDelayInThePlainMode()
{
    Rig rig;
    rig.reading.plain = false;
    rig.list->selectRow(1);
    // Outside the plain mode the call chooses it once and loads 2.txt at once, but starts only
    // after the delay.
    rig.order->loadSelectedEntryAndRead();
    QCOMPARE(rig.document.now.fileName, QStringLiteral("2.txt"));
    QCOMPARE(rig.reading.plainChoices, 1);
    QVERIFY(rig.reading.started.isEmpty());
    // One millisecond before the delay nothing has started; at the delay exactly one start
    // happens, and no more follow.
    rig.clock.advance(ReadingOrderController::StartDelayMs - 1);
    QVERIFY(rig.reading.started.isEmpty());
    rig.clock.advance(1);
    QCOMPARE(rig.reading.started, QStringList{QStringLiteral("2.txt")});
    rig.clock.advance(1000);
    QCOMPARE(rig.reading.started.size(), 1);
}

void ReadingOrderTest::roleReadingLoadsWithoutStarting()
{
    Rig rig;
    // In role reading the entry is loaded but no start follows.
    rig.reading.role = true;
    rig.list->selectRow(0);
    rig.order->loadSelectedEntryAndRead();
    rig.clock.advance(1000);
    QCOMPARE(rig.document.now.fileName, QStringLiteral("1.txt"));
    QVERIFY(rig.reading.started.isEmpty());
}

void ReadingOrderTest::nextAndPreviousWrap_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("next");
    QTest::addColumn<QString>("read");
    // Nothing selected counts as before the first row for next and after the last for previous;
    // both directions wrap.
    QTest::newRow("next with nothing selected: the first") << -1 << true << QStringLiteral("1.txt");
    QTest::newRow("next from the first") << 0 << true << QStringLiteral("2.txt");
    QTest::newRow("next from the last: the first") << 2 << true << QStringLiteral("1.txt");
    QTest::newRow("previous from the first: the last") << 0 << false << QStringLiteral("3.txt");
    QTest::newRow("previous with nothing selected: the last") << -1 << false << QStringLiteral("3.txt");
    QTest::newRow("previous from the last") << 2 << false << QStringLiteral("2.txt");
}

void ReadingOrderTest::nextAndPreviousWrap()
{
    QFETCH(int, selected);
    QFETCH(bool, next);
    QFETCH(QString, read);
    Rig rig;
    rig.list->selectRow(selected);
    if (next)
        rig.order->nextArticle();
    else
        rig.order->previousArticle();
    // Next and previous start reading after the same delay.
    rig.clock.advance(ReadingOrderController::StartDelayMs);
    QCOMPARE(rig.reading.started, QStringList{read});
}

void ReadingOrderTest::readListFromTopPutsTheOrderBackAtTheEnd()
{
    Rig rig;
    rig.order->setOrder(ReadOrder::RepeatDocument);
    rig.list->selectRow(1);
    rig.reading.plain = false;
    // Opens a new document, chooses the plain mode and switches to Sequential, keeping the
    // previous order in savedOrder.
    rig.order->readListFromTop();
    QCOMPARE(rig.document.newDocuments, 1);
    QCOMPARE(rig.reading.plainChoices, 1);
    QCOMPARE(rig.order->order(), ReadOrder::Sequential);
    QCOMPARE(rig.settings.get(keys::ReadingOrder), QStringLiteral("按顺序朗读"));
    QCOMPARE(rig.order->savedOrder(), std::optional<ReadOrder>(ReadOrder::RepeatDocument));
    QStringList read;
    // Each round lets the delayed start fire, records it and ends the document, so Sequential
    // walks 1.txt, 2.txt, 3.txt from the top though row 1 was selected.
    for (int i = 0; i < 3; ++i) {
        rig.clock.advance(ReadingOrderController::StartDelayMs);
        read << rig.reading.started;
        rig.reading.started.clear();
        rig.order->endOfDocument();
    }
    // After the last document nothing more starts, the kept order is back in both controller and
    // settings, and savedOrder is cleared.
    rig.clock.advance(1000);
    QCOMPARE(read, (QStringList{QStringLiteral("1.txt"), QStringLiteral("2.txt"), QStringLiteral("3.txt")}));
    QVERIFY(rig.reading.started.isEmpty());
    QCOMPARE(rig.order->order(), ReadOrder::RepeatDocument);
    QCOMPARE(rig.settings.get(keys::ReadingOrder), QStringLiteral("单篇循环"));
    QVERIFY(!rig.order->savedOrder());
}

void ReadingOrderTest::emptyListReadsNothing()
{
    // With no entries, next and previous must leave the selection at -1.
    Rig rig(0);
    rig.order->setOrder(ReadOrder::RepeatList);
    rig.order->nextArticle();
    rig.clock.advance(1000);
    rig.order->previousArticle();
    rig.clock.advance(1000);
    QCOMPARE(rig.list->list().selectedRow(), -1);
    // The load found no record: no document, and the start found nothing to read.
    QVERIFY(rig.document.path().isEmpty());
    // One start per call, each with an empty file name.
    QCOMPARE(rig.reading.started, (QStringList{QString(), QString()}));
}

void ReadingOrderTest::reopening_data()
{
    QTest::addColumn<bool>("option");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<int>("loads");
    // option is the reopen setting, stored the row kept under UnfinishedFileIndex, opened the file
    // name loaded, loads the load count.
    QTest::newRow("second row") << true << 1 << QStringLiteral("2.txt") << 1;
    QTest::newRow("option off") << false << 1 << QString() << 0;
    QTest::newRow("none stored") << true << -1 << QString() << 0;
    // A stored row past the three entries still causes one load, which leaves the document empty.
    QTest::newRow("beyond the rows: empty document") << true << 7 << QString() << 1;
}

void ReadingOrderTest::reopening()
{
    QFETCH(bool, option);
    QFETCH(int, stored);
    QFETCH(QString, opened);
    QFETCH(int, loads);
    Rig rig;
    rig.order->setReopensLastDocument(option);
    QCOMPARE(rig.settings.get(keys::ReopenUnfinishedFile), option);
    rig.settings.set(keys::UnfinishedFileIndex, stored);
    // Reopening only loads; no start follows in any row.
    rig.order->reopenLastDocument();
    QCOMPARE(rig.document.loads, loads);
    QCOMPARE(rig.document.now.fileName, opened);
    rig.clock.advance(1000);
    QVERIFY(rig.reading.started.isEmpty());
}

void ReadingOrderTest::storedRowAtExit()
{
    Rig rig;
    // With no document open, -1 is stored.
    rig.order->storeOpenDocumentRow();
    QCOMPARE(rig.settings.get(keys::UnfinishedFileIndex), -1);
    rig.list->selectRow(2);
    rig.list->loadSelectedEntry();
    rig.order->storeOpenDocumentRow();
    QCOMPARE(rig.settings.get(keys::UnfinishedFileIndex), 2);
    // A document with no row in the shown category: none.
    rig.settings.set(keys::UnfinishedFileIndex, 5);
    // Points the fake document at a path that is not in the list.
    rig.document.now.path = rig.dir.filePath(QStringLiteral("elsewhere.txt"));
    rig.order->storeOpenDocumentRow();
    QCOMPARE(rig.settings.get(keys::UnfinishedFileIndex), -1);
}

// Creates a QCoreApplication, without any GUI application, for the tests.
QTEST_GUILESS_MAIN(ReadingOrderTest)
#include "tst_readingorder.moc"
