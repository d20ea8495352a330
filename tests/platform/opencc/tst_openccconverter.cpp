/*
 * Tests OpenccConverter's two directions, simplified to traditional and back, with Qt data-driven
 * tests. Each *_data method fills a table of input and expected rows, and its paired method runs
 * once per row on a freshly built converter. The cases cover characters whose traditional form
 * depends on the phrase, text left unchanged, empty input, line breaks, embedded NUL characters,
 * and a text long enough to be converted in pieces.
 */
#include "platform/opencc/OpenccConverter.h"

#include <QTest>

using namespace vellora;

class TestOpenccConverter : public QObject {
    Q_OBJECT
private slots:
    void convertsSimplifiedToTraditional_data();
    void convertsSimplifiedToTraditional();
    void convertsTraditionalToSimplified_data();
    void convertsTraditionalToSimplified();
    void mixedSentenceRoundTrips_data();
    void mixedSentenceRoundTrips();
    void keepsTextAfterNulCharacters();
    void longTextConvertsAsItsLines();
};

void TestOpenccConverter::convertsSimplifiedToTraditional_data()
{
    QTest::addColumn<QString>("simplified");
    QTest::addColumn<QString>("traditional");
    QTest::newRow("characters") << QStringLiteral("我们说汉语") << QStringLiteral("我們說漢語");
    // One simplified character stands for several traditional ones: the phrase decides.
    QTest::newRow("phrase 头发") << QStringLiteral("头发") << QStringLiteral("頭髮");
    QTest::newRow("phrase 干部") << QStringLiteral("干部") << QStringLiteral("幹部");
    QTest::newRow("letters, digits and punctuation stay")
        << QStringLiteral("iPhone 12，好。") << QStringLiteral("iPhone 12，好。");
    QTest::newRow("already traditional") << QStringLiteral("臺灣") << QStringLiteral("臺灣");
    QTest::newRow("line breaks stay") << QStringLiteral("头发\r\n干部\n") << QStringLiteral("頭髮\r\n幹部\n");
    // A null QString goes in, and the result must compare equal to an empty one.
    QTest::newRow("empty") << QString() << QString();
}

void TestOpenccConverter::convertsSimplifiedToTraditional()
{
    QFETCH(QString, simplified);
    QFETCH(QString, traditional);
    const OpenccConverter converter;
    // Checked before converting, so that a converter that failed to load fails here rather than as
    // a wrong result.
    QVERIFY(converter.isReady());
    QCOMPARE(converter.toTraditional(simplified), traditional);
}

void TestOpenccConverter::convertsTraditionalToSimplified_data()
{
    QTest::addColumn<QString>("traditional");
    QTest::addColumn<QString>("simplified");
    // Both 乾 here and 幹 below become 干, so several traditional characters merge into one
    // simplified character.
    QTest::newRow("乾淨") << QStringLiteral("乾淨") << QStringLiteral("干净");
    QTest::newRow("頭髮") << QStringLiteral("頭髮") << QStringLiteral("头发");
    QTest::newRow("幹部") << QStringLiteral("幹部") << QStringLiteral("干部");
    QTest::newRow("characters") << QStringLiteral("我們說漢語") << QStringLiteral("我们说汉语");
    QTest::newRow("already simplified") << QStringLiteral("简体字") << QStringLiteral("简体字");
    QTest::newRow("empty") << QString() << QString();
}

void TestOpenccConverter::convertsTraditionalToSimplified()
{
    QFETCH(QString, traditional);
    QFETCH(QString, simplified);
    const OpenccConverter converter;
    QVERIFY(converter.isReady());
    QCOMPARE(converter.toSimplified(traditional), simplified);
}

void TestOpenccConverter::mixedSentenceRoundTrips_data()
{
    QTest::addColumn<QString>("simplified");
    QTest::addColumn<QString>("traditional");
    QTest::newRow("mixed sentence") << QStringLiteral("他的头发很干净，干部们在Office里用Qt 6写了100行代码。")
                                    << QStringLiteral("他的頭髮很乾淨，幹部們在Office裏用Qt 6寫了100行代碼。");
}

void TestOpenccConverter::mixedSentenceRoundTrips()
{
    QFETCH(QString, simplified);
    QFETCH(QString, traditional);
    const OpenccConverter converter;
    QCOMPARE(converter.toTraditional(simplified), traditional);
    QCOMPARE(converter.toSimplified(traditional), simplified);
    // Going to traditional and back must restore the original, so nothing in this sentence is lost
    // to the ambiguity of 干.
    QCOMPARE(converter.toSimplified(converter.toTraditional(simplified)), simplified);
}

void TestOpenccConverter::keepsTextAfterNulCharacters()
{
    const OpenccConverter converter;
    // One NUL sits inside the string and one at its end, and the expected text keeps both, so
    // conversion must not stop at the first NUL.
    const QString text = QStringLiteral("头发") + QChar(u'\0') + QStringLiteral("干部") + QChar(u'\0');
    const QString expected = QStringLiteral("頭髮") + QChar(u'\0') + QStringLiteral("幹部") + QChar(u'\0');
    QCOMPARE(converter.toTraditional(text), expected);
}

void TestOpenccConverter::longTextConvertsAsItsLines()
{
    // Long enough to be converted in pieces: the pieces join to the text line by line.
    const OpenccConverter converter;
    const QString line = QStringLiteral("他的头发很干净，干部们在开会。\n");
    // One line converted alone gives the reference that every repeated line of the long text must
    // match.
    const QString traditional = converter.toTraditional(line);
    QCOMPARE(traditional, QStringLiteral("他的頭髮很乾淨，幹部們在開會。\n"));
    // 40000 lines of 16 characters each make 640,000 characters, plus two. The trailing 头发 has no
    // line break, so the text ends mid-line.
    const QString text = line.repeated(40000) + QStringLiteral("头发");
    QCOMPARE(converter.toTraditional(text), traditional.repeated(40000) + QStringLiteral("頭髮"));
    // chopped(2) drops the final 头发, because the traditional side was repeated without its 頭髮.
    QCOMPARE(converter.toSimplified(traditional.repeated(40000)), text.chopped(2));
}

QTEST_GUILESS_MAIN(TestOpenccConverter)
#include "tst_openccconverter.moc"
