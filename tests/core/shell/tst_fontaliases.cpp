/*
 * Tests the mapping from Windows Chinese font names to installed Linux families. fontFamilyAliases
 * takes a name in Chinese or English, ignoring case and blanks. It returns a list whose first
 * entry matches the font's style and which also names both large fallback packages.
 * installedFontFamily then chooses among the installed families: the stored name if it is
 * installed, else the first installed alias, else the stored name unchanged.
 */
#include "core/shell/FontAliases.h"

#include <QTest>

using namespace vellora;

class FontAliasesTest : public QObject {
    Q_OBJECT
private slots:
    void eachWindowsNameHasAliasesOfItsStyle_data();
    void eachWindowsNameHasAliasesOfItsStyle();
    void unknownNameHasNoAlias();
    void installedFamilyChoice_data();
    void installedFamilyChoice();
};

void FontAliasesTest::eachWindowsNameHasAliasesOfItsStyle_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("firstAlias");
    // Serif stands first for the Song and FangSong names, sans for Hei and YaHei, and the Kai face
    // for KaiTi.
    const QString serif = QStringLiteral("Noto Serif CJK SC");
    const QString sans = QStringLiteral("Noto Sans CJK SC");
    const QString kai = QStringLiteral("AR PL UKai CN");
    QTest::newRow("宋体") << QStringLiteral("宋体") << serif;
    QTest::newRow("新宋体") << QStringLiteral("新宋体") << serif;
    QTest::newRow("SimSun") << QStringLiteral("SimSun") << serif;
    QTest::newRow("NSimSun") << QStringLiteral("NSimSun") << serif;
    QTest::newRow("仿宋") << QStringLiteral("仿宋") << serif;
    QTest::newRow("FangSong") << QStringLiteral("FangSong") << serif;
    QTest::newRow("黑体") << QStringLiteral("黑体") << sans;
    QTest::newRow("SimHei") << QStringLiteral("SimHei") << sans;
    QTest::newRow("微软雅黑") << QStringLiteral("微软雅黑") << sans;
    QTest::newRow("Microsoft YaHei") << QStringLiteral("Microsoft YaHei") << sans;
    QTest::newRow("楷体") << QStringLiteral("楷体") << kai;
    QTest::newRow("KaiTi") << QStringLiteral("KaiTi") << kai;
    // Blanks inside the name are ignored too: " microsoftyahei " matches Microsoft YaHei.
    QTest::newRow("case and blanks ignored") << QStringLiteral(" microsoftyahei ") << sans;
    QTest::newRow("simsun lower case") << QStringLiteral("simsun") << serif;
}

void FontAliasesTest::eachWindowsNameHasAliasesOfItsStyle()
{
    QFETCH(QString, name);
    QFETCH(QString, firstAlias);
    const QStringList aliases = fontFamilyAliases(name);
    QVERIFY(!aliases.isEmpty());
    // Only the first alias is fixed for each style; apart from the two fallbacks checked below,
    // the later order is left open.
    QCOMPARE(aliases.first(), firstAlias);
    // Every style falls back to both big packages, so one of them always serves.
    QVERIFY(aliases.contains(QStringLiteral("Noto Sans CJK SC")));
    QVERIFY(aliases.contains(QStringLiteral("WenQuanYi Zen Hei")));
}

// Names outside the table, and the empty name, give no aliases; installedFontFamily then returns
// them unchanged (see the last row below).
void FontAliasesTest::unknownNameHasNoAlias()
{
    QVERIFY(fontFamilyAliases(QStringLiteral("DejaVu Sans")).isEmpty());
    QVERIFY(fontFamilyAliases(QString()).isEmpty());
}

void FontAliasesTest::installedFamilyChoice_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("expected");
    // noto has both Noto faces but no Kai face; wqy has only WenQuanYi besides a Latin font.
    const QStringList noto{QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC"),
                           QStringLiteral("Noto Serif CJK SC")};
    const QStringList wqy{QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Zen Hei")};
    QTest::newRow("宋体 with Noto: the serif face") << QStringLiteral("宋体") << noto << QStringLiteral("Noto Serif CJK SC");
    QTest::newRow("黑体 with Noto: the sans face") << QStringLiteral("黑体") << noto << QStringLiteral("Noto Sans CJK SC");
    QTest::newRow("宋体 with WenQuanYi only") << QStringLiteral("宋体") << wqy << QStringLiteral("WenQuanYi Zen Hei");
    // With no Kai face installed the serif face is chosen, so in the Kai list Noto Serif comes
    // before Noto Sans.
    QTest::newRow("楷体 without a Kai face") << QStringLiteral("楷体") << noto << QStringLiteral("Noto Serif CJK SC");
    // A stored name that is itself installed is kept, even though it also has aliases.
    QTest::newRow("installed name used as it is")
        << QStringLiteral("SimSun") << (QStringList(noto) << QStringLiteral("SimSun")) << QStringLiteral("SimSun");
    // The installed check ignores case, and the stored spelling is returned, not the installed
    // one.
    QTest::newRow("installed name, other case") << QStringLiteral("dejavu sans") << noto << QStringLiteral("dejavu sans");
    // No alias is installed, so the stored name comes back as it is.
    QTest::newRow("no Chinese font: name unchanged")
        << QStringLiteral("宋体") << QStringList{QStringLiteral("DejaVu Sans")} << QStringLiteral("宋体");
    QTest::newRow("unknown name unchanged") << QStringLiteral("Comic Sans MS") << noto << QStringLiteral("Comic Sans MS");
}

void FontAliasesTest::installedFamilyChoice()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, installed);
    QFETCH(QString, expected);
    QCOMPARE(installedFontFamily(stored, installed), expected);
}

QTEST_GUILESS_MAIN(FontAliasesTest)
#include "tst_fontaliases.moc"
