/*
 * Tests the reading list text format: parse turns text into categories of raw record lines, format
 * and encode write them back, decode reads bytes, and the ReadingListRecord helpers split, build
 * and describe single records. Parse rows feed hand-built text, mostly through cat(), and compare
 * the result with expected categories. Round-trip rows check that formatted, encoded bytes parse
 * back equal and encode again to the same bytes. The remaining tests cover GB18030 bytes, progress
 * text, field checks and the percent computation.
 */
#include "core/library/ReadingListFile.h"
#include "core/library/ReadingListRecord.h"

#include <QtTest>

using namespace vellora;

namespace {

using Categories = QList<ReadingListCategory>;

// Builds a category header line in the shape format writes it, which the format test below
// confirms: the name and folder in their fields, then empty fields and the terminator, ended by
// CRLF. An empty dir gives a category without a folder.
QString cat(const QString &name, const QString &dir = QString())
{
    return QStringLiteral("++{-|_}") + name + QStringLiteral("++") + dir + QStringLiteral("++++++<//>\r\n");
}

} // namespace

// Registers the category type with the meta-type system so a QList of it can be a QTest data
// column and go through QFETCH.
Q_DECLARE_METATYPE(ReadingListCategory)

class ReadingListFileTest : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void writtenFilesReadBackByteForByte_data();
    void writtenFilesReadBackByteForByte();
    void formatPutsABlankLineAfterEveryCategoryButTheShownOne();
    void gb18030KeepsEveryCharacter();
    void progressText_data();
    void progressText();
    void fieldsThatWouldSplitTheLineAreRefused_data();
    void fieldsThatWouldSplitTheLineAreRefused();
    void percentRead_data();
    void percentRead();
};

void ReadingListFileTest::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Categories>("expected");

    // fresh has six fields with empty first, fourth and fifth fields; saved has 45% first, page 3
    // and 120 in the fifth field. Both end in the <//> terminator field.
    const QString fresh = QStringLiteral("++a.txt++/d/a.txt++++++<//>");
    const QString saved = QStringLiteral("45%++b.txt++/d/b.txt++3++120++<//>");
    // The category name that records from text without category lines are put under, and the only
    // category of empty text.
    const QString def = QStringLiteral("默认朗读列表");

    // Empty text still yields one category, with no folder and no records.
    QTest::newRow("missing or empty file") << QString() << Categories{{def, {}, {}}};
    QTest::newRow("old list without categories: one new entry")
        << fresh + QStringLiteral("\r\n") << Categories{{def, {}, {fresh}}};
    QTest::newRow("old list, two records")
        << fresh + QStringLiteral("\r\n") + saved + QStringLiteral("\r\n") << Categories{{def, {}, {fresh, saved}}};
    // The blank line between two categories is not read as a record.
    QTest::newRow("categories with records; blank line before the next category")
        << cat(QStringLiteral("甲")) + saved + QStringLiteral("\r\n\r\n") + cat(QStringLiteral("乙")) + fresh
               + QStringLiteral("\r\n")
        << Categories{{QStringLiteral("甲"), {}, {saved}}, {QStringLiteral("乙"), {}, {fresh}}};
    // Two header lines in a row give two categories, the first with no records; empty names still
    // count as categories.
    QTest::newRow("empty category names")
        << cat(QString()) + cat(QString()) + fresh + QStringLiteral("\r\n")
        << Categories{{QString(), {}, {}}, {QString(), {}, {fresh}}};
    QTest::newRow("a folder category")
        << cat(QStringLiteral("书"), QStringLiteral("/home/u/书")) + fresh + QStringLiteral("\r\n")
        << Categories{{QStringLiteral("书"), QStringLiteral("/home/u/书"), {fresh}}};
    // Once the text has category lines, a record before the first header is lost rather than given
    // a category.
    QTest::newRow("records before the first category line are dropped")
        << saved + QStringLiteral("\r\n") + cat(QStringLiteral("甲")) + fresh + QStringLiteral("\r\n")
        << Categories{{QStringLiteral("甲"), {}, {fresh}}};
    // a++b++c<//> has too few fields, and the second line has an empty file name field; both are
    // skipped without ending the category.
    QTest::newRow("short lines and records without a file name are dropped")
        << cat(QStringLiteral("甲")) + QStringLiteral("a++b++c<//>\r\n") + QStringLiteral("1%++++/d/x.txt++0++5++<//>\r\n")
               + fresh + QStringLiteral("\r\n")
        << Categories{{QStringLiteral("甲"), {}, {fresh}}};
    // The input splits into five fields; parse pads it to the six-field shape of fresh instead of
    // dropping it.
    QTest::newRow("a record with only empty progress fields keeps them")
        << cat(QStringLiteral("甲")) + QStringLiteral("++a.txt++/d/a.txt++++<//>\r\n")
        << Categories{{QStringLiteral("甲"), {}, {QStringLiteral("++a.txt++/d/a.txt++++++<//>")}}};
    QTest::newRow("no CRLF after the last record")
        << cat(QStringLiteral("甲")) + saved << Categories{{QStringLiteral("甲"), {}, {saved}}};
    // Without the <//> field and CRLF the line still parses, and the record is completed to
    // exactly the text of saved.
    QTest::newRow("missing trailing terminator")
        << cat(QStringLiteral("甲")) + QStringLiteral("45%++b.txt++/d/b.txt++3++120")
        << Categories{{QStringLiteral("甲"), {}, {saved}}};
    // Lines split on LF alone as well as on CRLF.
    QTest::newRow("CRLF only at the very end, records ended by LF")
        << cat(QStringLiteral("甲")).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) + saved
               + QStringLiteral("\n") + fresh + QStringLiteral("\r\n")
        << Categories{{QStringLiteral("甲"), {}, {saved, fresh}}};
    // Fields after the fifth are cut off and the terminator kept, so the record turns back into
    // saved.
    QTest::newRow("extra fields after the position are cut off")
        << cat(QStringLiteral("甲")) + QStringLiteral("45%++b.txt++/d/b.txt++3++120++x++y<//>\r\n")
        << Categories{{QStringLiteral("甲"), {}, {saved}}};
}

void ReadingListFileTest::parse()
{
    QFETCH(QString, text);
    QFETCH(Categories, expected);
    QCOMPARE(ReadingListFile::parse(text), expected);
}

void ReadingListFileTest::writtenFilesReadBackByteForByte_data()
{
    QTest::addColumn<Categories>("categories");
    QTest::addColumn<int>("shown");
    // Mixes a category with the default name, a folder category with two records, and an
    // empty-named category with no records.
    const Categories three = {
        {QStringLiteral("默认朗读列表"), {}, {QStringLiteral("++a.txt++/d/a.txt++++++<//>")}},
        {QStringLiteral("书"), QStringLiteral("/home/u/书"),
         {QStringLiteral("12%++第一.txt++/home/u/书/第一.txt++0++33++<//>"),
          QStringLiteral("100%++第二.txt++/home/u/书/第二.txt++7++0++<//>")}},
        {QString(), {}, {}},
    };
    // Each index 0 to 2 is used as the shown category, since format places the blank lines by it.
    for (int shown = 0; shown < 3; ++shown)
        QTest::addRow("three categories, shown %d", shown) << three << shown;
    QTest::newRow("one empty category") << Categories{{QStringLiteral("默认朗读列表"), {}, {}}} << 0;
    QTest::newRow("last category not shown, with records")
        << Categories{{QStringLiteral("甲"), {}, {}},
                      {QStringLiteral("乙"), {}, {QStringLiteral("1%++z.txt++/z.txt++0++1++<//>")}}}
        << 0;
}

void ReadingListFileTest::writtenFilesReadBackByteForByte()
{
    QFETCH(Categories, categories);
    QFETCH(int, shown);
    // Writes text and encodes it to bytes as a saved file would hold.
    const QByteArray written = ReadingListFile::encode(ReadingListFile::format(categories, shown));
    const Categories read = ReadingListFile::parse(ReadingListFile::decode(written));
    QCOMPARE(read, categories);
    // Formatting the parsed result again must give the same bytes, so nothing is lost or changed
    // in the loop.
    QCOMPARE(ReadingListFile::encode(ReadingListFile::format(read, shown)), written);
}

void ReadingListFileTest::formatPutsABlankLineAfterEveryCategoryButTheShownOne()
{
    const QString a = QStringLiteral("++a.txt++/a.txt++++++<//>");
    const QString b = QStringLiteral("++b.txt++/b.txt++++++<//>");
    const Categories categories = {{QStringLiteral("甲"), {}, {a}}, {QStringLiteral("乙"), {}, {b}}};
    // With shown 0, only the second category gets the extra CRLF; with shown 1 the blank line
    // moves to the first.
    QCOMPARE(ReadingListFile::format(categories, 0),
             cat(QStringLiteral("甲")) + a + QStringLiteral("\r\n") + cat(QStringLiteral("乙")) + b
                 + QStringLiteral("\r\n\r\n"));
    QCOMPARE(ReadingListFile::format(categories, 1),
             cat(QStringLiteral("甲")) + a + QStringLiteral("\r\n\r\n") + cat(QStringLiteral("乙")) + b
                 + QStringLiteral("\r\n"));
}

void ReadingListFileTest::gb18030KeepsEveryCharacter()
{
    // GBK characters are written as GBK bytes; characters outside it survive as well.
    const QString name = QStringLiteral("中文 😀 €.txt");
    // A new entry whose name and path mix CJK text, an emoji and the euro sign.
    const Categories categories = {{QStringLiteral("默认朗读列表"), {}, {ReadingListRecord::newEntry(name, QStringLiteral("/d/") + name)}}};
    const QByteArray bytes = ReadingListFile::encode(ReadingListFile::format(categories, 0));
    QVERIFY(bytes.contains("\xD6\xD0\xCE\xC4")); // 中文 in GBK
    // Parsing the decoded bytes gives the same categories, so the characters outside GBK come back
    // too.
    QCOMPARE(ReadingListFile::parse(ReadingListFile::decode(bytes)), categories);
}

void ReadingListFileTest::progressText_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("expected");
    // The fourth field is the page and the first the percent; a page above zero adds the page
    // part.
    QTest::newRow("paged, page 3, 45%") << QStringLiteral("45%++a++/a++3++10++<//>")
                                        << QStringLiteral("已读进度：第3页 = 45%");
    // Page 0 leaves the page part out.
    QTest::newRow("not paged") << QStringLiteral("45%++a++/a++0++10++<//>") << QStringLiteral("已读进度：45%");
    // An empty percent field is shown as 0%.
    QTest::newRow("new entry") << QStringLiteral("++a++/a++++++<//>") << QStringLiteral("已读进度：0%");
    // A page that is not a number is treated like no page.
    QTest::newRow("page not a number") << QStringLiteral("5%++a++/a++x++10++<//>") << QStringLiteral("已读进度：5%");
    // A record of five fields gets only the bare 0%, without the prefix.
    QTest::newRow("not six fields") << QStringLiteral("45%++a++/a++3++<//>") << QStringLiteral("0%");
}

void ReadingListFileTest::progressText()
{
    QFETCH(QString, record);
    QFETCH(QString, expected);
    QCOMPARE(ReadingListRecord::progressText(record), expected);
}

void ReadingListFileTest::fieldsThatWouldSplitTheLineAreRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits");
    // A field is accepted only if it cannot form a ++ separator, the <//> terminator or a line
    // break inside the record line.
    QTest::newRow("plain") << QStringLiteral("/home/u/书/a b.txt") << true;
    QTest::newRow("single plus inside") << QStringLiteral("/home/u/c+d.txt") << true;
    QTest::newRow("double plus") << QStringLiteral("/home/u/c++.txt") << false;
    QTest::newRow("terminator") << QStringLiteral("/home/u/<//>.txt") << false;
    QTest::newRow("line break") << QStringLiteral("/home/u/a\nb.txt") << false;
    QTest::newRow("carriage return") << QStringLiteral("/home/u/a\rb.txt") << false;
    // A plus at either end would run into the ++ written beside it, so the fields could no longer
    // be split back apart.
    QTest::newRow("plus at the end") << QStringLiteral("/home/u/a+") << false;
    QTest::newRow("plus at the start") << QStringLiteral("+a.txt") << false;
}

void ReadingListFileTest::fieldsThatWouldSplitTheLineAreRefused()
{
    QFETCH(QString, text);
    QFETCH(bool, fits);
    QCOMPARE(ReadingListRecord::fitsInField(text), fits);
    if (!fits)
        return;
    // What fits comes back from a written record as it went in.
    const QString record = ReadingListRecord::saved(1, text, text, 2, 3);
    QCOMPARE(ReadingListRecord::path(record), text);
    QCOMPARE(ReadingListRecord::fileName(record), text);
    // The record still splits into exactly six fields.
    QCOMPARE(ReadingListRecord::fields(record).size(), 6);
}

void ReadingListFileTest::percentRead_data()
{
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("percent");
    QTest::newRow("start") << 0 << 100 << 0;
    // 2 of 3 is 66.6%, cut to 66 rather than rounded to 67.
    QTest::newRow("cut, not rounded") << 2 << 3 << 66;
    QTest::newRow("end") << 300 << 300 << 100;
    // A zero maximum gives 0 rather than a division by zero.
    QTest::newRow("no text") << 0 << 0 << 0;
    // 2,000,000,000 / 2,100,000,000 is 0.952, giving 95; the caret times 100 is past the int
    // range, so this row fails for a computation that multiplies in int first.
    QTest::newRow("large") << 2000000000 << 2100000000 << 95;
}

void ReadingListFileTest::percentRead()
{
    QFETCH(int, caret);
    QFETCH(int, maximum);
    QFETCH(int, percent);
    QCOMPARE(ReadingListRecord::percentRead(caret, maximum), percent);
}

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(ReadingListFileTest)
#include "tst_readinglistfile.moc"
