/*
 * Tests the timed reading task list: parsing and serializing its file text, loading from and
 * saving to a data directory, checking form input before a row is added, finding clashes, turning
 * rows back into form values, and removing, clearing and moving rows while keeping a selection.
 * Most tests build a ListRig, which seeds the file through serialize and load and then records the
 * hint and status of every later message. File contents are compared byte for byte with serialize,
 * so each change is checked as it is written to disk. A failing disk checks that a failed save
 * keeps the old file.
 */
#include "core/common/GbkCodec.h"
#include "core/timed/TaskContent.h"
#include "core/timed/TaskList.h"
#include "fakes/FailingDisk.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vellora;

namespace {

using Rows = QList<TaskRow>;

// Returns a marker for an unreadable file rather than empty bytes, so a missing file never equals
// an emptied one.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // QVERIFY returns from this helper on failure, so the write is skipped and the failure is
    // reported to the running test.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The date controls are filled even for every-day rows, because the form carries them whatever the
// radio and add checks them in order.
TaskFormValues everyDayForm(const QString &hour, const QString &minute, const QString &content)
{
    return {true, false, QStringLiteral("2026"), QStringLiteral("5"), QStringLiteral("6"), hour, minute, content};
}

// The first flag is the every-day radio and the second the date radio; fields then run year,
// month, day, hour, minute, content.
TaskFormValues dateForm(const QString &year, const QString &month, const QString &day, const QString &hour,
                        const QString &minute, const QString &content)
{
    return {false, true, year, month, day, hour, minute, content};
}

// A list in a temporary data directory, with its messages collected.
struct ListRig {
    QTemporaryDir dir;
    // Declared after the directory so that the directory exists before the list is given its path.
    TaskList list{dir.path()};
    QStringList hints;
    QStringList statuses;

    // Seeded rows are written as serialized bytes and loaded, so tests start from a file exactly
    // as the list would write it.
    explicit ListRig(const Rows &rows = {})
    {
        if (!rows.isEmpty()) {
            writeFile(list.filePath(), TaskList::serialize(rows));
            list.load();
        }
        // Connected after loading, so the hints and statuses hold only messages from the test's
        // own actions.
        QObject::connect(&list, &TaskList::message, &list, [this](const QString &hint, const QString &status) {
            hints.append(hint);
            statuses.append(status);
        });
    }
};

// The day text that marks a row run every day.
const QString D = QStringLiteral("每天");

} // namespace

class TaskListTest : public QObject {
    Q_OBJECT
private slots:
    // A row is its day, time and content joined by the field mark and ended by the row mark.
    // Pieces with fewer than three parts are dropped, parts after the third are ignored, and a
    // final three-part piece counts without its row mark.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Rows>("rows");
        QTest::newRow("empty") << QString() << Rows{};
        QTest::newRow("one row") << QStringLiteral("每天</+\\>8:5</+\\>早安</+\\></(-_-)\\>") << Rows{{D, "8:5", "早安"}};
        QTest::newRow("two rows in order")
            << QStringLiteral("2013-5-6</+\\>21:30</+\\>@朗读列表中的文件~</+\\></(-_-)\\>每天</+\\>0:0</+\\>夜</+\\></(-_-)\\>")
            << Rows{{"2013-5-6", "21:30", "@朗读列表中的文件~"}, {D, "0:0", "夜"}};
        QTest::newRow("piece of two parts skipped")
            << QStringLiteral("每天</+\\>8:5</(-_-)\\>每天</+\\>9:0</+\\>留下</+\\></(-_-)\\>") << Rows{{D, "9:0", "留下"}};
        QTest::newRow("three parts without the closing mark")
            << QStringLiteral("每天</+\\>8:5</+\\>末尾") << Rows{{D, "8:5", "末尾"}};
        QTest::newRow("extra parts dropped")
            << QStringLiteral("每天</+\\>8:5</+\\>甲</+\\>乙</+\\></(-_-)\\>") << Rows{{D, "8:5", "甲"}};
        // The garbage piece has one part and is dropped; the line breaks before the next row are
        // not kept in its day.
        QTest::newRow("garbage and line breaks between rows")
            << QStringLiteral("垃圾\r\n</(-_-)\\>\r\n每天</+\\>7:30</+\\>新闻</+\\></(-_-)\\>\r\n")
            << Rows{{D, "7:30", "新闻"}};
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(Rows, rows);
        QCOMPARE(TaskList::parse(text), rows);
    }

    // Rows are written in list order as GBK-compatible bytes, each ending in the row mark, with
    // nothing between rows.
    void serializeIsTheFileFormat()
    {
        const Rows rows{{D, "8:5", "早安"}, {"2013-5-6", "21:30", "@指定朗读文件为：/home/u/新闻.txt"}};
        QCOMPARE(TaskList::serialize(rows),
                 GbkCodec::encode(QStringLiteral("每天</+\\>8:5</+\\>早安</+\\></(-_-)\\>"
                                                 "2013-5-6</+\\>21:30</+\\>@指定朗读文件为：/home/u/新闻.txt</+\\></(-_-)\\>")));
        // GB18030 on disk: 每天 is C3BF CCEC, and a character outside GBK keeps its four bytes.
        QVERIFY(TaskList::serialize({{D, "1:2", QStringLiteral("𠀀")}})
                    .startsWith(QByteArray::fromHex("c3bfccec")));
        QVERIFY(TaskList::serialize({{D, "1:2", QStringLiteral("𠀀")}}).contains(QByteArray::fromHex("95328236")));
    }

    // Each row goes through formValues and add, as the user would add it, then must survive a
    // fresh TaskList reading the same directory.
    void roundTripThroughTheFile()
    {
        const Rows rows{{D, "8:5", "早安"}, {"2026-12-31", "23:59", QStringLiteral("年末 𠀀 “引号” ~!@#")},
                        {D, "0:0", "@朗读列表中的文件~"}};
        ListRig writer;
        for (const TaskRow &row : rows) {
            TaskFormValues form = TaskList::formValues(row);
            // formValues leaves these empty for every-day rows, and add refuses an empty year
            // whatever the radio.
            if (form.everyDay) // the date controls are filled whatever the radio
                form.year = form.month = form.dayOfMonth = QStringLiteral("1");
            QVERIFY2(writer.list.add(form).added, qPrintable(writer.hints.join(u'|')));
        }
        QCOMPARE(writer.list.rows(), rows);
        QCOMPARE(fileBytes(writer.list.filePath()), TaskList::serialize(rows));

        TaskList reader(writer.dir.path());
        reader.load();
        QCOMPARE(reader.rows(), rows);
    }

    // Deleting the file and reloading drops the earlier rows and clears the selection to -1
    // instead of keeping stale data.
    void missingFileIsAnEmptyList()
    {
        ListRig rig({{D, "8:5", "x"}});
        QCOMPARE(rig.list.size(), 1);
        QVERIFY(QFile::remove(rig.list.filePath()));
        rig.list.load();
        QCOMPARE(rig.list.size(), 0);
        QCOMPARE(rig.list.selected(), -1);
    }

    // Raw GB bytes written by hand check that load decodes the file and does not read it as UTF-8.
    void loadReadsGbkBytes()
    {
        ListRig rig;
        writeFile(rig.list.filePath(), QByteArray::fromHex("c3bfccec") + "</+\\>7:30</+\\>" +
                                           QByteArray::fromHex("d0c2cec5") + "</+\\></(-_-)\\>");
        rig.list.load();
        QCOMPARE(rig.list.rows(), (Rows{{D, "7:30", QStringLiteral("新闻")}}));
    }

    // The failing disk lets the first save succeed, then fails the rename step of later saves.
    void failedSaveKeepsTheOldFile()
    {
        QTemporaryDir dir;
        test::FailingDisk disk;
        TaskList list(dir.path(), &disk);
        QVERIFY(list.add(everyDayForm("8", "5", "早安")).added);
        const QByteArray before = fileBytes(list.filePath());
        QStringList failures;
        connect(&list, &TaskList::saveFailed, &list, [&](const QString &error) { failures.append(error); });
        disk.setFailing(test::FailingDisk::Rename);
        const TaskAddResult result = list.add(everyDayForm("9", "0", "午安"));
        // A failed save still counts the row as added in memory; only the status and the
        // saveFailed signal report the failure.
        QVERIFY(result.added);
        QVERIFY(result.status.startsWith(QStringLiteral("朗读任务列表没有保存好：")));
        QCOMPARE(failures.size(), 1);
        QVERIFY(!list.saveError().isEmpty());
        // The file keeps its bytes from before, and the directory holds only the list's file, with
        // no partial file left behind.
        QCOMPARE(fileBytes(list.filePath()), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"rw.ini"});
        QStringList statuses;
        connect(&list, &TaskList::message, &list,
                [&](const QString &, const QString &status) { statuses.append(status); });
        // Removal also saves, and its failure reaches the status of the message signal.
        list.select(0);
        list.removeSelected();
        QCOMPARE(statuses.size(), 1);
        QVERIFY(statuses.first().startsWith(QStringLiteral("朗读任务列表没有保存好：")));
        QCOMPARE(fileBytes(list.filePath()), before);
    }

    // Rows are in checking order: with several faults only the first is reported, so each row
    // fills every field before the one it tests.
    void addChecks_data()
    {
        QTest::addColumn<TaskFormValues>("form");
        QTest::addColumn<QString>("message");
        const QString c = QStringLiteral("内容");
        QTest::newRow("content first") << TaskFormValues{true, false, "", "", "", "", "", ""}
                                       << QStringLiteral("无法执行：请先输入或指定朗读内容！");
        QTest::newRow("year") << TaskFormValues{true, false, "", "", "", "", "", c}
                              << QStringLiteral("无法执行：请先指定任务类型：年份！");
        QTest::newRow("month") << TaskFormValues{true, false, "2026", "", "", "", "", c}
                               << QStringLiteral("无法执行：请先指定任务类型：月份！");
        QTest::newRow("day") << TaskFormValues{true, false, "2026", "5", "", "", "", c}
                             << QStringLiteral("无法执行：请先指定任务类型：日期！");
        QTest::newRow("hour") << TaskFormValues{true, false, "2026", "5", "6", "", "", c}
                              << QStringLiteral("无法执行：请先指定任务时间：时钟！");
        QTest::newRow("minute") << TaskFormValues{true, false, "2026", "5", "6", "8", "", c}
                                << QStringLiteral("无法执行：请先指定任务时间：分钟！");
        QTest::newRow("field mark in content")
            << everyDayForm("8", "5", QStringLiteral("a</+\\>b"))
            << QStringLiteral("无法执行：朗读内容不能含有“</+\\>”或“</(-_-)\\>”！");
        // The marks are refused inside a file path too, since the path is stored as the content.
        QTest::newRow("row mark in a file path")
            << everyDayForm("8", "5", TaskContent::forFile(QStringLiteral("/tmp/</(-_-)\\>.txt")))
            << QStringLiteral("无法执行：朗读内容不能含有“</+\\>”或“</(-_-)\\>”！");
        // The month has no 30th day in that year.
        QTest::newRow("no such date") << dateForm("2026", "2", "30", "8", "5", c)
                                      << QStringLiteral("无法执行：指定的年月日不是有效的日期！");
        // Hours run from 0 to 23, so 24 is refused.
        QTest::newRow("no such time") << everyDayForm("24", "0", c) << QStringLiteral("无法执行：指定的时间不是有效的时间！");
    }
    // A refused add leaves the row count and file bytes unchanged and sends the same text as hint
    // and status in one message.
    void addChecks()
    {
        QFETCH(TaskFormValues, form);
        QFETCH(QString, message);
        ListRig rig({{D, "7:0", "旧"}});
        const QByteArray before = fileBytes(rig.list.filePath());
        const TaskAddResult result = rig.list.add(form);
        QVERIFY(!result.added);
        QCOMPARE(result.hint, message);
        QCOMPARE(result.status, message);
        QCOMPARE(rig.hints, QStringList{message});
        QCOMPARE(rig.list.size(), 1);
        QCOMPARE(fileBytes(rig.list.filePath()), before);
    }

    void addedRows_data()
    {
        QTest::addColumn<TaskFormValues>("form");
        QTest::addColumn<TaskRow>("row");
        QTest::newRow("every day") << everyDayForm("8", "5", "早") << TaskRow{D, "8:5", "早"};
        // Leading zeros are dropped: a month of 05 is stored as 5, 09:00 as 9:0.
        QTest::newRow("date without leading zeros")
            << dateForm("2013", "05", "06", "09", "00", "晚") << TaskRow{"2013-5-6", "9:0", "晚"};
        // With neither radio on, the row is stored with an empty day and the date fields are
        // ignored.
        QTest::newRow("neither radio: no day")
            << TaskFormValues{false, false, "2026", "5", "6", "0", "0", "x"} << TaskRow{"", "0:0", "x"};
    }
    // A successful add reports the added message as hint and status, appends the row at the end,
    // and saves the whole list.
    void addedRows()
    {
        QFETCH(TaskFormValues, form);
        QFETCH(TaskRow, row);
        ListRig rig({{D, "7:0", "旧"}});
        const TaskAddResult result = rig.list.add(form);
        QVERIFY(result.added);
        QCOMPARE(result.hint, TaskList::AddedMessage);
        QCOMPARE(rig.statuses, QStringList{TaskList::AddedMessage});
        QCOMPARE(rig.list.rows().last(), row);
        QCOMPARE(fileBytes(rig.list.filePath()), TaskList::serialize(rig.list.rows()));
    }

    // A clash is a row at the same minute that would run on a day the new one runs.
    void clash_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<TaskFormValues>("form");
        QTest::addColumn<int>("clashRow");
        const Rows mixed{{D, "7:30", "a"}, {"2026-5-6", "9:0", "b"}, {"2026-5-7", "9:0", "c"}};
        // An every-day row clashes with any row at the same minute, whether every-day or dated,
        // and a dated row clashes with every-day rows and with rows on its own date.
        QTest::newRow("every day against every day") << mixed << everyDayForm("7", "30", "n") << 0;
        QTest::newRow("every day against a dated row") << mixed << everyDayForm("9", "0", "n") << 1;
        QTest::newRow("dated against the same date") << mixed << dateForm("2026", "5", "7", "9", "0", "n") << 2;
        QTest::newRow("dated against every day") << mixed << dateForm("2027", "1", "1", "7", "30", "n") << 0;
        // The 8th of May has no row at 9:00, and no every-day row is set for 9:00, so the add goes
        // ahead.
        QTest::newRow("another date at that time") << mixed << dateForm("2026", "5", "8", "9", "0", "n") << -1;
        QTest::newRow("same day, another minute") << mixed << everyDayForm("9", "1", "n") << -1;
        // Times are compared as numbers, so 08:05 in the file matches 8:5 from the form.
        QTest::newRow("time written with zeros in the file")
            << Rows{{D, "08:05", "a"}} << everyDayForm("8", "5", "n") << 0;
    }
    void clash()
    {
        QFETCH(Rows, rows);
        QFETCH(TaskFormValues, form);
        QFETCH(int, clashRow);
        ListRig rig(rows);
        const TaskAddResult result = rig.list.add(form);
        QCOMPARE(result.clashRow, clashRow);
        QCOMPARE(result.added, clashRow < 0);
        if (clashRow >= 0) {
            // On a clash the list selects the first clashing row and stores nothing.
            QCOMPARE(rig.list.selected(), clashRow);
            QCOMPARE(result.hint, QStringLiteral("无法执行：在同一时间已经有朗读任务！"));
            QCOMPARE(result.status, QStringLiteral("无法执行：在同一时间已经有朗读任务！请先删除列表中已有的旧朗读任务"
                                                   "或修改本次任务执行时间，再添加！"));
            QCOMPARE(rig.list.rows(), rows);
        }
    }

    void formValues_data()
    {
        QTest::addColumn<TaskRow>("row");
        QTest::addColumn<TaskFormValues>("form");
        QTest::newRow("every day") << TaskRow{D, "8:5", "早"}
                                   << TaskFormValues{true, false, "", "", "", "8", "5", "早"};
        QTest::newRow("date") << TaskRow{"2013-5-6", "21:30", "晚"}
                              << TaskFormValues{false, true, "2013", "5", "6", "21", "30", "晚"};
        // A day that is not a date turns on the date radio with empty date fields, and a time
        // without a colon fills only the hour.
        QTest::newRow("day that is no date") << TaskRow{"明天", "8", "x"}
                                             << TaskFormValues{false, true, "", "", "", "8", "", "x"};
    }
    void formValues()
    {
        QFETCH(TaskRow, row);
        QFETCH(TaskFormValues, form);
        QCOMPARE(TaskList::formValues(row), form);
    }

    // Previewing selects the row and sends one hint.
    void previewTellsIt()
    {
        ListRig rig({{D, "8:5", "a"}, {D, "9:5", "b"}});
        rig.list.preview(1);
        QCOMPARE(rig.list.selected(), 1);
        QCOMPARE(rig.hints, QStringList{QStringLiteral("正在预览：朗读任务！")});
    }

    void removeSelected_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("left");
        QTest::addColumn<int>("selectedAfter");
        QTest::newRow("first") << 0 << "bc" << 0;
        QTest::newRow("middle") << 1 << "ac" << 1;
        // Removing the last row moves the selection to the row before; other removals keep the
        // same index, which now holds the next row.
        QTest::newRow("last: the one before") << 2 << "ab" << 1;
        // With nothing selected, removal is a no-op, though the file is still compared with the
        // unchanged rows.
        QTest::newRow("none: nothing goes") << -1 << "abc" << -1;
    }
    void removeSelected()
    {
        QFETCH(int, selected);
        QFETCH(QString, left);
        QFETCH(int, selectedAfter);
        ListRig rig({{D, "1:0", "a"}, {D, "2:0", "b"}, {D, "3:0", "c"}});
        rig.list.select(selected);
        rig.list.removeSelected();
        QString contents;
        for (const TaskRow &row : rig.list.rows())
            contents += row.content;
        QCOMPARE(contents, left);
        QCOMPARE(rig.list.selected(), selectedAfter);
        QCOMPARE(fileBytes(rig.list.filePath()), TaskList::serialize(rig.list.rows()));
    }

    // Removing the only row leaves the selection at -1, not at index 0 of an empty list.
    void removeTheOnlyRowLeavesNoSelection()
    {
        ListRig rig({{D, "1:0", "a"}});
        rig.list.select(0);
        rig.list.removeSelected();
        QCOMPARE(rig.list.size(), 0);
        QCOMPARE(rig.list.selected(), -1);
    }

    // Clearing writes an empty file rather than deleting it, so fileBytes returns empty bytes
    // instead of its missing marker.
    void clearEmptiesTheFile()
    {
        ListRig rig({{D, "1:0", "a"}, {D, "2:0", "b"}});
        rig.list.select(1);
        rig.list.clear();
        QCOMPARE(rig.list.size(), 0);
        QCOMPARE(rig.list.selected(), -1);
        QCOMPARE(fileBytes(rig.list.filePath()), QByteArray());
    }

    void move_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("order");
        // The moved row ends at index "to": a at 0 moved to 2 gives b c a d, and d at 3 moved to 1
        // gives a d b c.
        QTest::newRow("down: after the row under it") << 0 << 2 << "bcad";
        QTest::newRow("up: in its place") << 3 << 1 << "adbc";
        QTest::newRow("onto itself") << 1 << 1 << "abcd";
        // A target past the last index leaves the order unchanged.
        QTest::newRow("out of range") << 1 << 4 << "abcd";
    }
    void move()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, order);
        ListRig rig({{D, "1:0", "a"}, {D, "2:0", "b"}, {D, "3:0", "c"}, {D, "4:0", "d"}});
        rig.list.move(from, to);
        QString contents;
        for (const TaskRow &row : rig.list.rows())
            contents += row.content;
        QCOMPARE(contents, order);
        // After a real move the moved row stays selected at its new index.
        if (order != "abcd")
            QCOMPARE(rig.list.selected(), to);
        // A second list reading the same directory checks that the new order was saved.
        TaskList reread(rig.dir.path());
        reread.load();
        QCOMPARE(reread.rows(), rig.list.rows());
    }
};

// Returns a new instance on the heap; the caller owns it and must delete it.
QObject *createTaskListTest()
{
    return new TaskListTest;
}

#include "tst_tasks.moc"
