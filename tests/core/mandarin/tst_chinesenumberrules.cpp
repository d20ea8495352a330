/*
 * Checks where ChineseNumberRules::replacementAt finds a replacement and how many UTF-16 units it
 * covers, row by row. Each text is first folded with FoldedText::fold, and the fold must keep the
 * length, so a position in the folded string is the same position in the original. The rules are
 * then built over the folded string and asked at the row's position. A length of -1 means nothing
 * may be found; otherwise the found length and spoken text must match.
 */
#include "core/reading/mandarin/ChineseNumberRules.h"
#include "core/reading/mandarin/FoldedText.h"

#include <QTest>

using namespace vellora;

// The front end's tables check what is said; these check where a rule starts and
// how much of the text it takes, which decides the source positions of the runs.
class TestChineseNumberRules : public QObject {
    Q_OBJECT

private slots:
    void replacementAt_data();
    void replacementAt();
};

void TestChineseNumberRules::replacementAt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("length"); // -1: no rule starts there
    QTest::addColumn<QString>("spoken");

    // The match starts at the blank at index 1, not at the sign at index 2, and its length 3
    // covers blank, minus and blank.
    QTest::newRow("blanks before a sign go with it") << u"5 - 3"_qs << 1 << 3 << u"减"_qs;
    QTest::newRow("range takes its unit") << u"50-60kg重"_qs << 0 << 7 << u"五十到六十千克"_qs;
    QTest::newRow("unit after a blank") << u"3 cm长"_qs << 0 << 4 << u"三厘米"_qs;
    QTest::newRow("degree sign and letter") << u"25°C"_qs << 0 << 4 << u"二十五摄氏度"_qs;
    QTest::newRow("two before a measure word leaves it") << u"2个人"_qs << 0 << 1 << u"两"_qs;
    // Position 1 is just after 打; the twelve units 010-12345678 form one match, and the hyphen
    // becomes a blank between the two digit groups.
    QTest::newRow("area code and number") << u"打010-12345678"_qs << 1 << 12 << u"零幺零 幺二三四五六七八"_qs;
    QTest::newRow("digits after a keyword") << u"电话：12345。"_qs << 3 << 5 << u"幺二三四五"_qs;
    QTest::newRow("full-width forms keep positions") << u"１２．５％"_qs << 0 << 5 << u"百分之十二点五"_qs;
    QTest::newRow("emoji is two units saying nothing") << u"好😀的"_qs << 1 << 2 << QString();
    QTest::newRow("sign after a blank is no operator alone") << u"a + b"_qs << 1 << -1 << QString();
    QTest::newRow("inside a number") << u"电话：12345"_qs << 4 << -1 << QString();
    QTest::newRow("digits of a Latin word") << u"iPhone 15"_qs << 7 << -1 << QString();
    QTest::newRow("hyphen of a Latin word") << u"COVID-19"_qs << 5 << -1 << QString();
    QTest::newRow("Chinese character") << u"银行"_qs << 0 << -1 << QString();
}

void TestChineseNumberRules::replacementAt()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, length);
    QFETCH(QString, spoken);
    const QString folded = FoldedText::fold(text);
    QCOMPARE(folded.size(), text.size());
    const std::optional<TextReplacement> found = ChineseNumberRules(folded).replacementAt(position);
    QCOMPARE(found.has_value(), length >= 0);
    if (!found)
        return;
    QCOMPARE(int(found->length), length);
    QCOMPARE(found->text, spoken);
}

QTEST_GUILESS_MAIN(TestChineseNumberRules)
#include "tst_chinesenumberrules.moc"
