/*
 * Checks GB18030 conversion through two entry points: GbkCodec, which turns a QString into bytes
 * and back, and CharsetConversion::convert, which converts between named encodings. Round trips
 * cover every Unicode scalar value in slices of 0x10000. Fixed byte codes are checked for
 * characters handled by a table alongside the C library, and malformed bytes must become U+FFFD
 * without disturbing the table codes next to them. A strict conversion must fail and leave its
 * output empty, and long inputs, which the converter splits into pieces, must come back whole. The
 * helpers build inputs and render strings as hex code units, so a mismatch prints readably.
 */
#include "core/common/CharsetConversion.h"
#include "core/common/GbkCodec.h"

#include <QtTest>

using namespace vellora;

namespace {

// Every Unicode scalar value from `first` up to (not including) `end`, surrogates left out.
QString scalarValues(char32_t first, char32_t end)
{
    QList<char32_t> codePoints;
    for (char32_t c = first; c < end; ++c) {
        // U+D800..U+DFFF are surrogate code points, not characters, and cannot round trip alone,
        // so the range is skipped.
        if (c < 0xD800 || c > 0xDFFF)
            codePoints << c;
    }
    return QString::fromUcs4(codePoints.constData(), codePoints.size());
}

// Writes each UTF-16 code unit low byte first, giving the UTF-16LE bytes that convert() is fed; a
// supplementary character contributes both of its surrogates, four bytes in all.
QByteArray utf16Le(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return bytes;
}

// Inverse of utf16Le: pairs bytes into code units, low byte first; an odd trailing byte is dropped
// because the loop needs i + 1 inside the array.
QString fromUtf16Le(const QByteArray &bytes)
{
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text.append(QChar(char16_t(uchar(bytes[i]) | (uchar(bytes[i + 1]) << 8))));
    return text;
}

// Each UTF-16 code unit in lowercase hex without padding, space separated; "中a" gives "4e2d 61",
// so a failed QCOMPARE shows which unit differs.
QString hexOf(const QString &text)
{
    QStringList units;
    for (const QChar c : text)
        units << QString::number(c.unicode(), 16);
    return units.join(u' ');
}

} // namespace

class Gb18030Test : public QObject {
    Q_OBJECT
private slots:
    void everyCharacterComesBackAsItself_data();
    void everyCharacterComesBackAsItself();
    void codesOfTheFormerPrivateUseCharacters_data();
    void codesOfTheFormerPrivateUseCharacters();
    void badInputAroundTableCodes_data();
    void badInputAroundTableCodes();
    void strictConversionStillFailsOnBadInput_data();
    void strictConversionStillFailsOnBadInput();
    void longTextsAreConvertedWhole_data();
    void longTextsAreConvertedWhole();
};

void Gb18030Test::everyCharacterComesBackAsItself_data()
{
    QTest::addColumn<uint>("first");
    // Seventeen rows, one per plane from U+0000 to U+100000, so a failure is named by its plane in
    // the row tag, such as U+20000.
    const char32_t chunk = 0x10000;
    for (char32_t first = 0; first < 0x110000; first += chunk)
        QTest::addRow("U+%04X", uint(first)) << uint(first);
}

// Through UTF-8 (the data files) and UTF-16 (the editor): distinct characters get
// distinct codes, and each code reads back as its character.
void Gb18030Test::everyCharacterComesBackAsItself()
{
    QFETCH(uint, first);
    // The slice ends at first + 0x10000; for the last row that is 0x110000, one past U+10FFFF.
    const QString text = scalarValues(first, first + 0x10000);

    const QByteArray fromUtf8 = GbkCodec::encode(text);
    const QString back = GbkCodec::decode(fromUtf8);
    // On mismatch the message gives the index of the first differing UTF-16 unit, found with
    // std::mismatch over both strings.
    QVERIFY2(back == text, qPrintable(QStringLiteral("first difference at %1")
                                          .arg(std::mismatch(back.begin(), back.end(), text.begin(), text.end()).first -
                                               back.begin())));

    QByteArray fromUtf16;
    QVERIFY(CharsetConversion::convert(utf16Le(text), "UTF-16LE", "GB18030", fromUtf16));
    // The UTF-16 path through convert() must give the very bytes GbkCodec::encode gave, so both
    // entry points agree on every character.
    QCOMPARE(fromUtf16, fromUtf8);
    QByteArray utf16Back;
    QVERIFY(CharsetConversion::convert(fromUtf16, "GB18030", "UTF-16LE", utf16Back));
    QVERIFY(fromUtf16Le(utf16Back) == text);
}

void Gb18030Test::codesOfTheFormerPrivateUseCharacters_data()
{
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<QByteArray>("code");
    // GB 18030-2022: the 18 characters that moved out of private use have the two-byte
    // codes, their private-use forms the four-byte codes; the other 6 kept theirs.
    QTest::newRow("U+E78D private use") << 0xE78Du << QByteArray::fromHex("84318236");
    QTest::newRow("U+FE10 vertical comma") << 0xFE10u << QByteArray::fromHex("a6d9");
    QTest::newRow("U+E796 private use") << 0xE796u << QByteArray::fromHex("84318335");
    QTest::newRow("U+FE19 vertical ellipsis") << 0xFE19u << QByteArray::fromHex("a6f3");
    QTest::newRow("U+E81E private use") << 0xE81Eu << QByteArray::fromHex("82359037");
    QTest::newRow("U+9FB4 ideograph") << 0x9FB4u << QByteArray::fromHex("fe59");
    QTest::newRow("U+E864 private use") << 0xE864u << QByteArray::fromHex("82359134");
    QTest::newRow("U+9FBB ideograph") << 0x9FBBu << QByteArray::fromHex("fea0");
    QTest::newRow("U+E816 private use, kept") << 0xE816u << QByteArray::fromHex("fe51");
    QTest::newRow("U+20087 Extension B") << 0x20087u << QByteArray::fromHex("95329031");
    QTest::newRow("U+E855 private use, kept") << 0xE855u << QByteArray::fromHex("fe91");
    QTest::newRow("U+241FE Extension B") << 0x241FEu << QByteArray::fromHex("9635b630");
    // Ordinary characters around them, from the C library, as before.
    QTest::newRow("中") << 0x4E2Du << QByteArray::fromHex("d6d0");
    // The neighbours of the table entries: a code point just below the lowest one, one just above
    // a moved character, and the two ends of the range, U+0080 and U+10FFFF.
    QTest::newRow("U+E78C just before the table") << 0xE78Cu << QByteArray::fromHex("a6c0");
    QTest::newRow("U+FE1A") << 0xFE1Au << QByteArray::fromHex("84318336");
    QTest::newRow("U+0080") << 0x80u << QByteArray::fromHex("81308130");
    QTest::newRow("U+10FFFF") << 0x10FFFFu << QByteArray::fromHex("e3329a35");
}

// Both ways, and in the middle of other text, where the table meets the C library.
void Gb18030Test::codesOfTheFormerPrivateUseCharacters()
{
    QFETCH(uint, codePoint);
    QFETCH(QByteArray, code);
    const char32_t c = codePoint;
    // One char32_t gives one UTF-16 unit, or a surrogate pair for the Extension B rows.
    const QString alone = QString::fromUcs4(&c, 1);
    QCOMPARE(GbkCodec::encode(alone).toHex(), code.toHex());
    // Decoded text is compared through hexOf, so a wrong code unit is printed as hex instead of an
    // unprintable glyph.
    QCOMPARE(hexOf(GbkCodec::decode(code)), hexOf(alone));

    // The character appears after a two-byte ideograph and after an ASCII byte, and twice in a
    // row, so the coder must switch between table codes and library codes inside one buffer;
    // "\xD6\xD0" is the code of the 中 row.
    const QString amid = QStringLiteral("中") + alone + QStringLiteral("a") + alone + alone;
    const QByteArray amidCode = QByteArray("\xD6\xD0") + code + "a" + code + code;
    QCOMPARE(GbkCodec::encode(amid).toHex(), amidCode.toHex());
    QCOMPARE(hexOf(GbkCodec::decode(amidCode)), hexOf(amid));
}

void Gb18030Test::badInputAroundTableCodes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const QString fe10(QChar(0xFE10));
    const QString e78d(QChar(0xE78D));
    // Each expected string gives how many U+FFFD replace the bad bytes and which following bytes
    // are read again as characters of their own.
    QTest::newRow("invalid bytes on both sides") << QByteArray::fromHex("ffa6d98431823680")
                                                 << QStringLiteral("\uFFFD") + fe10 + e78d + QStringLiteral("\uFFFD");
    QTest::newRow("lead byte without its trail before a table code")
        << QByteArray::fromHex("d620a6d9") << QStringLiteral("\uFFFD ") + fe10;
    QTest::newRow("table code cut off at the end") << QByteArray::fromHex("41843182") << QStringLiteral("A\uFFFD1\uFFFD");
    QTest::newRow("four-byte lead with a bad third byte") << QByteArray::fromHex("84312036a6d9")
                                                          << QStringLiteral("\uFFFD1 6") + fe10;
}

// The replacement of bad bytes goes on as before; codes from the table around them stay.
void Gb18030Test::badInputAroundTableCodes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // Compared through hexOf so that replacement characters and code units show in the failure
    // message.
    QCOMPARE(hexOf(GbkCodec::decode(bytes)), hexOf(text));
}

void Gb18030Test::strictConversionStillFailsOnBadInput_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::newRow("GB18030 with a bad byte after a table code")
        << QByteArray::fromHex("a6d9ff") << QByteArray("GB18030") << QByteArray("UTF-8");
    QTest::newRow("GB18030 with a bad byte before a table code")
        << QByteArray::fromHex("80fe51") << QByteArray("GB18030") << QByteArray("UTF-16LE");
    QTest::newRow("UTF-8 with a bad byte after a table character")
        << QByteArray::fromHex("ee9e8dc0") << QByteArray("UTF-8") << QByteArray("GB18030");
    QTest::newRow("UTF-8 overlong form of a table character")
        << QByteArray::fromHex("f08e9e8d") << QByteArray("UTF-8") << QByteArray("GB18030");
    QTest::newRow("UTF-16 with an unpaired surrogate")
        << QByteArray::fromHex("8de700d8") << QByteArray("UTF-16LE") << QByteArray("GB18030");
}

void Gb18030Test::strictConversionStillFailsOnBadInput()
{
    QFETCH(QByteArray, in);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    // out starts non-empty, so the check after a failed convert proves it was cleared rather than
    // left alone.
    QByteArray out("left over");
    QVERIFY(!CharsetConversion::convert(in, from.constData(), to.constData(), out));
    QVERIFY(out.isEmpty());
}

void Gb18030Test::longTextsAreConvertedWhole_data()
{
    QTest::addColumn<QString>("text");
    // Long input goes to the C library piece by piece; one short character in front puts
    // the characters of two or four bytes across the pieces' edges.
    const QString supplementary = QString::fromUcs4(U"\U00020000");
    const QString privateUse(QChar(0xE78D));
    // Each input holds 100000 or more repeats, several hundred kilobytes; U+20000 is a surrogate
    // pair in UTF-16 and four bytes in UTF-8.
    QTest::newRow("surrogate pairs") << QStringLiteral("a") + supplementary.repeated(100000);
    QTest::newRow("three-byte UTF-8") << QStringLiteral("a") + QStringLiteral("中文，").repeated(100000);
    QTest::newRow("four-byte GB18030") << QStringLiteral("a") + QString(QChar(0x00E9)).repeated(100000);
    QTest::newRow("table characters among them")
        << QStringLiteral("a") + (supplementary + privateUse + QStringLiteral("中") + QString::fromUcs4(U"\U00020087"))
                                     .repeated(30000);
}

void Gb18030Test::longTextsAreConvertedWhole()
{
    QFETCH(QString, text);
    for (const char *unicode : {"UTF-8", "UTF-16LE"}) {
        // The same text goes in once as UTF-8 and once as UTF-16LE; the bytes after a round trip
        // through GB18030 must equal the input exactly, so a character broken at a piece's edge
        // shows as a difference.
        const QByteArray in = qstrcmp(unicode, "UTF-8") == 0 ? text.toUtf8() : utf16Le(text);
        QByteArray gb18030;
        // The encoding name is the failure message, so a failing pass shows which input form it
        // was.
        QVERIFY2(CharsetConversion::convert(in, unicode, "GB18030", gb18030), unicode);
        QByteArray back;
        QVERIFY2(CharsetConversion::convert(gb18030, "GB18030", unicode, back), unicode);
        QVERIFY2(back == in, unicode);
    }
}

// No application object is created; none of these tests needs an event loop.
QTEST_APPLESS_MAIN(Gb18030Test)
#include "tst_gb18030.moc"
