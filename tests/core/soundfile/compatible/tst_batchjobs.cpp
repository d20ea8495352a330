/*
 * Tests how a list of text files becomes a batch of conversions. buildBatchJobs turns list rows
 * into jobs that all write into one output folder, or refuses with a title and a message.
 * BatchQueue hands the jobs out in order, and readBatchText decodes each text file.
 * BatchConversion drives the jobs one at a time: for each job it emits jobStarted with the job,
 * the decoded text and a window caption, and moves the list's selection. The tests create real
 * files in temporary folders, so the checks for missing files run against the disk.
 */
#include "core/common/GbkCodec.h"
#include "core/soundfile/BatchConversion.h"
#include "core/soundfile/BatchJobs.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace vellora;

namespace {

// Makes the parent folders first, so nested paths like "a/第一章.txt" can be written. If the QVERIFY
// fails, it returns from this helper only, but the test is still marked as failed.
void writeFile(const QString &path, const QByteArray &bytes = "text")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestBatchJobs : public QObject {
    Q_OBJECT
private slots:
    // The rows show how output names are chosen. A later row whose file name is already taken gets
    // "-<row number counted from 1>b": "c/x.txt" in the third row becomes "x-3b.wav". A name that
    // clashes with an output already in the folder (any extension, or a numbered part such as
    // "x1.mp3") gets "(n)", with n counted past the existing "(2)".
    void outputNames_data()
    {
        QTest::addColumn<QStringList>("inputs");   // relative to the texts folder; "-" marks a missing file
        QTest::addColumn<QStringList>("existing"); // already in the output folder
        QTest::addColumn<QStringList>("outputs");
        QTest::addColumn<QString>("note"); // the message's words for a name changed; empty: no message
        QTest::newRow("same name in two folders")
            << QStringList{"a/第一章.txt", "b/第一章.txt"} << QStringList{}
            << QStringList{"第一章.wav", "第一章-2b.wav"} << QString();
        QTest::newRow("three of one name")
            << QStringList{"a/x.txt", "b/y.txt", "c/x.txt", "d/x.txt"} << QStringList{}
            << QStringList{"x.wav", "y.wav", "x-3b.wav", "x-4b.wav"} << QString();
        // The missing first row still takes up index 0, so "b/x.txt" becomes the first "x.wav" and
        // "c/x.txt", at index 2, becomes "x-3b".
        QTest::newRow("missing files are skipped, rows still counted")
            << QStringList{"-a/x.txt", "b/x.txt", "c/x.txt"} << QStringList{}
            << QStringList{"x.wav", "x-3b.wav"} << QString();
        QTest::newRow("an older output is not overwritten")
            << QStringList{"a/x.txt", "b/y.txt"} << QStringList{"x.mp3", "x(2).wav"}
            << QStringList{"x(3).wav", "y.wav"} << QStringLiteral("「x.mp3」已存在，改用名字「x(3)」");
        QTest::newRow("older numbered parts count too")
            << QStringList{"a/x.txt"} << QStringList{"x1.mp3"} << QStringList{"x(2).wav"}
            << QStringLiteral("「x1.mp3」已存在，改用名字「x(2)」");
    }
    void outputNames()
    {
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, existing);
        QFETCH(QStringList, outputs);
        QFETCH(QString, note);
        QTemporaryDir texts;
        QTemporaryDir out;
        QList<BatchRow> rows;
        // A leading "-" is stripped and the file is left unwritten, so the row points at a path
        // that does not exist.
        for (QString input : inputs) {
            const bool missing = input.startsWith(u'-');
            if (missing)
                input.remove(0, 1);
            const QString path = texts.filePath(input);
            if (!missing)
                writeFile(path);
            rows.append({QFileInfo(path).fileName(), path});
        }
        for (const QString &name : existing)
            writeFile(out.filePath(name));

        const BatchStart start = buildBatchJobs(rows, out.path());
        QStringList got;
        // Each job carries its row index back into rows, so its input can be checked against the
        // row it came from.
        for (const BatchJob &job : start.jobs) {
            got.append(QFileInfo(job.output).fileName());
            QCOMPARE(QFileInfo(job.output).path(), out.path());
            QCOMPARE(job.input, rows.at(job.row).path);
        }
        QCOMPARE(got, outputs);
        // The message is empty exactly when the row expects no note. contains() with an empty note
        // always passes, so the text check only matters when a note is given.
        QCOMPARE(start.message.isEmpty(), note.isEmpty());
        QVERIFY2(start.message.contains(note), qPrintable(start.message));
    }

    // The folder is checked before the rows: one missing row with no folder still gets the folder
    // message. An empty list and a list whose files are all gone share the same title.
    void refusals_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::newRow("no folder") << QString() << 1 << QStringLiteral("请单击：浏览，设定生成文件保存到哪个文件夹！")
                                   << QStringLiteral("文件保存到哪里？");
        QTest::newRow("no rows") << QStringLiteral("/tmp") << 0 << QStringLiteral("还没有可生成文件，请添加文本文件！")
                                 << QStringLiteral("请添加文件！");
        QTest::newRow("all files deleted") << QStringLiteral("/tmp") << 2
                                           << QStringLiteral("要生成文件不存在或已经被删除，请重新添加文本文件！")
                                           << QStringLiteral("请添加文件！");
    }
    void refusals()
    {
        QFETCH(QString, folder);
        QFETCH(int, rows);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QList<BatchRow> list;
        // Each path sits under a different numbered folder, so no two rows share a name clash and
        // none of them exists.
        for (int i = 0; i < rows; ++i)
            list.append({QStringLiteral("gone.txt"), QStringLiteral("/nonexistent/%1/gone.txt").arg(i)});
        const BatchStart start = buildBatchJobs(list, folder);
        QVERIFY(start.jobs.isEmpty());
        QCOMPARE(start.message, message);
        QCOMPARE(start.title, title);
    }

    // started() counts the jobs handed out. Calling next() past the end returns null and leaves
    // the count at 2.
    void queueHandsOutJobsInOrder()
    {
        BatchQueue queue({{0, QStringLiteral("/a"), QStringLiteral("/o/a.wav")}, {1, QStringLiteral("/b"), QStringLiteral("/o/b.wav")}});
        QCOMPARE(queue.started(), 0);
        QVERIFY(queue.hasNext());
        QCOMPARE(queue.next()->input, QStringLiteral("/a"));
        QCOMPARE(queue.started(), 1);
        QCOMPARE(queue.next()->input, QStringLiteral("/b"));
        QVERIFY(!queue.hasNext());
        QVERIFY(!queue.next());
        QCOMPARE(queue.started(), 2);
    }

    // Covers a UTF-8 file with its byte order mark, GBK with no mark, and UTF-16LE with the FF FE
    // mark.
    void batchTextsAreDecoded_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBF") + QStringLiteral("第一章 你好").toUtf8()
                                             << QStringLiteral("第一章 你好");
        QTest::newRow("GBK") << GbkCodec::encode(QStringLiteral("第一章。")) << QStringLiteral("第一章。");
        // The u"你好" literal is two char16_t units, taken here as 4 raw bytes. They match the
        // little-endian mark on a little-endian machine.
        QTest::newRow("UTF-16LE") << QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char *>(u"你好"), 4)
                                  << QStringLiteral("你好");
    }
    void batchTextsAreDecoded()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("t.txt")), bytes);
        QCOMPARE(readBatchText(dir.filePath(QStringLiteral("t.txt"))), text);
        // A file that does not exist reads as an empty string.
        QCOMPARE(readBatchText(dir.filePath(QStringLiteral("deleted.txt"))), QString());
    }

    // The three rows are UTF-8, missing and GBK. The two files that exist share a name, so the
    // third row's output gets the "-3b" suffix from its row index.
    void conversionRunsTheJobsOneAfterAnother()
    {
        QTemporaryDir data;
        QTemporaryDir texts;
        QTemporaryDir out;
        writeFile(texts.filePath(QStringLiteral("a/第一章.txt")), QByteArray("\xEF\xBB\xBF") + QStringLiteral("甲").toUtf8());
        writeFile(texts.filePath(QStringLiteral("b/第一章.txt")), GbkCodec::encode(QStringLiteral("乙")));
        BatchList list(data.path());
        list.add({texts.filePath(QStringLiteral("a/第一章.txt")), texts.filePath(QStringLiteral("gone.txt")),
                  texts.filePath(QStringLiteral("b/第一章.txt"))});
        BatchConversion conversion(list);
        QSignalSpy started(&conversion, &BatchConversion::jobStarted);

        // With no folder, start returns the notice, emits nothing and does not begin running.
        QCOMPARE(conversion.start(QString(), ReadingKind::Role),
                 (BatchNotice{QStringLiteral("文件保存到哪里？"), QStringLiteral("请单击：浏览，设定生成文件保存到哪个文件夹！")}));
        QVERIFY(started.isEmpty());
        QVERIFY(!conversion.running());

        QCOMPARE(conversion.start(out.path(), ReadingKind::Role), std::nullopt);
        QCOMPARE(started.size(), 1);
        // Arguments of jobStarted: 0 is the job, 1 the decoded text, 2 the caption.
        QCOMPARE(started.at(0).at(1).toString(), QStringLiteral("甲"));
        QCOMPARE(started.at(0).at(2).toString(), QStringLiteral("Vellora 5.9 - 批量生成-角色生成声音   正在生成：第一章.txt"));
        // Starting moves the list's selection to the row being converted.
        QCOMPARE(list.selected(), 0);
        QVERIFY(conversion.hasNextJob());

        // nextJob skips the deleted row 1 and goes straight to row 2, so the selection jumps from
        // 0 to 2.
        conversion.nextJob();
        QCOMPARE(started.size(), 2);
        const BatchJob second = started.at(1).at(0).value<BatchJob>();
        QCOMPARE(second.output, QDir(out.path()).filePath(QStringLiteral("第一章-3b.wav")));
        QCOMPARE(started.at(1).at(1).toString(), QStringLiteral("乙"));
        QCOMPARE(list.selected(), 2);
        QVERIFY(!conversion.hasNextJob());
        QCOMPARE(conversion.currentJob()->output, second.output);
        conversion.nextJob(); // nothing left: nothing happens
        QCOMPARE(started.size(), 2);
    }

    // The two kinds differ only in the mode words of the caption. The file name always follows
    // "正在生成：".
    void captionsNameTheFile()
    {
        QCOMPARE(batchCaption(ReadingKind::Normal, QStringLiteral("a.txt")),
                 QStringLiteral("Vellora 5.9 - 批量生成-生成声音   正在生成：a.txt"));
        QCOMPARE(batchCaption(ReadingKind::Role, QStringLiteral("a.txt")),
                 QStringLiteral("Vellora 5.9 - 批量生成-角色生成声音   正在生成：a.txt"));
    }
};

// Runs the slots under a QCoreApplication, so the signal spies work without a GUI.
QTEST_GUILESS_MAIN(TestBatchJobs)
#include "tst_batchjobs.moc"
