/*
 * Tests how text is split into sentences for reading. chunkAt cuts a window of text from a
 * position, bounded by a limit and a chunk size, and marks whether it is the last window. CutChunk
 * scans that window with a PauseSymbolTable and returns a SentenceList of boundaries, each an
 * offset plus the length of the symbol that ends there. The SentenceList turns consecutive
 * boundaries into sentence ranges, closing pauses and music segments. The helpers build tables,
 * cut a whole text as one chunk and render results as strings for comparison.
 */
#include "core/reading/segmentation/SentenceList.h"

#include <QTest>

using namespace vellora;

namespace {

// Used both as a table entry and inside test text. A line-break boundary sits before the break
// with symbol length 0, so the break at index 3 gives 3/0 and the one at index 0 gives 0/0.
const QString LineBreak = QStringLiteral("\n");

// Uses the record syntax the symbol file uses: a symbol and a pause in seconds, separated by +\+
// and closed by <//>. Here there are six symbols, all with pause 0.
PauseSymbolTable defaultTable()
{
    PauseSymbolTable table;
    table.setUserEntries(PauseSymbolTable::parse(QString::fromUtf8("+\\+。+\\+0+\\+<//>+\\+、+\\+0+\\+<//>"
                                                                   "+\\+；+\\+0+\\+<//>+\\+？+\\+0+\\+<//>"
                                                                   "+\\+！+\\+0+\\+<//>+\\+…+\\+0+\\+<//>")));
    return table;
}

// Installs exactly the given entries. With no entries the chunk size becomes 10240, as
// withoutSymbolsTheWholeTextIsOneSentence checks.
PauseSymbolTable tableOf(const QList<PauseSymbol> &entries)
{
    PauseSymbolTable table;
    table.setUserEntries(entries);
    return table;
}

// "offset/symbolLength" of every boundary, joined by blanks.
QString describe(const SentenceList &list)
{
    // The first boundary is the chunk start with length 0, so a list of n sentences renders n + 1
    // parts, for example "0/0 3/1 6/1" for two sentences.
    QStringList parts;
    for (const SentenceBoundary &b : list.boundaries())
        parts << QStringLiteral("%1/%2").arg(b.offset).arg(b.symbolLength);
    return parts.join(QLatin1Char(' '));
}

// What each sentence of the list speaks.
QStringList spoken(const SentenceList &list, const QString &text, bool includeTail)
{
    QStringList texts;
    for (int k = 0; k < list.sentenceCount(); ++k) {
        // For 你好。 with the tail off, the range starts at 0 and has length 3 but spoken length 2,
        // so only 你好 is taken.
        const SentenceRange r = list.sentence(k, includeTail);
        texts << text.mid(r.start, r.spokenLength);
    }
    return texts;
}

// Cuts from 0 with the table's own chunk size. The texts passed here are shorter than that size,
// so the chunk is the last one and reaches the text end.
SentenceList cutWhole(const PauseSymbolTable &table, const QString &text)
{
    return CutChunk(table, chunkAt(text, 0, int(text.size()), table.chunkSize()));
}

} // namespace

// Each slot pins one rule of cutting. The data-driven slots cover plain splitting and the
// chunk-end rules, and the others cover markers, line breaks, chunk limits and out-of-range
// access.
class CutChunkTest : public QObject {
    Q_OBJECT
private slots:
    void sentencesOfWholeText_data();
    void sentencesOfWholeText();
    void lineBreakAfterSymbolGivesTwoBoundariesAndBothPauses();
    void sameOffsetOrderDoesNotDependOnTableOrder();
    void musicMarkerInsideOneChunkIsOneSentence();
    void musicMarkerCutAtChunkEndGoesToNextChunk();
    void unpairedThirdTagIsDropped();
    void notLastChunkKeepsItsTailUnread();
    void chunkStartingWithLineBreakStillAdvances();
    void withoutSymbolsTheWholeTextIsOneSentence();
    void lastChunkEnd_data();
    void lastChunkEnd();
    void chunkAtClampsToLimit();
    void sentenceOutsideListIsEmpty();
};

void CutChunkTest::sentencesOfWholeText_data()
{
    QTest::addColumn<QList<PauseSymbol>>("entries"); // empty list: default table
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("includeTail");
    QTest::addColumn<QString>("boundaries");
    QTest::addColumn<QStringList>("sentences");

    const QList<PauseSymbol> defaults;
    const QList<PauseSymbol> dot{{QStringLiteral("."), QStringLiteral("0")}};

    // 。 at index 2 closes at offset 3 with length 1, and ！ at index 5 closes at 6. With the tail
    // on, the sentences are 0..3 and 3..6.
    QTest::newRow("default table, tail on")
        << defaults << QStringLiteral("你好。世界！") << true << QStringLiteral("0/0 3/1 6/1")
        << QStringList{QStringLiteral("你好。"), QStringLiteral("世界！")};
    QTest::newRow("default table, tail off")
        << defaults << QStringLiteral("你好。世界！") << false << QStringLiteral("0/0 3/1 6/1")
        << QStringList{QStringLiteral("你好"), QStringLiteral("世界")};
    // No symbol closes 世界, so the last chunk gets a zero-length boundary at the text end, 5/0.
    QTest::newRow("text without closing symbol gets its end")
        << defaults << QStringLiteral("你好。世界") << false << QStringLiteral("0/0 3/1 5/0")
        << QStringList{QStringLiteral("你好"), QStringLiteral("世界")};
    QTest::newRow("three symbols, tail on")
        << defaults << QStringLiteral("！！！") << true << QStringLiteral("0/0 1/1 2/1 3/1")
        << QStringList{QStringLiteral("！"), QStringLiteral("！"), QStringLiteral("！")};
    // With the tail off, each one-character sentence loses its ！ and speaks nothing, yet still
    // covers one position.
    QTest::newRow("three symbols, tail off: empty sentences")
        << defaults << QStringLiteral("！！！") << false << QStringLiteral("0/0 1/1 2/1 3/1")
        << QStringList{QString(), QString(), QString()};
    // A dot between two digits is taken as a decimal point and gives no boundary, so only the text
    // end 4/0 closes the one sentence.
    QTest::newRow("decimal point") << dot << QStringLiteral("3.14") << true << QStringLiteral("0/0 4/0")
                                   << QStringList{QStringLiteral("3.14")};
    QTest::newRow("dot before a blank ends the sentence")
        << dot << QStringLiteral("end. 3") << true << QStringLiteral("0/0 4/1 6/0")
        << QStringList{QStringLiteral("end."), QStringLiteral(" 3")};
    // A dot counts as a symbol when a digit is missing on either side: at the chunk's first or
    // last position, or before a letter.
    QTest::newRow("dot at the chunk's first position counts")
        << dot << QStringLiteral(".5") << true << QStringLiteral("0/0 1/1 2/0")
        << QStringList{QStringLiteral("."), QStringLiteral("5")};
    // The dot closes the text at 2/1, so no extra end boundary follows.
    QTest::newRow("dot at the chunk's last position counts")
        << dot << QStringLiteral("3.") << true << QStringLiteral("0/0 2/1")
        << QStringList{QStringLiteral("3.")};
    QTest::newRow("dot between a digit and a letter counts")
        << dot << QStringLiteral("3.a") << true << QStringLiteral("0/0 2/1 3/0")
        << QStringList{QStringLiteral("3."), QStringLiteral("a")};
    // Matching ignores case: x matches X at index 1 and x at index 3, which close at 2 and 4.
    QTest::newRow("letters match without case")
        << QList<PauseSymbol>{{QStringLiteral("x"), QStringLiteral("0")}} << QStringLiteral("aXbxc") << true
        << QStringLiteral("0/0 2/1 4/1 5/0")
        << QStringList{QStringLiteral("aX"), QStringLiteral("bx"), QStringLiteral("c")};
    // With the tail off, the two-character ?! is still spoken, unlike the one-character symbols in
    // the default-table rows above.
    QTest::newRow("two-position symbol stays in with the tail option off")
        << QList<PauseSymbol>{{QStringLiteral("?!"), QStringLiteral("0")}} << QStringLiteral("啊?!好") << false
        << QStringLiteral("0/0 3/2 4/0") << QStringList{QStringLiteral("啊?!"), QStringLiteral("好")};
    // Matches may overlap. !! is found at index 1, closing at 3, and again at index 2, closing at
    // 4, so the second sentence is the single ! between 3 and 4.
    QTest::newRow("overlapping matches are all found")
        << QList<PauseSymbol>{{QStringLiteral("!!"), QStringLiteral("0")}} << QStringLiteral("a!!!") << true
        << QStringLiteral("0/0 3/2 4/2") << QStringList{QStringLiteral("a!!"), QStringLiteral("!")};
    QTest::newRow("no symbol: one sentence") << defaults << QStringLiteral("abc") << true
                                            << QStringLiteral("0/0 3/0") << QStringList{QStringLiteral("abc")};
}

void CutChunkTest::sentencesOfWholeText()
{
    QFETCH(QList<PauseSymbol>, entries);
    QFETCH(QString, text);
    QFETCH(bool, includeTail);
    QFETCH(QString, boundaries);
    QFETCH(QStringList, sentences);

    const PauseSymbolTable table = entries.isEmpty() ? defaultTable() : tableOf(entries);
    const SentenceList list = cutWhole(table, text);
    QCOMPARE(describe(list), boundaries);
    QCOMPARE(spoken(list, text, includeTail), sentences);
    // The reading position always advances by whole sentences, whatever is spoken.
    int covered = 0;
    // length includes the closing symbol whatever includeTail says, so the lengths add up to the
    // text size. In the three-！ case with the tail off, 1 + 1 + 1 = 3 though nothing is spoken.
    for (int k = 0; k < list.sentenceCount(); ++k)
        covered += list.sentence(k, includeTail).length;
    QCOMPARE(covered, int(text.size()));
}

void CutChunkTest::lineBreakAfterSymbolGivesTwoBoundariesAndBothPauses()
{
    // 。 pauses 0.5 s and the line break 1.5 s. Both land on offset 3: 。 at index 2 closes after
    // itself, and the break at index 3 closes before itself.
    const PauseSymbolTable table =
        tableOf({{QStringLiteral("。"), QStringLiteral("0.5")}, {LineBreak, QStringLiteral("1.5")}});
    const QString text = QStringLiteral("你好。\n世界");
    const SentenceList list = cutWhole(table, text);

    QCOMPARE(describe(list), QStringLiteral("0/0 3/0 3/1 6/0"));
    QCOMPARE(spoken(list, text, true),
             (QStringList{QStringLiteral("你好。"), QString(), QStringLiteral("\n世界")}));
    // The line break stays at the start of the next sentence; the empty sentence
    // between the two boundaries brings the second pause.
    QCOMPARE(list.closingBoundary(0).pauseMs(), 1500);
    QCOMPARE(list.closingBoundary(1).pauseMs(), 500);
    QCOMPARE(list.closingBoundary(2).pauseMs(), 0);
}

void CutChunkTest::sameOffsetOrderDoesNotDependOnTableOrder()
{
    // The same two entries are given in swapped order. Equal boundaries show that ties at one
    // offset are not ordered by table position.
    const QString text = QStringLiteral("你好。\n世界");
    const SentenceList a =
        cutWhole(tableOf({{QStringLiteral("。"), QStringLiteral("1")}, {LineBreak, QStringLiteral("2")}}), text);
    const SentenceList b =
        cutWhole(tableOf({{LineBreak, QStringLiteral("2")}, {QStringLiteral("。"), QStringLiteral("1")}}), text);
    QCOMPARE(a.boundaries(), b.boundaries());
}

void CutChunkTest::musicMarkerInsideOneChunkIsOneSentence()
{
    // The opening tag starts at index 3 and the closing tag ends at index 20 of the 22 characters.
    // The dot inside the file name is not in the default table and cuts nothing.
    const QString text = QStringLiteral("你好。[*mp3]歌.mp3[*mp3]再见");
    const SentenceList list = cutWhole(defaultTable(), text);

    // The opening tag's boundary sits at its start (3/6) and the closing tag's after its end
    // (20/6). Because 。 also closes at 3, an empty sentence 1 lies between them.
    QCOMPARE(describe(list), QStringLiteral("0/0 3/1 3/6 20/6 22/0"));
    QCOMPARE(spoken(list, text, true), (QStringList{QStringLiteral("你好。"), QString(),
                                                   QStringLiteral("[*mp3]歌.mp3[*mp3]"), QStringLiteral("再见")}));
    QVERIFY(!list.isMusicSegment(0));
    QVERIFY(!list.isMusicSegment(1));
    // Only the sentence bounded by the tag pair is a music segment.
    QVERIFY(list.isMusicSegment(2));
    QVERIFY(!list.isMusicSegment(3));
}

void CutChunkTest::musicMarkerCutAtChunkEndGoesToNextChunk()
{
    const PauseSymbolTable table = defaultTable();
    const QString text = QStringLiteral("你好。[*mp3]歌.mp3[*mp3]再见");
    // The first chunk ends inside the marker: its opening tag gives no boundary.
    Chunk first = chunkAt(text, 0, int(text.size()), 12);
    QVERIFY(!first.last);
    const SentenceList head = CutChunk(table, first);
    // Twelve characters reach only index 11, inside the file name, so the chunk is not last, gets
    // no end boundary, and stops reading at 3.
    QCOMPARE(describe(head), QStringLiteral("0/0 3/1"));

    // The next chunk begins at the last boundary and holds the whole marker.
    const SentenceList tail = CutChunk(table, chunkAt(text, head.boundaries().last().offset, int(text.size()), 1024));
    // A chunk size of 1024 covers the rest of the text, so this chunk is last and also gets 22/0.
    QCOMPARE(describe(tail), QStringLiteral("3/0 3/6 20/6 22/0"));
    // Sentence indexes count from this chunk's first boundary, so the marker is sentence 1 here,
    // not 2.
    QVERIFY(tail.isMusicSegment(1));
    QCOMPARE(spoken(tail, text, true).at(1), QStringLiteral("[*mp3]歌.mp3[*mp3]"));
}

void CutChunkTest::unpairedThirdTagIsDropped()
{
    // Only the last, unpaired opening tag is removed; the pair before it stays.
    const QString text = QStringLiteral("[-mp3]a[-mp3]b[-mp3]c");
    const SentenceList list = cutWhole(defaultTable(), text);
    // Tags start at 0, 7 and 14 in the 21 characters. The first pair gives 0/6, and 13/6 where the
    // tag at 7 ends. The tag at 14 has no partner, leaving only the text end 21/0.
    QCOMPARE(describe(list), QStringLiteral("0/0 0/6 13/6 21/0"));
    QVERIFY(list.isMusicSegment(1));
}

void CutChunkTest::notLastChunkKeepsItsTailUnread()
{
    // 500 + 1 + 1500 = 2001 characters, with the one 。 at index 500, so it closes at 501.
    QString text = QString(500, QChar(u'字')) + QStringLiteral("。") + QString(1500, QChar(u'字'));
    const PauseSymbolTable table = defaultTable();
    const Chunk chunk = chunkAt(text, 0, int(text.size()), table.chunkSize());
    // The default chunk size is 1024, less than 2001, so the chunk is cut short and is not last.
    QCOMPARE(chunk.text.size(), 1024);
    QVERIFY(!chunk.last);
    // A non-last chunk that found a symbol gets no end boundary, so characters 501..1023 wait for
    // the next chunk.
    QCOMPARE(describe(CutChunk(table, chunk)), QStringLiteral("0/0 501/1"));

    // A later chunk without any symbol: the whole chunk is one sentence.
    const Chunk next = chunkAt(text, 501, int(text.size()), table.chunkSize());
    // From 501 the next 1024 characters reach 1525, still short of 2001. With no symbol in them,
    // the chunk end is added anyway so reading moves on.
    QCOMPARE(describe(CutChunk(table, next)), QStringLiteral("501/0 1525/0"));
}

void CutChunkTest::chunkStartingWithLineBreakStillAdvances()
{
    const PauseSymbolTable table = tableOf({{LineBreak, QStringLiteral("0")}});
    // The only symbol is the break at index 0. Its boundary 0/0 sits at the chunk start and alone
    // would leave reading where it began.
    const QString text = QStringLiteral("\n") + QString(2000, QChar(u'字'));
    const SentenceList list = CutChunk(table, chunkAt(text, 0, int(text.size()), table.chunkSize()));
    QVERIFY(list.boundaries().last().offset > 0);
    // Because no boundary beyond the start was found, the chunk end 1024/0 is added although the
    // chunk is not last.
    QCOMPARE(describe(list), QStringLiteral("0/0 0/0 1024/0"));
}

void CutChunkTest::withoutSymbolsTheWholeTextIsOneSentence()
{
    PauseSymbolTable table;
    table.setUserEntries({});
    QCOMPARE(table.chunkSize(), 10240);
    // 5000 characters fit in one chunk of 10240, so this chunk is the last one.
    const QString text(5000, QChar(u'字'));
    const Chunk chunk = chunkAt(text, 0, int(text.size()), table.chunkSize());
    QVERIFY(chunk.last);
    const SentenceList list = CutChunk(table, chunk);
    QCOMPARE(list.sentenceCount(), 1);
    // With no closing symbol, length and spoken length both equal the whole text, even with the
    // tail off.
    QCOMPARE(list.sentence(0, false).length, 5000);
    QCOMPARE(list.sentence(0, false).spokenLength, 5000);
}

void CutChunkTest::lastChunkEnd_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("boundaries");

    // 。 at indexes 2 and 5 closes at 3 and 6, and 再见 runs to 8.
    const QString text = QStringLiteral("你好。世界。再见");
    const int all = int(text.size());
    QTest::newRow("text end after a symbol: nothing added")
        << QStringLiteral("你好。世界。") << 0 << 6 << int(ChunkEnd::TextEnd) << QStringLiteral("0/0 3/1 6/1");
    QTest::newRow("text end without symbol: added")
        << text << 0 << all << int(ChunkEnd::TextEnd) << QStringLiteral("0/0 3/1 6/1 8/0");
    // From position 4 the first boundary is the cursor, 4/0; the 。 at index 2 lies before it and
    // is not seen.
    QTest::newRow("from the cursor") << text << 4 << all << int(ChunkEnd::TextEnd) << QStringLiteral("4/0 6/1 8/0");
    // A selection ending right after a symbol still gets a zero-length boundary at its end, 3/0,
    // unlike a role line ending the same way.
    QTest::newRow("selection ending on a symbol: added again")
        << text << 0 << 3 << int(ChunkEnd::SelectionEnd) << QStringLiteral("0/0 3/1 3/0");
    QTest::newRow("selection ending inside a sentence")
        << text << 0 << 5 << int(ChunkEnd::SelectionEnd) << QStringLiteral("0/0 3/1 5/0");
    // When the selection reaches the text end, the 6/1 that closes it is enough and no 6/0
    // follows.
    QTest::newRow("selection reaching the text end")
        << QStringLiteral("你好。世界。") << 3 << 6 << int(ChunkEnd::SelectionEnd) << QStringLiteral("3/0 6/1");
    QTest::newRow("role line ending on a symbol")
        << text << 0 << 3 << int(ChunkEnd::RoleLineEnd) << QStringLiteral("0/0 3/1");
    QTest::newRow("role line ending inside a sentence")
        << text << 0 << 5 << int(ChunkEnd::RoleLineEnd) << QStringLiteral("0/0 3/1 5/0");
}

void CutChunkTest::lastChunkEnd()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, limit);
    QFETCH(int, rule);
    QFETCH(QString, boundaries);

    // The rule travels through the data table as an int and is cast back to ChunkEnd. Every row's
    // limit is within 1024 characters of its position, so each chunk is last.
    const Chunk chunk = chunkAt(text, position, limit, 1024, ChunkEnd(rule));
    QVERIFY(chunk.last);
    QCOMPARE(describe(CutChunk(defaultTable(), chunk)), boundaries);
}

void CutChunkTest::chunkAtClampsToLimit()
{
    const QString text = QStringLiteral("abcdef");
    // The limit 4 cuts before the chunk size does, giving cd, and the chunk is last because it
    // reaches the limit.
    Chunk c = chunkAt(text, 2, 4, 1024);
    QCOMPARE(c.text, QStringLiteral("cd"));
    QCOMPARE(c.start, 2);
    QVERIFY(c.last);
    // Here the chunk size 3 stops at index 4, before the limit 6, so text remains and the chunk is
    // not last.
    c = chunkAt(text, 1, 6, 3);
    QCOMPARE(c.text, QStringLiteral("bcd"));
    QVERIFY(!c.last);
    c = chunkAt(text, 9, 99, 3); // beyond the text: an empty last chunk at its end
    QCOMPARE(c.start, 6);
    QVERIFY(c.text.isEmpty());
    QVERIFY(c.last);
    // An empty last chunk still gets a start and an end boundary at the same offset.
    QCOMPARE(describe(CutChunk(defaultTable(), c)), QStringLiteral("6/0 6/0"));
}

void CutChunkTest::sentenceOutsideListIsEmpty()
{
    const SentenceList list = cutWhole(defaultTable(), QStringLiteral("你好。"));
    QCOMPARE(list.sentenceCount(), 1);
    // Indexes below 0 or at sentenceCount() and beyond give an empty range. A default-constructed
    // list has no sentences.
    QCOMPARE(list.sentence(1, true).length, 0);
    QCOMPARE(list.sentence(-1, true).length, 0);
    QVERIFY(!list.isMusicSegment(5));
    QCOMPARE(SentenceList().sentenceCount(), 0);
}

QTEST_GUILESS_MAIN(CutChunkTest)
#include "tst_cutchunk.moc"
