/*
 * Tests BatchList, the saved list of files for batch conversion. Each row is a name and a path,
 * stored as GBK text in "2-txt.ini" inside the data folder. Each field is opened by "+\+" and each
 * record ends with "<//>" and CRLF. After every change (add, remove, clear, move), the tests read
 * the file back and expect it to match the rows. The selected index follows adds, removals and
 * moves, with -1 meaning nothing is selected.
 */
#include "core/common/GbkCodec.h"
#include "core/soundfile/BatchList.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace vellora;

using Rows = QList<BatchRow>;

namespace {

// A missing file reads as an empty string, the same as an empty file, so a cleared list compares
// equal to QString() either way.
QString stored(const QTemporaryDir &dir)
{
    QFile file(dir.filePath(QStringLiteral("2-txt.ini")));
    return file.open(QIODevice::ReadOnly) ? GbkCodec::decode(file.readAll()) : QString();
}

QStringList names(const BatchList &list)
{
    QStringList result;
    for (const BatchRow &row : list.rows())
        result.append(row.name);
    return result;
}

// A list of files "1.txt", "2.txt", … in a folder of their own.
struct Listed {
    QTemporaryDir data;
    QTemporaryDir texts;
    // Members are built in declaration order, so data already has its folder when the list is
    // constructed from its path.
    BatchList list{data.path()};
    QString path(int n) const { return texts.filePath(QStringLiteral("%1.txt").arg(n)); }
    // The numbered files are never created. add accepts these paths anyway, so the list always
    // holds count rows.
    explicit Listed(int count)
    {
        QStringList paths;
        for (int n = 1; n <= count; ++n)
            paths.append(path(n));
        list.add(paths);
    }
};

} // namespace

class TestBatchList : public QObject {
    Q_OBJECT
private slots:
    // Each record is "+\+name+\+path+\+<//>" followed by CRLF. In the literals, "\\" is one
    // backslash.
    void recordsAreReadAsWritten()
    {
        const Rows rows{{QStringLiteral("第一章.txt"), QStringLiteral("/a/第一章.txt")},
                        {QStringLiteral("b.txt"), QStringLiteral("/x y/b.txt")}};
        const QByteArray bytes = BatchList::serialize(rows);
        QCOMPARE(GbkCodec::decode(bytes), QStringLiteral("+\\+第一章.txt+\\+/a/第一章.txt+\\+<//>\r\n"
                                                         "+\\+b.txt+\\+/x y/b.txt+\\+<//>\r\n"));
        QCOMPARE(BatchList::parse(GbkCodec::decode(bytes)), rows);
        // Pieces without both a name and a path are skipped.
        QCOMPARE(BatchList::parse(QStringLiteral("junk<//>+\\++\\+/p<//>\r\n+\\+n+\\+/q+\\+<//>")),
                 (Rows{{QStringLiteral("n"), QStringLiteral("/q")}}));
    }

    // With no saved file the list is empty and nothing is selected. A second list on the same data
    // folder loads the same rows, and 2-txt.ini is the only file written there.
    void listSurvivesARestartAndAMissingFileIsEmpty()
    {
        QTemporaryDir data;
        BatchList empty(data.path());
        empty.load();
        QVERIFY(empty.rows().isEmpty());
        QCOMPARE(empty.selected(), -1);

        Listed listed(2);
        BatchList again(listed.data.path());
        again.load();
        QCOMPARE(again.rows(), listed.list.rows());
        QCOMPARE(QDir(listed.data.path()).entryList(QDir::Files), QStringList{QStringLiteral("2-txt.ini")});
    }

    // After an add, the last added row is selected (index 2 of three).
    void addingTheSameFileTwiceSelectsIt()
    {
        Listed listed(3);
        QCOMPARE(listed.list.selected(), 2);
        QSignalSpy changed(&listed.list, &BatchList::changed);
        // Adding a path that is already listed returns no message and adds no row. It selects the
        // existing row and still emits changed.
        QVERIFY(listed.list.add({listed.path(1)}).isEmpty());
        QCOMPARE(listed.list.rows().size(), 3);
        QCOMPARE(listed.list.selected(), 0);
        QVERIFY(!changed.isEmpty());
        // A file of any type is taken as it comes.
        listed.list.add({listed.texts.filePath(QStringLiteral("song.mp3"))});
        QCOMPARE(listed.list.rows().last().name, QStringLiteral("song.mp3"));
        QCOMPARE(listed.list.selected(), 3);
    }

    // A folder and two paths containing a record mark are refused, giving a message with two line
    // breaks that names the folder. The valid path in the same call is still added and saved.
    void foldersAndRecordMarksAreRefused()
    {
        Listed listed(1);
        const QString before = stored(listed.data);
        const QString message = listed.list.add({listed.texts.path(), QStringLiteral("/t/a+\\+b.txt"),
                                                 QStringLiteral("/t/c<//>.txt"), listed.path(2)});
        QCOMPARE(message.count(u'\n'), 2);
        QVERIFY(message.contains(listed.texts.path()));
        QCOMPARE(names(listed.list), (QStringList{QStringLiteral("1.txt"), QStringLiteral("2.txt")}));
        QVERIFY(stored(listed.data) != before);
        QCOMPARE(BatchList::parse(stored(listed.data)), listed.list.rows());
    }

    // Removing keeps the same index while a row is still there. If the last row was removed, the
    // selection moves to the new last row, and an empty list ends at -1.
    void removingMovesTheSelection()
    {
        Listed listed(3);
        listed.list.select(1);
        listed.list.removeSelected();
        QCOMPARE(names(listed.list), (QStringList{QStringLiteral("1.txt"), QStringLiteral("3.txt")}));
        QCOMPARE(listed.list.selected(), 1); // the same index
        listed.list.removeSelected();
        QCOMPARE(listed.list.selected(), 0); // the last row was removed
        listed.list.removeSelected();
        QCOMPARE(listed.list.selected(), -1);
        listed.list.removeSelected(); // nothing selected: nothing happens
        QCOMPARE(BatchList::parse(stored(listed.data)), Rows{});

        Listed cleared(2);
        cleared.list.clear();
        QVERIFY(cleared.list.rows().isEmpty());
        QCOMPARE(stored(cleared.data), QString());
    }

    // move takes the row at from and puts it at to. A target past the last row, or the same row,
    // leaves the order unchanged.
    void draggingReorders_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("row 1 onto row 3") << 0 << 2 << QStringList{"2", "3", "1"};
        QTest::newRow("row 3 onto row 1") << 2 << 0 << QStringList{"3", "1", "2"};
        QTest::newRow("onto itself") << 1 << 1 << QStringList{"1", "2", "3"};
        QTest::newRow("outside the list") << 1 << 3 << QStringList{"1", "2", "3"};
    }
    void draggingReorders()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, order);
        Listed listed(3);
        listed.list.move(from, to);
        QStringList expected;
        for (const QString &n : order)
            expected.append(n + QStringLiteral(".txt"));
        QCOMPARE(names(listed.list), expected);
        QCOMPARE(BatchList::parse(stored(listed.data)), listed.list.rows());
        // After a real move, the selection follows the row to its new place.
        if (from != to && to < 3)
            QCOMPARE(listed.list.selected(), to);
    }
};

QTEST_GUILESS_MAIN(TestBatchList)
#include "tst_batchlist.moc"
