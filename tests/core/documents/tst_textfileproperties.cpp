#include "core/common/CharsetConversion.h"
#include "core/documents/EditorText.h"
#include "core/documents/TextEncoding.h"
#include "core/documents/TextFileDecoder.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace vellora;

Q_DECLARE_METATYPE(vellora::TextEncoding)

namespace {

// Fixed seeds: a failure names its case and comes back on every run.
constexpr quint32 Seed = 20240611;
constexpr int Cases = 5000;

// Bytes that make decoding interesting: marks, Big5 and UTF-8 leads, GB18030 pieces,
// codes from the private-use table, and plain noise.
QByteArray randomFile(QRandomGenerator &random)
{
    static const QList<QByteArray> pieces{
        "\xFF\xFE", "\xFE\xFF", "\xEF\xBB\xBF", "\xA1\x6D", "\xE6\x9C", "\xD6\xD0", "\xD0\xA1", "\xC2\x86",
        "\xA6\xD9", "\xFE\x51", QByteArray::fromHex("84318236"), QByteArray::fromHex("95329031"),
        "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\r\n", "a", QByteArray(1, '\0'), "\x80", "\xFF",
    };
    QByteArray file;
    const int parts = random.bounded(1, 12);
    for (int i = 0; i < parts; ++i) {
        if (random.bounded(3) == 0)
            file.append(char(random.bounded(256)));
        else
            file.append(pieces[random.bounded(pieces.size())]);
    }
    return file;
}

// Scalar values from the ranges where encodings differ most, and from anywhere.
char32_t randomCharacter(QRandomGenerator &random)
{
    static const QList<std::pair<char32_t, char32_t>> ranges{
        {0x20, 0x7F},       {0x80, 0x800},       {0x4E00, 0x9FFF},    {0x9FB4, 0x9FBC},
        {0xE000, 0xF900},   {0xE78D, 0xE865},    {0xFE10, 0xFE1A},    {0xFFF0, 0x10000},
        {0x10000, 0x20000}, {0x20000, 0x2A6E0},  {0x1F600, 0x1F650},  {0x0, 0x110000},
    };
    while (true) {
        const auto [low, high] = ranges[random.bounded(ranges.size())];
        const char32_t c = char32_t(random.bounded(low, high));
        if ((c < 0xD800 || c > 0xDFFF) && c != u'\r' && c != 0x2029)
            return c;
    }
}

QString randomText(QRandomGenerator &random)
{
    QList<char32_t> codePoints;
    const int length = random.bounded(1, 24);
    for (int i = 0; i < length; ++i)
        codePoints << randomCharacter(random);
    return QString::fromUcs4(codePoints.constData(), codePoints.size());
}

bool isValid(QByteArrayView bytes, const char *encoding)
{
    QByteArray unused;
    return CharsetConversion::convert(bytes, encoding, "GB18030", unused);
}

// A byte-order mark, with at most half a UTF-16 unit after it: there is no text.
bool isMarkOnly(const QByteArray &file)
{
    return file == "\xEF\xBB\xBF" ||
           ((file.startsWith("\xFF\xFE") || file.startsWith("\xFE\xFF")) && file.size() < 4);
}

} // namespace

class TextFilePropertiesTest : public QObject {
    Q_OBJECT
private slots:
    void decodingNeverLosesTheText();
    void savedFileComesBackAsItWas_data();
    void savedFileComesBackAsItWas();
};

// Whatever the bytes, the text is never lost: it is converted without loss, or the bytes
// stay as they were, and a save of the unchanged document writes the file it came from.
void TextFilePropertiesTest::decodingNeverLosesTheText()
{
    QRandomGenerator random(Seed);
    for (int n = 0; n < Cases; ++n) {
        const QByteArray file = randomFile(random);
        const DecodedTextFile decoded = DecodeTextFileAndEncoding(file);
        const QByteArray name = "case " + QByteArray::number(n) + ": " + file.toHex();
        QVERIFY2(!decoded.text.isEmpty() || isMarkOnly(file), name.constData());
        switch (decoded.encoding) {
        case TextEncoding::Gb18030:
            // Kept as they were, or Big5 converted.
            QVERIFY2(decoded.text == file || file.startsWith("\xA1\x6D"), name.constData());
            break;
        case TextEncoding::Utf8:
        case TextEncoding::Utf8WithMark:
            QVERIFY2(EncodeTextFile(decoded.text, decoded.encoding) == file, name.constData());
            break;
        case TextEncoding::Utf16Le:
        case TextEncoding::Utf16Be: {
            const QByteArray whole = file.left(file.size() & ~1);
            const char *order = decoded.encoding == TextEncoding::Utf16Le ? "UTF-16LE" : "UTF-16BE";
            if (isValid(whole.sliced(2), order))
                QVERIFY2(EncodeTextFile(decoded.text, decoded.encoding) == whole, name.constData());
            break;
        }
        }
    }
}

void TextFilePropertiesTest::savedFileComesBackAsItWas_data()
{
    QTest::addColumn<TextEncoding>("encoding");
    QTest::newRow("GB18030") << TextEncoding::Gb18030;
    QTest::newRow("UTF-8") << TextEncoding::Utf8;
    QTest::newRow("UTF-8 with mark") << TextEncoding::Utf8WithMark;
    QTest::newRow("UTF-16LE") << TextEncoding::Utf16Le;
    QTest::newRow("UTF-16BE") << TextEncoding::Utf16Be;
}

// Editor text → document bytes → file in the encoding → document bytes → editor text is
// the identity for every character each encoding holds (all of them). Which encoding a
// file without mark is taken for is the detection's business (tst_encodingdetection);
// here the file is decoded as what it is.
void TextFilePropertiesTest::savedFileComesBackAsItWas()
{
    QFETCH(TextEncoding, encoding);
    QRandomGenerator random(Seed);
    for (int n = 0; n < Cases; ++n) {
        const QString text = randomText(random);
        const QByteArray held = EditorText::toDocumentBytes(text);
        const QByteArray file = EncodeTextFile(held, encoding);
        QByteArray heldAgain = file;
        if (encoding != TextEncoding::Gb18030) {
            const DecodedTextFile decoded = DecodeTextFileAndEncoding(file);
            if (encoding != TextEncoding::Utf8)
                QCOMPARE(textEncodingName(decoded.encoding), textEncodingName(encoding));
            if (decoded.encoding == encoding)
                heldAgain = decoded.text;
            else
                QVERIFY(CharsetConversion::convert(file, "UTF-8", "GB18030", heldAgain));
        }
        QVERIFY2(heldAgain == held, qPrintable(QStringLiteral("case %1").arg(n)));
        QVERIFY2(EditorText::fromDocumentBytes(heldAgain) == text,
                 qPrintable(QStringLiteral("case %1").arg(n)));
    }
}

QTEST_APPLESS_MAIN(TextFilePropertiesTest)
#include "tst_textfileproperties.moc"
