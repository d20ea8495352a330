/*
 * Table-driven test of splitLatinRuns, which cuts text into consecutive ScriptRuns, each flagged
 * as Latin or not. Besides matching the expected runs, every case checks that the runs joined back
 * give the input exactly.
 */
#include "core/reading/speech/LatinRuns.h"

#include <QTest>

using namespace vellora;
using Runs = QList<ScriptRun>;

class TestLatinRuns : public QObject {
    Q_OBJECT
private slots:
    void splits_data();
    void splits();
};

void TestLatinRuns::splits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Runs>("runs");
    QTest::newRow("mixed") << QStringLiteral("你好，今天天气很好。Hello, world.")
                           << Runs{{QStringLiteral("你好，今天天气很好。"), false}, {QStringLiteral("Hello, world."), true}};
    QTest::newRow("english inside chinese") << QStringLiteral("我有nine个man朋友")
                                            << Runs{{QStringLiteral("我有"), false}, {QStringLiteral("nine"), true},
                                                    {QStringLiteral("个"), false}, {QStringLiteral("man"), true},
                                                    {QStringLiteral("朋友"), false}};
    // Digits and the space before a Chinese character stay in the non-Latin run. "15" and the
    // inner space after "iPhone" join the Latin run, but the space before 发布 does not.
    QTest::newRow("leading digits stay chinese") << QStringLiteral("2024年 iPhone 15 发布")
                                                 << Runs{{QStringLiteral("2024年 "), false}, {QStringLiteral("iPhone 15"), true},
                                                         {QStringLiteral(" 发布"), false}};
    QTest::newRow("accented letters") << QStringLiteral("café很好") << Runs{{QStringLiteral("café"), true}, {QStringLiteral("很好"), false}};
    // CR LF forms its own non-Latin run and splits the Latin text on either side of it.
    QTest::newRow("line break ends a run") << QStringLiteral("ab\r\ncd")
                                           << Runs{{QStringLiteral("ab"), true}, {QStringLiteral("\r\n"), false}, {QStringLiteral("cd"), true}};
    QTest::newRow("no latin") << QStringLiteral("一二三") << Runs{{QStringLiteral("一二三"), false}};
    // Empty input gives no runs at all, not one empty run.
    QTest::newRow("empty") << QString() << Runs{};
}

void TestLatinRuns::splits()
{
    QFETCH(QString, text);
    QFETCH(Runs, runs);
    const Runs actual = splitLatinRuns(text);
    QCOMPARE(actual, runs);
    // Joining the runs proves that no character was dropped, repeated or reordered.
    QString joined;
    for (const ScriptRun &run : actual)
        joined += run.text;
    QCOMPARE(joined, text);
}

QObject *createLatinRunsTest() { return new TestLatinRuns; }
#include "tst_latinruns.moc"
