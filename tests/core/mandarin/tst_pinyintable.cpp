/*
 * Tests PinyinTable in three forms: built from two texts, read back from a compiled block, and
 * loaded as the built-in table. The word text has one entry per line, a word followed by one
 * syllable per character. longestWordAt returns the longest entry starting at a position, together
 * with its reading. The character text gives one character and its reading per line, and it feeds
 * characterTone and, beyond the basic plane, characterReading. A block from compilePinyinTable
 * loads through fromCompiled, and each damaged copy tried here loads as an empty table whose
 * lookups find nothing.
 */
#include "core/reading/mandarin/PinyinTable.h"
#include "core/reading/mandarin/PinyinTableCompiler.h"
#include "core/reading/mandarin/PinyinTableFormat.h"

#include <QTest>

#include <cstring>

using namespace vellora;

namespace {

const QString Words = QStringLiteral("银行 yin2 hang2\n"
                                     "银行家 yin2 hang2 jia1\n"
                                     "行人 xing2 ren2\n"
                                     "银行 yin2 xing2\n"         // a second reading: the first one wins
                                     "  不得了   bu4 de2 liao3  \n" // blanks around and between
                                     "坏词 huai4\n"              // syllables do not fit the characters
                                     "\U00020000字 he1 zi4\n"    // beyond the basic plane: left out
                                     "\n"
                                     "单\n");
// Basic-plane entries are used for their tone alone. characterReading gives a reading just for
// characters beyond that plane, as 0x20001 gives kao3.
const QString Characters = QStringLiteral("行 xing2\n了 le5\n\U00020001 kao3\n\U00020002 qi1\n");

QString joined(const PinyinTable::Match &match)
{
    // Match::reading is converted to QString so that it compares as text; a match of length 0
    // gives an empty string.
    return QString(match.reading);
}

} // namespace

class TestPinyinTable : public QObject {
    Q_OBJECT
private slots:
    void wordLookups_data();
    void wordLookups();
    void characterReadings();
    void damagedBlocksGiveAnEmptyTable_data();
    void damagedBlocksGiveAnEmptyTable();
    void builtInTableIsUsable();
};

void TestPinyinTable::wordLookups_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("reading");

    QTest::newRow("word, its first reading") << u"去银行"_qs << 1 << 2 << u"yin2 hang2"_qs;
    QTest::newRow("longest wins") << u"银行家们"_qs << 0 << 3 << u"yin2 hang2 jia1"_qs;
    QTest::newRow("cut by the text end") << u"银行"_qs << 0 << 2 << u"yin2 hang2"_qs;
    QTest::newRow("blanks trimmed") << u"不得了"_qs << 0 << 3 << u"bu4 de2 liao3"_qs;
    // 行 has a character entry, but no word starts with 行走, so the length is 0.
    QTest::newRow("no word") << u"行走"_qs << 0 << 0 << QString();
    // 坏词 has two characters and one syllable, so its line was not taken in.
    QTest::newRow("syllable count must fit") << u"坏词"_qs << 0 << 0 << QString();
    QTest::newRow("beyond the end") << u"银行"_qs << 2 << 0 << QString();
    QTest::newRow("single character is no word") << u"单"_qs << 0 << 0 << QString();
}

void TestPinyinTable::wordLookups()
{
    QFETCH(QString, text);
    QFETCH(int, at);
    QFETCH(int, length);
    QFETCH(QString, reading);
    const PinyinTable table(Words, Characters);
    const PinyinTable::Match match = table.longestWordAt(text, at);
    QCOMPARE(match.length, length);
    QCOMPARE(joined(match), reading);
}

void TestPinyinTable::characterReadings()
{
    const PinyinTable table(Words, Characters);
    QCOMPARE(table.characterTone(U'行'), 2);
    QCOMPARE(table.characterTone(U'了'), 5);
    QCOMPARE(table.characterTone(U'银'), 0);
    QCOMPARE(QString(table.characterReading(0x20001)), u"kao3"_qs);
    QCOMPARE(table.characterTone(0x20002), 1);
    QVERIFY(table.characterReading(0x20003).isEmpty());
    QVERIFY(table.characterReading(U'行').isEmpty()); // the voice reads basic-plane characters itself
}

void TestPinyinTable::damagedBlocksGiveAnEmptyTable_data()
{
    QTest::addColumn<QByteArray>("block");
    // The damaged rows are copies of this block. It has to load on its own first, or their empty
    // tables would prove nothing.
    const QByteArray good = compilePinyinTable(Words, Characters);
    QVERIFY(!PinyinTable::fromCompiled(good).isEmpty());

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("truncated") << good.left(good.size() - 1);
    QTest::newRow("header only") << good.left(sizeof(pinyinformat::Header));
    QByteArray badMagic = good;
    badMagic[0] = 'X';
    QTest::newRow("wrong magic") << badMagic;
    QByteArray buckets = good;
    pinyinformat::Header head;
    // The header is copied out, one field is changed and the header is copied back, so the rest of
    // the block stays as compiled.
    std::memcpy(&head, good.constData(), sizeof head);
    // The bucket array now starts 8 bytes before the block's end.
    head.bucketsOffset = quint32(good.size()) - 8;
    std::memcpy(buckets.data(), &head, sizeof head);
    QTest::newRow("buckets past the end") << buckets;
    // The header is read again from good, so this copy carries the bucket count change alone, not
    // the moved offset as well.
    std::memcpy(&head, good.constData(), sizeof head);
    head.bucketCount = 1000;
    QByteArray oddCount = good;
    std::memcpy(oddCount.data(), &head, sizeof head);
    QTest::newRow("bucket count not a power of two") << oddCount;
}

void TestPinyinTable::damagedBlocksGiveAnEmptyTable()
{
    QFETCH(QByteArray, block);
    const PinyinTable table = PinyinTable::fromCompiled(block);
    QVERIFY(table.isEmpty());
    // An empty table answers each of these lookups with nothing: length 0, tone 0 and an empty
    // reading.
    QCOMPARE(table.longestWordAt(u"银行", 0).length, 0);
    QCOMPARE(table.characterTone(U'行'), 0);
    QVERIFY(table.characterReading(0x20001).isEmpty());
}

void TestPinyinTable::builtInTableIsUsable()
{
    const PinyinTable table = PinyinTable::builtIn();
    QVERIFY(!table.isEmpty());
    QCOMPARE(joined(table.longestWordAt(u"去银行取钱", 1)), u"yin2 hang2"_qs);
    QCOMPARE(joined(table.longestWordAt(u"音乐", 0)), u"yin1 yue4"_qs);
    QCOMPARE(table.characterTone(U'好'), 3);
    QVERIFY(!table.characterReading(0x20000).isEmpty());
}

QTEST_APPLESS_MAIN(TestPinyinTable)
#include "tst_pinyintable.moc"
