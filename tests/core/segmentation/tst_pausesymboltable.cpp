/*
 * Tests PauseSymbolTable, which keeps symbol and pause-time pairs in sj.ini under a data folder,
 * GBK-encoded as records "+\+symbol+\+pause+\+<//>". When the file is missing, load creates it
 * from defaultFileBytes. It reads an existing file without touching it, and falls back to the
 * defaults in memory when nothing can be written. writeFile and serialize go the other way, and
 * parse turns decoded text back into entries. symbolProblem and pauseProblem decide which texts a
 * plain record can hold, and writing never drops an entry whose pause they refuse; pauseSecondsOf
 * and pauseMsOf turn a pause text into milliseconds.
 */
#include "core/reading/segmentation/PauseSymbolTable.h"
#include "fakes/FreshDataDefaults.h"
#include "core/common/GbkCodec.h"
#include "fakes/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// The default file in GBK, spelled out byte by byte: 。、；？！… are
// A1A3 A1A2 A3BB A3BF A3A1 A1AD.
QByteArray defaultGbkBytes()
{
    const QByteArray symbols[] = {"\xA1\xA3", "\xA1\xA2", "\xA3\xBB", "\xA3\xBF", "\xA3\xA1", "\xA1\xAD"};
    QByteArray bytes;
    // Records are joined by CRLF with none after the last, whereas writeFile ends every record
    // with CRLF (see writeAndLoadRoundTrip); each default record has pause 0.
    for (int i = 0; i < 6; ++i) {
        if (i > 0)
            bytes += "\r\n";
        bytes += QByteArray("+\\+") + symbols[i] + "+\\+0+\\+<//>";
    }
    return bytes;
}

} // namespace

class PauseSymbolTableTest : public QObject {
    Q_OBJECT
private slots:
    void missingFileIsCreatedWithDefaultBytes();
    void existingFileIsNotOverwritten();
    void markersComeLastAndAreNotUserEntries();
    void parse_data();
    void parse();
    void writeAndLoadRoundTrip();
    void emptyFileGivesLargeChunks();
    void pauseConversion_data();
    void pauseConversion();
    void separatorsInPauseDoNotBreakTheFile();
    void awkwardEntriesReadBackExactly_data();
    void awkwardEntriesReadBackExactly();
    void refusedIsExactlyWhatTheFormatCannotHold();
    void whatCannotBeHeldNeverLosesAnEntry();
    void unwritableDataDirGetsTheDefaultsInMemory();
};

void PauseSymbolTableTest::missingFileIsCreatedWithDefaultBytes()
{
    QTemporaryDir dir;
    // The constant itself is compared first; the file that load writes is then compared with the
    // same bytes.
    QCOMPARE(PauseSymbolTable::defaultFileBytes(), defaultGbkBytes());

    PauseSymbolTable table;
    // The temporary folder starts empty, so load finds no sj.ini to read and has to create it.
    table.load(dir.path());
    QCOMPARE(readFileBytes(dir.filePath(QStringLiteral("sj.ini"))), defaultGbkBytes());
    // With the six default entries the chunk size is 1024; the empty file in
    // emptyFileGivesLargeChunks gives 10240 instead.
    QCOMPARE(table.chunkSize(), 1024);
    QCOMPARE(table.userEntries(), defaultPauseSymbols());
}

void PauseSymbolTableTest::existingFileIsNotOverwritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sj.ini"));
    // "+\+，+\+1.5+\+<//>" in GBK (， is A3AC).
    const QByteArray bytes("+\\+\xA3\xAC+\\+1.5+\\+<//>");
    QVERIFY(writeFileBytes(path, bytes));
    PauseSymbolTable table;
    table.load(dir.path());
    // load only reads an existing file: its bytes are the same afterwards, and the pause stays the
    // text "1.5" rather than a number.
    QCOMPARE(readFileBytes(path), bytes);
    QCOMPARE(table.userEntries(), (QList<PauseSymbol>{{QStringLiteral("，"), QStringLiteral("1.5")}}));
    QCOMPARE(table.pauseOf(QStringLiteral("，")), QStringLiteral("1.5"));
}

void PauseSymbolTableTest::markersComeLastAndAreNotUserEntries()
{
    PauseSymbolTable table;
    // setUserEntries works in memory only; no file is involved in this test.
    table.setUserEntries({{QStringLiteral("。"), QStringLiteral("1")}});
    const QList<PauseSymbol> all{{QStringLiteral("。"), QStringLiteral("1")},
                                 {QStringLiteral("[*mp3]"), QStringLiteral("0")},
                                 {QStringLiteral("[-mp3]"), QStringLiteral("0")},
                                 {QStringLiteral("[+mp3]"), QStringLiteral("0")}};
    // entries() lists the user entry first and then three marker entries, each with pause "0", in
    // the order shown; userEntries() leaves the markers out.
    QCOMPARE(table.entries(), all);
    QCOMPARE(table.userEntries().size(), 1);
    QVERIFY(PauseSymbolTable::isMarkerSymbol(QStringLiteral("[+mp3]")));
    QVERIFY(!PauseSymbolTable::isMarkerSymbol(QStringLiteral("。")));
}

void PauseSymbolTableTest::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("symbols"); // symbol=pause
    QTest::newRow("records with and without line breaks")
        << QStringLiteral("+\\+。+\\+0+\\+<//>\r\n+\\+！+\\+2+\\+<//>")
        << QStringList{QStringLiteral("。=0"), QStringLiteral("！=2")};
    // 回 in the file stands for a line break in memory, and the CRLF after the last record adds no
    // entry.
    QTest::newRow("回 is the line break") << QStringLiteral("+\\+回+\\+0.5+\\+<//>\r\n")
                                          << QStringList{QStringLiteral("\n=0.5")};
    // The record with an empty pause is dropped, and parsing still finds the next record although
    // no CRLF separates the two.
    QTest::newRow("missing pause skipped")
        << QStringLiteral("+\\+。+\\++\\+<//>+\\+、+\\+1+\\+<//>") << QStringList{QStringLiteral("、=1")};
    QTest::newRow("missing symbol skipped") << QStringLiteral("+\\++\\+1+\\+<//>") << QStringList{};
    // Text that has record ends but not the +\+ separators yields no entry at all.
    QTest::newRow("too few parts skipped") << QStringLiteral("+\\+。<//>garbage<//>") << QStringList{};
    // parse does not check numbers; turning the pause into a time is left to pauseSecondsOf.
    QTest::newRow("pause that is not a number is kept as text")
        << QStringLiteral("+\\+。+\\+abc+\\+<//>") << QStringList{QStringLiteral("。=abc")};
    // A null text gives an empty list.
    QTest::newRow("empty") << QString() << QStringList{};
}

void PauseSymbolTableTest::parse()
{
    QFETCH(QString, text);
    QFETCH(QStringList, symbols);
    // Joining each entry as symbol=pause lets one QStringList comparison check order and content
    // together.
    QStringList got;
    for (const PauseSymbol &e : PauseSymbolTable::parse(text))
        got << e.symbol + QLatin1Char('=') + e.pauseTime;
    QCOMPARE(got, symbols);
}

void PauseSymbolTableTest::writeAndLoadRoundTrip()
{
    QTemporaryDir dir;
    const QList<PauseSymbol> entries{{QStringLiteral("。"), QStringLiteral("1.5")},
                                     {QStringLiteral("\n"), QStringLiteral("0")},
                                     {QStringLiteral("?"), QStringLiteral("2")}};
    PauseSymbolTable::writeFile(dir.path(), entries);
    // Each record ends with \r\n; the line break is stored as 回 (BBD8 in GBK).
    QCOMPARE(readFileBytes(PauseSymbolTable::filePath(dir.path())),
             QByteArray("+\\+\xA1\xA3+\\+1.5+\\+<//>\r\n+\\+\xBB\xD8+\\+0+\\+<//>\r\n+\\+?+\\+2+\\+<//>\r\n"));
    PauseSymbolTable table;
    table.load(dir.path());
    // load returns the written list unchanged, the "\n" symbol included, so 回 is mapped in both
    // directions.
    QCOMPARE(table.userEntries(), entries);
    QCOMPARE(table.pauseOf(QStringLiteral("\n")), QStringLiteral("0"));
}

void PauseSymbolTableTest::emptyFileGivesLargeChunks()
{
    QTemporaryDir dir;
    // An empty list still produces a file, holding zero bytes.
    PauseSymbolTable::writeFile(dir.path(), {});
    QCOMPARE(readFileBytes(PauseSymbolTable::filePath(dir.path())), QByteArray());
    PauseSymbolTable table;
    // An existing empty file is read as it is and not replaced by the defaults, so the table has
    // no user entries.
    table.load(dir.path());
    QCOMPARE(table.chunkSize(), 10240);
    QVERIFY(table.userEntries().isEmpty());
    QCOMPARE(table.entries().size(), 3); // only the markers
}

void PauseSymbolTableTest::pauseConversion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ms");
    // Each row runs the text through pauseSecondsOf and then pauseMsOf: "1.5" seconds is 1.5 ×
    // 1000 = 1500 ms.
    QTest::newRow("1.5 s") << QStringLiteral("1.5") << 1500;
    QTest::newRow("0") << QStringLiteral("0") << 0;
    QTest::newRow("blanks around") << QStringLiteral(" 2 ") << 2000;
    // The millisecond count is rounded to the nearest whole number, so 0.57 s gives 570 even if
    // the product lands just under it in binary floating point.
    QTest::newRow("0.57 rounds, not truncates") << QStringLiteral("0.57") << 570;
    QTest::newRow("not a number") << QStringLiteral("abc") << 0;
    // Only the leading number is read; the unit after it is ignored.
    QTest::newRow("leading number with a unit") << QStringLiteral("1.5秒") << 1500;
    QTest::newRow("empty") << QString() << 0;
    // Negative, nan, empty and non-numeric texts all give 0 ms.
    QTest::newRow("negative waits nothing") << QStringLiteral("-1") << 0;
    QTest::newRow("nan") << QStringLiteral("nan") << 0;
    // 1e12 s is 1e15 ms, beyond the range of int, so the result is held at INT_MAX.
    QTest::newRow("huge is capped") << QStringLiteral("1e12") << INT_MAX;
}

void PauseSymbolTableTest::pauseConversion()
{
    QFETCH(QString, text);
    QFETCH(int, ms);
    // Only the composed result is fixed here, not the double that pauseSecondsOf hands on.
    QCOMPARE(pauseMsOf(pauseSecondsOf(text)), ms);
}

void PauseSymbolTableTest::separatorsInPauseDoNotBreakTheFile()
{
    QTemporaryDir dir;
    // The first pause contains both a record end and a separator; writing drops them from the
    // text, so it reads back as "12" and the following ！ record is still found intact.
    PauseSymbolTable::writeFile(dir.path(), {{QStringLiteral("。"), QStringLiteral("1<//>+\\+2")},
                                             {QStringLiteral("！"), QStringLiteral("3")}});
    PauseSymbolTable table;
    table.load(dir.path());
    QCOMPARE(table.userEntries(), (QList<PauseSymbol>{{QStringLiteral("。"), QStringLiteral("12")},
                                                      {QStringLiteral("！"), QStringLiteral("3")}}));
}

void PauseSymbolTableTest::awkwardEntriesReadBackExactly_data()
{
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("pause");
    // Every row holds characters of the format's own separators, yet both checks accept it, so it
    // has to read back exactly.
    QTest::newRow("plus") << QStringLiteral("+") << QStringLiteral("1");
    QTest::newRow("backslash") << QStringLiteral("\\") << QStringLiteral("2");
    QTest::newRow("record-end characters") << QStringLiteral("<") << QStringLiteral("//>");
    QTest::newRow("slash and angle") << QStringLiteral("/") << QStringLiteral("<//");
    // The pause begins with the tail of the separator +\+, and in the file it sits right after the
    // record's own separator.
    QTest::newRow("pause starting with the separator's tail") << QStringLiteral(">") << QStringLiteral("\\+1");
    QTest::newRow("pause ending in plus") << QStringLiteral("。") << QStringLiteral("1+");
    QTest::newRow("pause ending in backslash") << QStringLiteral("、") << QStringLiteral("1\\");
    // A separator with a blank inside is no separator and stays part of the pause.
    QTest::newRow("separator broken by a blank") << QStringLiteral("；") << QStringLiteral("+\\ +");
    QTest::newRow("plus-backslash inside") << QStringLiteral("？") << QStringLiteral("1+\\2");
    QTest::newRow("blanks kept") << QStringLiteral("！") << QStringLiteral(" 2 ");
    QTest::newRow("line break as a symbol") << QStringLiteral("\n") << QStringLiteral("0.5");
    // A character outside the basic plane takes two UTF-16 units in QString; the pause also
    // carries a unit after its number.
    QTest::newRow("outside the basic plane") << QString::fromUcs4(U"\U00020000") << QStringLiteral("1.5秒");
    // A symbol need not be a single character.
    QTest::newRow("several characters from a hand-written file") << QStringLiteral("。”") << QStringLiteral("3");
}

void PauseSymbolTableTest::awkwardEntriesReadBackExactly()
{
    QFETCH(QString, symbol);
    QFETCH(QString, pause);
    // Both checks must accept the pair first, so these rows test only texts that the format claims
    // it can hold.
    QCOMPARE(PauseSymbolTable::symbolProblem(symbol), QString());
    QCOMPARE(PauseSymbolTable::pauseProblem(pause), QString());
    // Alone and between neighbours, whose separators it must not run into.
    const QList<PauseSymbol> alone{{symbol, pause}};
    const QList<PauseSymbol> between{{QStringLiteral("+"), QStringLiteral("\\")}, {symbol, pause}, {QStringLiteral("\\"), QStringLiteral("+")}};
    // Each list gets its own temporary folder, so the second write never meets the first file.
    for (const QList<PauseSymbol> &entries : {alone, between}) {
        QTemporaryDir dir;
        QVERIFY(PauseSymbolTable::writeFile(dir.path(), entries));
        PauseSymbolTable table;
        // load returns an empty text on success; a non-empty text reports a problem.
        QCOMPARE(table.load(dir.path()), QString());
        QCOMPARE(table.userEntries(), entries);
    }
}

// Every text of up to four characters made of the format's own characters: what the
// checks accept reads back exactly, and what they refuse a plain record could not hold.
void PauseSymbolTableTest::refusedIsExactlyWhatTheFormatCannotHold()
{
    // Six characters: those the record syntax uses, plus one digit.
    const QString alphabet = QStringLiteral("+\\</>1");
    QStringList texts{QString()};
    // from and to bound the strings added in the previous round, so each round extends just those
    // by one character; lengths 0 to 4 give 1 + 6 + 36 + 216 + 1296 = 1555 texts.
    for (qsizetype from = 0, length = 1; length <= 4; ++length) {
        const qsizetype to = texts.size();
        for (qsizetype i = from; i < to; ++i) {
            for (const QChar c : alphabet)
                texts << texts.at(i) + c;
        }
        from = to;
    }
    QCOMPARE(texts.size(), 1 + 6 + 36 + 216 + 1296);
    int accepted = 0;
    for (const QString &text : std::as_const(texts)) {
        // The record is built by hand with no escaping, so "held" means the text survives as it
        // stands.
        const QString record = QStringLiteral("+\\+%1+\\+%2+\\+<//>\r\n");
        const bool asSymbol = PauseSymbolTable::symbolProblem(text).isEmpty();
        const bool asPause = PauseSymbolTable::pauseProblem(text).isEmpty();
        // Over this alphabet the two checks agree on every text.
        QCOMPARE(asSymbol, asPause);
        const QList<PauseSymbol> symbolRead = PauseSymbolTable::parse(record.arg(text, QStringLiteral("1")));
        const QList<PauseSymbol> pauseRead = PauseSymbolTable::parse(record.arg(QStringLiteral("1"), text));
        // A text is held when parsing gives back exactly one entry equal to what went in. The
        // empty text cannot be held: parse skips a record with an empty symbol, so symbolProblem
        // has to refuse it.
        const bool symbolHeld = symbolRead == QList<PauseSymbol>{{text, QStringLiteral("1")}};
        const bool pauseHeld = pauseRead == QList<PauseSymbol>{{QStringLiteral("1"), text}};
        QVERIFY2(symbolHeld == asSymbol, qPrintable(text));
        QVERIFY2(pauseHeld == asPause, qPrintable(text));
        // Accepted texts must also survive serialize, GBK decoding and parse with the same text in
        // both slots of one record.
        if (asPause) {
            ++accepted;
            QCOMPARE(PauseSymbolTable::parse(GbkCodec::decode(PauseSymbolTable::serialize({{text, text}}))),
                     (QList<PauseSymbol>{{text, text}}));
        }
    }
    // More than 1000 of the 1555 texts are accepted, so the equalities above cannot pass by the
    // checks refusing nearly everything.
    QVERIFY(accepted > 1000); // the checks are no blanket refusal
}

void PauseSymbolTableTest::whatCannotBeHeldNeverLosesAnEntry()
{
    QTemporaryDir dir;
    const QList<PauseSymbol> entries{{QStringLiteral("。"), QStringLiteral("+\\")},
                                     {QStringLiteral("、"), QStringLiteral("\r")},
                                     {QStringLiteral("；"), QString()},
                                     {QStringLiteral("？"), QStringLiteral("1\r\n")},
                                     {QStringLiteral("！"), QStringLiteral("+\\<//>+")}};
    // All five pauses are refused by pauseProblem, yet writeFile still returns true.
    for (const PauseSymbol &entry : entries)
        QVERIFY2(!PauseSymbolTable::pauseProblem(entry.pauseTime).isEmpty(), qPrintable(entry.pauseTime));
    QVERIFY(PauseSymbolTable::writeFile(dir.path(), entries));
    PauseSymbolTable table;
    table.load(dir.path());
    // Every symbol survives in order, and each pause becomes what the format could keep: "+\"
    // reads back as "+", "1\r\n" as "1", and the other three as "0".
    QCOMPARE(table.userEntries(), (QList<PauseSymbol>{{QStringLiteral("。"), QStringLiteral("+")},
                                                      {QStringLiteral("、"), QStringLiteral("0")},
                                                      {QStringLiteral("；"), QStringLiteral("0")},
                                                      {QStringLiteral("？"), QStringLiteral("1")},
                                                      {QStringLiteral("！"), QStringLiteral("0")}}));
}

void PauseSymbolTableTest::unwritableDataDirGetsTheDefaultsInMemory()
{
    QTemporaryDir tmp;
    // Beneath a plain file no folder or file can be made, whoever runs the test.
    QVERIFY(writeFileBytes(tmp.filePath(QStringLiteral("plain")), "x"));
    const QString dataDir = tmp.filePath(QStringLiteral("plain/data"));
    PauseSymbolTable table;
    // load returns a non-empty message when the defaults could not be saved; its wording is not
    // checked.
    const QString notSaved = table.load(dataDir);
    QVERIFY(!notSaved.isEmpty());
    QCOMPARE(table.userEntries(), defaultPauseSymbols());
    QCOMPARE(table.chunkSize(), 1024);
    // No sj.ini appears, yet the entries and chunk size match those of a first start.
    QVERIFY(!QFileInfo::exists(PauseSymbolTable::filePath(dataDir)));
    QCOMPARE(PauseSymbolTable::defaultEntries(), defaultPauseSymbols());
}

// QTEST_GUILESS_MAIN runs the tests under QCoreApplication; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(PauseSymbolTableTest)
#include "tst_pausesymboltable.moc"
