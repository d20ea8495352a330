#include "core/common/CharsetConversion.h"
#include "core/documents/TextFileDecoder.h"

#include <QtTest>

using namespace vellora;

Q_DECLARE_METATYPE(vellora::TextEncoding)

namespace {

// UTF-16 as the target: the C library passes UTF-8 to UTF-8 through unchecked.
bool isValid(const QByteArray &bytes, const char *encoding)
{
    QByteArray unused;
    return CharsetConversion::convert(bytes, encoding, "UTF-16LE", unused);
}

QByteArray gb18030(const QString &text)
{
    QByteArray bytes;
    const QByteArray utf8 = text.toUtf8();
    return CharsetConversion::convert(utf8, "UTF-8", "GB18030", bytes) ? bytes : QByteArray();
}

} // namespace

// Bytes that are valid UTF-8 and valid GB18030 at once: which reading a file opens as.
class EncodingDetectionTest : public QObject {
    Q_OBJECT
private slots:
    void everyTwoByteCharacterSavedAsGb18030ReopensAsItself_data();
    void everyTwoByteCharacterSavedAsGb18030ReopensAsItself();
    void shortGb18030TextsThatAreAlsoUtf8_data();
    void shortGb18030TextsThatAreAlsoUtf8();
    void utf8FilesStayUtf8_data();
    void utf8FilesStayUtf8();
};

void EncodingDetectionTest::everyTwoByteCharacterSavedAsGb18030ReopensAsItself_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("alone") << QByteArray() << QByteArray();
    QTest::newRow("one line") << QByteArray() << QByteArray("\r\n");
    QTest::newRow("after blank lines") << QByteArray("\r\n\r\n") << QByteArray("\r\n");
}

// Every GBK character (the common Chinese characters among them) as a file of its own,
// as the program saves it: those whose bytes are C2…DF 80…BF are UTF-8 as well.
void EncodingDetectionTest::everyTwoByteCharacterSavedAsGb18030ReopensAsItself()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    int alsoUtf8 = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const QByteArray code = QByteArray(1, char(lead)) + char(trail);
            // A1 6D at the start of a file is taken for Big5 (a user-defined character
            // in GBK, never typed in practice).
            if (trail == 0x7F || (lead == 0xA1 && trail == 0x6D && before.isEmpty()) || !isValid(code, "GB18030"))
                continue;
            const QByteArray file = before + code + after;
            alsoUtf8 += isValid(file, "UTF-8");
            const DecodedTextFile decoded = DecodeTextFileAndEncoding(file);
            QVERIFY2(decoded.text == file && decoded.encoding == TextEncoding::Gb18030, file.toHex().constData());
        }
    }
    // The case that matters is there: 小 (D0 A1), 聠 (C2 86), 呔 (DF BE) and many more.
    QVERIFY(alsoUtf8 > 1000);
}

void EncodingDetectionTest::shortGb18030TextsThatAreAlsoUtf8_data()
{
    QTest::addColumn<QString>("text");
    // Each line: what was saved, and what its bytes say as UTF-8.
    QTest::newRow("小说: Cyrillic and a modifier letter") << QStringLiteral("小说");
    QTest::newRow("A小: Latin and one Cyrillic letter") << QStringLiteral("A小");
    QTest::newRow("小 Hello") << QStringLiteral("小 Hello\r\n");
    QTest::newRow("聠: a C1 control") << QStringLiteral("聠 abc");
    QTest::newRow("呔: NKo") << QStringLiteral("呔呔");
    QTest::newRow("稹啊: one rare ideograph of plane 2") << QStringLiteral("稹啊");
}

void EncodingDetectionTest::shortGb18030TextsThatAreAlsoUtf8()
{
    QFETCH(QString, text);
    const QByteArray file = gb18030(text);
    QVERIFY2(isValid(file, "UTF-8"), "not a case in question: the bytes are not UTF-8");
    const DecodedTextFile decoded = DecodeTextFileAndEncoding(file);
    QCOMPARE(decoded.text.toHex(), file.toHex());
    QCOMPARE(textEncodingName(decoded.encoding), QStringLiteral("GB18030"));
}

void EncodingDetectionTest::utf8FilesStayUtf8_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("Chinese") << QStringLiteral("中文\n");
    QTest::newRow("one Chinese character and a letter") << QStringLiteral("中a");
    QTest::newRow("Chinese and English") << QStringLiteral("中文和English混合");
    QTest::newRow("English with an accent") << QStringLiteral("naïve café");
    QTest::newRow("French") << QStringLiteral("Il est à Paris, près de la gare.");
    QTest::newRow("degrees") << QStringLiteral("25°C");
    QTest::newRow("copyright") << QStringLiteral("© 2024 Vellora");
    QTest::newRow("half a cup") << QStringLiteral("½ cup");
    QTest::newRow("Spanish") << QStringLiteral("¿Qué tal?");
    QTest::newRow("German") << QStringLiteral("Größe 5 cm");
    QTest::newRow("pinyin") << QStringLiteral("nǐ hǎo");
    QTest::newRow("combining accent") << QStringLiteral("e\u0301");
    QTest::newRow("Russian") << QStringLiteral("Привет мир");
    QTest::newRow("Russian with a one-letter word") << QStringLiteral("книга в столе");
    QTest::newRow("Greek") << QStringLiteral("Καλημέρα κόσμε");
    QTest::newRow("Hebrew") << QStringLiteral("שלום עולם");
    QTest::newRow("Arabic") << QStringLiteral("مرحبا بالعالم");
    QTest::newRow("Japanese") << QStringLiteral("日本語のテキスト");
    QTest::newRow("emoji") << QString::fromUcs4(U"\U0001F600");
}

// Each of these is valid GB18030 too (checked), so each needs the rule to stay UTF-8;
// with the mark it is UTF-8 whatever it holds.
void EncodingDetectionTest::utf8FilesStayUtf8()
{
    QFETCH(QString, text);
    const QByteArray utf8 = text.toUtf8();
    QVERIFY2(isValid(utf8, "GB18030"), "not a case in question: the bytes are not GB18030");
    const QByteArray asHeld = gb18030(text);

    DecodedTextFile decoded = DecodeTextFileAndEncoding(utf8);
    QCOMPARE(decoded.text.toHex(), asHeld.toHex());
    QCOMPARE(textEncodingName(decoded.encoding), QStringLiteral("UTF-8"));

    decoded = DecodeTextFileAndEncoding("\xEF\xBB\xBF" + utf8);
    QCOMPARE(decoded.text.toHex(), asHeld.toHex());
    QCOMPARE(textEncodingName(decoded.encoding), QStringLiteral("UTF-8 (BOM)"));
}

QTEST_APPLESS_MAIN(EncodingDetectionTest)
#include "tst_encodingdetection.moc"
