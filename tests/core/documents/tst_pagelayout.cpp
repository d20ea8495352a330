/*
 * Checks the byte-level helpers used for paged documents. PageLayout::split cuts a byte text into
 * pages near a threshold at line breaks or character boundaries. buttonNumbers picks the page
 * numbers for five buttons, and splice swaps one page's byte range inside the whole text.
 * RoleHeader::splitOff takes the header off a file's bytes in place.
 */
#include "core/documents/PageLayout.h"
#include "core/documents/RoleHeader.h"

#include <QtTest>

using namespace vellora;

using Bounds = QList<qsizetype>;

class PageLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void largeTextGivesThreePages();
    void splitsAtLineBreaks_data();
    void splitsAtLineBreaks();
    void buttonNumbers_data();
    void buttonNumbers();
    void spliceChangesOnlyThePage();
    void roleHeader_data();
    void roleHeader();
};

void PageLayoutTest::largeTextGivesThreePages()
{
    // 2,500,000 bytes, a line break every 100 bytes.
    QByteArray line(98, 'x');
    // 98 bytes of 'x' plus CRLF make a 100-byte line, and 25,000 lines make 2,500,000 bytes.
    line.append("\r\n");
    const QByteArray text = line.repeated(25000);
    QCOMPARE(text.size(), 2500000);

    const Bounds bounds = PageLayout::split(text);
    // Each inner bound is the '\r' at offset 98 of its line, so the CRLF opens the next page.
    QCOMPARE(bounds, (Bounds{0, 1024098, 2048098, 2500000}));
    QByteArray joined;
    for (qsizetype k = 1; k < bounds.size(); ++k) {
        const QByteArray page = text.sliced(bounds[k - 1], bounds[k] - bounds[k - 1]);
        if (k > 1)
            QVERIFY(page.startsWith("\r\n"));
        if (k < bounds.size() - 1)
            QVERIFY(page.size() >= PageThreshold);
        joined += page;
    }
    // Rejoining the pages must give the text back, so no byte is lost or doubled at a cut.
    QCOMPARE(joined, text);
}

void PageLayoutTest::splitsAtLineBreaks_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qsizetype>("threshold");
    QTest::addColumn<Bounds>("bounds");

    // In every row the last bound is the text's size.
    QTest::newRow("short text is one page") << QByteArray("ab\r\ncd") << qsizetype(10) << Bounds{0, 6};
    QTest::newRow("exactly the threshold") << QByteArray("abcd") << qsizetype(4) << Bounds{0, 4};
    QTest::newRow("break at the offset") << QByteArray("abcd\r\nef") << qsizetype(4) << Bounds{0, 4, 8};
    QTest::newRow("break after the offset") << QByteArray("abcdxy\r\nef") << qsizetype(4) << Bounds{0, 6, 10};
    // From offset 4 the text ends within one further threshold and holds no break, so it stays one
    // page.
    QTest::newRow("no break after the offset is one page") << QByteArray("ab\r\ncdef") << qsizetype(4)
                                                           << Bounds{0, 8};
    // A "\r\n" whose "\r" lies before the offset is not cut apart.
    QTest::newRow("CRLF straddling the offset") << QByteArray("abc\r\nde\r\nf") << qsizetype(4)
                                                << Bounds{0, 7, 10};
    // Offsets count from each page's start: page two starts at 4, its offset 8 is 'h', and the
    // '\n' at 9 ends it.
    QTest::newRow("Unix line breaks") << QByteArray("abcd\nefgh\nij") << qsizetype(4) << Bounds{0, 4, 9, 12};
    QTest::newRow("lone CR") << QByteArray("abcde\rfg") << qsizetype(4) << Bounds{0, 5, 8};
    // No break at all within a further threshold: cut at a character boundary.
    QTest::newRow("long line, ASCII") << QByteArray(10, 'x') << qsizetype(3) << Bounds{0, 3, 6, 10};
    QTest::newRow("long line, two-byte characters")
        << QByteArray("\xD6\xD0").repeated(6) << qsizetype(3) << Bounds{0, 4, 8, 12};
    // The break just before the offset is followed by a long line: the cut keeps its
    // "\r\n" together.
    QTest::newRow("long line after a CRLF at the offset")
        << QByteArray("abc\r\n") + QByteArray(10, 'x') << qsizetype(4) << Bounds{0, 3, 7, 15};
    QTest::newRow("long line, four-byte characters")
        << QByteArray("\x95\x32\x82\x36").repeated(4) << qsizetype(5) << Bounds{0, 8, 16};
}

void PageLayoutTest::splitsAtLineBreaks()
{
    QFETCH(QByteArray, text);
    QFETCH(qsizetype, threshold);
    QFETCH(Bounds, bounds);
    QCOMPARE(PageLayout::split(text, threshold), bounds);
}

void PageLayoutTest::buttonNumbers_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<int>("currentSlot");
    // The window starts three before the current page, raised to 1 at the start, and never shifts
    // back at the end: page 12 gives 9 to 12 and a 0.
    QTest::newRow("12 pages, page 7") << 7 << 12 << QList<int>{4, 5, 6, 7, 8} << 3;
    QTest::newRow("12 pages, page 2") << 2 << 12 << QList<int>{1, 2, 3, 4, 5} << 1;
    QTest::newRow("12 pages, page 4") << 4 << 12 << QList<int>{1, 2, 3, 4, 5} << 3;
    QTest::newRow("12 pages, page 5") << 5 << 12 << QList<int>{2, 3, 4, 5, 6} << 3;
    QTest::newRow("12 pages, page 12") << 12 << 12 << QList<int>{9, 10, 11, 12, 0} << 3;
    // With fewer pages than slots, the spare slots hold 0.
    QTest::newRow("3 pages") << 1 << 3 << QList<int>{1, 2, 3, 0, 0} << 0;
    QTest::newRow("1 page") << 1 << 1 << QList<int>{1, 0, 0, 0, 0} << 0;
}

void PageLayoutTest::buttonNumbers()
{
    QFETCH(int, current);
    QFETCH(int, pages);
    QFETCH(QList<int>, numbers);
    QFETCH(int, currentSlot);
    const PageButtonNumbers buttons = PageLayout::buttonNumbers(current, pages);
    QCOMPARE(QList<int>(buttons.numbers.begin(), buttons.numbers.end()), numbers);
    QCOMPARE(buttons.currentSlot, currentSlot);
}

void PageLayoutTest::spliceChangesOnlyThePage()
{
    QByteArray whole("page one\r\npage two\r\npage three");
    // Offset 8 and length 10 cover "\r\npage two". The replacement starts with the "\r\n" every
    // later page begins with, and the bytes around it stay as they were.
    PageLayout::splice(whole, 8, 10, "\r\nPAGE 2, longer");
    QCOMPARE(whole, QByteArray("page one\r\nPAGE 2, longer\r\npage three"));
}

void PageLayoutTest::roleHeader_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("text");
    // The header is what precedes the first separator, and file keeps what follows it, without the
    // separator in either.
    QTest::newRow("header and text") << QByteArray("H<#~-~(^_^)~-~#>T") << QByteArray("H") << QByteArray("T");
    QTest::newRow("two separators") << QByteArray("H<#~-~(^_^)~-~#>T<#~-~(^_^)~-~#>X") << QByteArray("H")
                                    << QByteArray("T");
    QTest::newRow("no separator") << QByteArray("just text") << QByteArray() << QByteArray("just text");
    QTest::newRow("role lines") << QByteArray("r1\r\nr2\r\n<#~-~(^_^)~-~#>body") << QByteArray("r1\r\nr2\r\n")
                                << QByteArray("body");
}

void PageLayoutTest::roleHeader()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, text);
    QCOMPARE(RoleHeader::splitOff(file), header);
    QCOMPARE(file, text);
}

QTEST_APPLESS_MAIN(PageLayoutTest)
#include "tst_pagelayout.moc"
