/*
 * Checks how raw file bytes become GB18030 document bytes plus the encoding a save writes back,
 * and how document bytes convert to and from the editor's QString. Each table-driven slot pairs a
 * _data method that fills named rows with a body that fetches the columns and compares.
 * decodesByLeadingBytes checks DecodeTextFile and DecodeTextFileAndEncoding against one table. The
 * EditorText slots check line breaks, characters outside GBK and invalid input in each direction,
 * and the last slot sends mixed breaks through both conversions.
 */
#include "core/documents/EditorText.h"
#include "core/documents/TextFileDecoder.h"

#include <QtTest>

using namespace vellora;

// Registers TextEncoding with Qt's meta-type system; without it QTest::addColumn<TextEncoding> and
// QFETCH on the encoding column do not compile.
Q_DECLARE_METATYPE(vellora::TextEncoding)

class TextDecodingTest : public QObject {
    Q_OBJECT
private slots:
    void decodesByLeadingBytes_data();
    void decodesByLeadingBytes();
    void editorTextFromDocument_data();
    void editorTextFromDocument();
    void documentBytesFromEditor_data();
    void documentBytesFromEditor();
    void lineBreaksRoundTripAsWindowsBreaks();
};

// Inputs and expected GB18030 results as raw bytes.
void TextDecodingTest::decodesByLeadingBytes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<TextEncoding>("encoding"); // the one a save writes back

    // Where the file has a mark, the expected text never holds it; only the encoding column
    // records it, so the mark can be written again on save.
    QTest::newRow("UTF-16LE with mark") << QByteArray("\xFF\xFE\x41\x00\x42\x00", 6) << QByteArray("AB") << TextEncoding::Utf16Le;
    QTest::newRow("UTF-16LE keeps characters GBK lacks")
        << QByteArray("\xFF\xFE\x40\xD8\x00\xDC\x2D\x4E", 8) << QByteArray("\x95\x32\x82\x36\xD6\xD0") << TextEncoding::Utf16Le;
    // Five bytes: the two mark bytes, one whole unit and a lone byte. The half unit is dropped,
    // leaving only A.
    QTest::newRow("UTF-16LE odd last byte dropped") << QByteArray("\xFF\xFE\x41\x00\x42", 5) << QByteArray("A") << TextEncoding::Utf16Le;
    // An unpaired lead surrogate becomes ? while the A after it survives, so one bad unit does not
    // spoil the rest of the text.
    QTest::newRow("UTF-16LE unpaired surrogate") << QByteArray("\xFF\xFE\x00\xD8\x41\x00", 6) << QByteArray("?A") << TextEncoding::Utf16Le;
    // A mark with nothing after it gives empty text yet still reports UTF-16LE, so saving that
    // empty document keeps the encoding.
    QTest::newRow("UTF-16LE mark only") << QByteArray("\xFF\xFE", 2) << QByteArray() << TextEncoding::Utf16Le;
    QTest::newRow("UTF-16BE with mark") << QByteArray("\xFE\xFF\x00\x41\x4E\x2D", 6) << QByteArray("A\xD6\xD0") << TextEncoding::Utf16Be;
    // Big5 is converted only when the file opens with the bytes the row name calls 《. The encoding
    // then reports GB18030, so a save writes GB18030 rather than Big5.
    QTest::newRow("Big5 starting with 《") << QByteArray("\xA1\x6D\xA4\xA4\xA4\xE5\xA1\x6E")
                                            << QByteArray("\xA1\xB6\xD6\xD0\xCE\xC4\xA1\xB7") << TextEncoding::Gb18030;
    // Without that opening, Big5 bytes are left untouched and taken as GB18030.
    QTest::newRow("Big5 starting otherwise stays as it is") << QByteArray("\xA4\xA4\xA4\xE5")
                                                            << QByteArray("\xA4\xA4\xA4\xE5") << TextEncoding::Gb18030;
    QTest::newRow("plain ASCII") << QByteArray("Hello, world\r\n") << QByteArray("Hello, world\r\n") << TextEncoding::Gb18030;
    // UTF-8 is recognised from the leading byte pair named in the row. The text is converted to
    // GB18030, while the encoding stays UTF-8 for saving.
    QTest::newRow("UTF-8 tagged E6 9C") << QByteArray("\xE6\x9C\x89\xE4\xB8\x80") << QByteArray("\xD3\xD0\xD2\xBB") << TextEncoding::Utf8;
    QTest::newRow("UTF-8 tagged E3 80") << QByteArray("\xE3\x80\x8A\xE4\xB8\xAD\xE3\x80\x8B")
                                        << QByteArray("\xA1\xB6\xD6\xD0\xA1\xB7") << TextEncoding::Utf8;
    // A GBK text that begins with 鏈 (E6 9C) is not UTF-8: it is kept, not emptied.
    QTest::newRow("GBK starting with E6 9C") << QByteArray("\xE6\x9C\xD6\xD0\x41") << QByteArray("\xE6\x9C\xD6\xD0\x41") << TextEncoding::Gb18030;
    QTest::newRow("UTF-8 starting with 第") << QByteArray("\xE7\xAC\xAC\xE4\xB8\x80\xE7\xAB\xA0")
                                           << QByteArray("\xB5\xDA\xD2\xBB\xD5\xC2") << TextEncoding::Utf8;
    // The three-byte UTF-8 mark is stripped, and the encoding becomes Utf8WithMark rather than
    // plain Utf8, so a save restores the mark.
    QTest::newRow("UTF-8 with mark: mark dropped") << QByteArray("\xEF\xBB\xBF\xE7\xAC\xAC\xE4\xB8\x80")
                                                 << QByteArray("\xB5\xDA\xD2\xBB") << TextEncoding::Utf8WithMark;
    QTest::newRow("UTF-8 with mark, ASCII") << QByteArray("\xEF\xBB\xBF" "abc") << QByteArray("abc") << TextEncoding::Utf8WithMark;
    // A four-byte UTF-8 character outside GBK becomes a four-byte GB18030 sequence instead of a
    // substitute character.
    QTest::newRow("UTF-8 beyond GBK") << QByteArray("\xF0\xA0\x80\x80") << QByteArray("\x95\x32\x82\x36") << TextEncoding::Utf8;
    QTest::newRow("GB18030 stays") << QByteArray("\xD6\xD0\xCE\xC4\r\n") << QByteArray("\xD6\xD0\xCE\xC4\r\n") << TextEncoding::Gb18030;
    // Empty input decodes to empty text, and the encoding is GB18030.
    QTest::newRow("empty") << QByteArray() << QByteArray() << TextEncoding::Gb18030;
    // A single byte that could begin a UTF-16LE mark is not a mark on its own, so it is kept and
    // taken as GB18030.
    QTest::newRow("one byte matches no tag") << QByteArray("\xFF") << QByteArray("\xFF") << TextEncoding::Gb18030;
}

// Both decoding entry points must give the same text for every row, and the encodings are compared
// through textEncodingName.
void TextDecodingTest::decodesByLeadingBytes()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, expected);
    QFETCH(TextEncoding, encoding);
    QCOMPARE(DecodeTextFile(file), expected);
    const DecodedTextFile decoded = DecodeTextFileAndEncoding(file);
    QCOMPARE(decoded.text, expected);
    QCOMPARE(textEncodingName(decoded.encoding), textEncodingName(encoding));
}

void TextDecodingTest::editorTextFromDocument_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // CRLF, a lone LF and a lone CR each become one newline, so every break is a single editor
    // position.
    QTest::newRow("CRLF is one position") << QByteArray("a\r\nb") << QStringLiteral("a\nb");
    QTest::newRow("lone LF") << QByteArray("a\nb") << QStringLiteral("a\nb");
    QTest::newRow("lone CR") << QByteArray("a\rb") << QStringLiteral("a\nb");
    // A CR followed by CRLF counts as two breaks: the lone CR, then the pair.
    QTest::newRow("CR before CRLF") << QByteArray("a\r\r\nb") << QStringLiteral("a\n\nb");
    QTest::newRow("break at both ends") << QByteArray("\r\nx\r\n") << QStringLiteral("\nx\n");
    QTest::newRow("Chinese") << QByteArray("\xD6\xD0\xCE\xC4") << QStringLiteral("中文");
    QTest::newRow("four-byte character") << QByteArray("\x95\x32\x82\x36") << QString::fromUcs4(U"\U00020000");
    // A NUL byte stays inside the string instead of ending it, hence the explicit lengths of 3.
    QTest::newRow("NUL kept") << QByteArray("a\0b", 3) << QString::fromUtf16(u"a\0b", 3);
    // A byte that starts no valid GB18030 sequence becomes U+FFFD, and the b after it still
    // decodes.
    QTest::newRow("invalid byte") << QByteArray("a\x80" "b") << QStringLiteral("a\uFFFDb");
}

void TextDecodingTest::editorTextFromDocument()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(EditorText::fromDocumentBytes(bytes), text);
}

void TextDecodingTest::documentBytesFromEditor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // Every newline is written as CRLF, and no byte-order mark is added.
    QTest::newRow("LF becomes CRLF") << QStringLiteral("a\nb\n") << QByteArray("a\r\nb\r\n");
    // The U+2029 paragraph separator is also written as a CRLF line break.
    QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b") << QByteArray("a\r\nb");
    QTest::newRow("Chinese, no mark") << QStringLiteral("中文") << QByteArray("\xD6\xD0\xCE\xC4");
    QTest::newRow("beyond GBK") << QString::fromUcs4(U"\U00020000") << QByteArray("\x95\x32\x82\x36");
    // U+00A0 is written as its own four-byte GB18030 sequence instead of being turned into a plain
    // space.
    QTest::newRow("no-break space kept") << QStringLiteral("a\u00A0b") << QByteArray("a\x81\x30\x84\x32" "b");
    // A lone surrogate is written as ?, which matches what the decoder makes of one in UTF-16.
    QTest::newRow("unpaired surrogate") << QString(QChar(0xD800)) + QStringLiteral("a") << QByteArray("?a");
}

void TextDecodingTest::documentBytesFromEditor()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(EditorText::toDocumentBytes(text), bytes);
}

// CRLF, LF and CR breaks in one file become four newlines in the editor, and all four come back as
// CRLF on the way out.
void TextDecodingTest::lineBreaksRoundTripAsWindowsBreaks()
{
    const QByteArray file("one\r\ntwo\nthree\rfour\r\n");
    const QString text = EditorText::fromDocumentBytes(file);
    QCOMPARE(text.count(u'\n'), 4);
    QCOMPARE(EditorText::toDocumentBytes(text), QByteArray("one\r\ntwo\r\nthree\r\nfour\r\n"));
}

// QTEST_APPLESS_MAIN runs the slots without creating a Qt application object.
QTEST_APPLESS_MAIN(TextDecodingTest)
#include "tst_textdecoding.moc"
