#include "platform/opencc/OpenccConverter.h"

#include <QTest>

using namespace vellora;

class TestOpenccConverter : public QObject {
    Q_OBJECT
private slots:
    void convertsSimplifiedToTraditional_data();
    void convertsSimplifiedToTraditional();
};

void TestOpenccConverter::convertsSimplifiedToTraditional_data()
{
    QTest::addColumn<QString>("simplified");
    QTest::addColumn<QString>("traditional");
    QTest::newRow("characters") << QStringLiteral("我们说汉语") << QStringLiteral("我們說漢語");
    // One simplified character stands for several traditional ones: the phrase decides.
    QTest::newRow("phrase") << QStringLiteral("头发") << QStringLiteral("頭髮");
    QTest::newRow("letters, digits and punctuation stay") << QStringLiteral("iPhone 12，好。")
                                                          << QStringLiteral("iPhone 12，好。");
    QTest::newRow("already traditional") << QStringLiteral("臺灣") << QStringLiteral("臺灣");
    QTest::newRow("empty") << QString() << QString();
}

void TestOpenccConverter::convertsSimplifiedToTraditional()
{
    QFETCH(QString, simplified);
    QFETCH(QString, traditional);
    const OpenccConverter converter;
    QVERIFY(converter.isReady());
    QCOMPARE(converter.toTraditional(simplified), traditional);
}

QTEST_GUILESS_MAIN(TestOpenccConverter)
#include "tst_openccconverter.moc"
