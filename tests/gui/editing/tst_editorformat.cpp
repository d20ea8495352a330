/*
 * Checks that EditorFormatView::apply turns a stored editor format into the font and palette of a
 * QPlainTextEdit, and that a Windows font name draws Chinese glyphs. Values are put into a
 * TestDataDir's settings in memory and read through EditorFormatSettings::load, so the path under
 * test runs from settings to the format to the editor widget. The glyph test runs once per
 * font-name row. It is skipped when no alias of "宋体" is installed, or fails when CI is "true".
 */
#include "core/shell/FontAliases.h"
#include "fakes/TestDataDir.h"
#include "gui/editing/EditorFormatView.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// True when any family that fontFamilyAliases gives for "宋体" is installed, compared without case;
// false when none is.
bool anyChineseFamilyInstalled()
{
    const QStringList installed = QFontDatabase::families();
    for (const QString &alias : fontFamilyAliases(QStringLiteral("宋体")))
        if (installed.contains(alias, Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

class EditorFormatTest : public QObject {
    Q_OBJECT
private slots:
    void storedFormatReachesTheEditor();
    void windowsFontNameDrawsChinese_data();
    void windowsFontNameDrawsChinese();
};

void EditorFormatTest::storedFormatReachesTheEditor()
{
    // The expected family comes from installedFontFamily over the families on this machine, so the
    // check holds whichever installed family "黑体" maps to. "真" turns bold on, and "假" later turns
    // it off. The text colour is checked in the inactive palette too.
    TestDataDir data;
    data.settings.setInMemory(QStringLiteral("编辑器字体名称"), QStringLiteral("黑体"));
    data.settings.setInMemory(QStringLiteral("编辑器字体大小"), QStringLiteral("16"));
    data.settings.setInMemory(QStringLiteral("编辑器字体字形"), QStringLiteral("真"));
    data.settings.setInMemory(QStringLiteral("编辑器文本颜色"), QStringLiteral("255"));        // red
    data.settings.setInMemory(QStringLiteral("编辑器背景颜色"), QStringLiteral("12632256"));   // 0xC0C0C0
    QPlainTextEdit editor;
    EditorFormatView::apply(editor, EditorFormatSettings::load(data.settings));

    QCOMPARE(editor.font().family(), installedFontFamily(QStringLiteral("黑体"), QFontDatabase::families()));
    QCOMPARE(editor.font().pointSize(), 16);
    QVERIFY(editor.font().bold());
    QCOMPARE(editor.palette().color(QPalette::Active, QPalette::Text), QColor(255, 0, 0));
    QCOMPARE(editor.palette().color(QPalette::Active, QPalette::Base), QColor(192, 192, 192));
    QCOMPARE(editor.palette().color(QPalette::Inactive, QPalette::Text), QColor(255, 0, 0));
    // The stored Windows name is not rewritten by drawing it with another family.
    QCOMPARE(data.settings.text(QStringLiteral("编辑器字体名称")), QStringLiteral("黑体"));

    data.settings.setInMemory(QStringLiteral("编辑器字体字形"), QStringLiteral("假"));
    EditorFormatView::apply(editor, EditorFormatSettings::load(data.settings));
    QVERIFY(!editor.font().bold());
}

// Each row is a Windows font name; the first is the default, and SimSun is given by its Latin
// name.
void EditorFormatTest::windowsFontNameDrawsChinese_data()
{
    QTest::addColumn<QString>("fontName");
    QTest::newRow("default 宋体") << QStringLiteral("宋体");
    QTest::newRow("黑体") << QStringLiteral("黑体");
    QTest::newRow("微软雅黑") << QStringLiteral("微软雅黑");
    QTest::newRow("楷体") << QStringLiteral("楷体");
    QTest::newRow("SimSun") << QStringLiteral("SimSun");
}

void EditorFormatTest::windowsFontNameDrawsChinese()
{
    // On CI a missing font fails the test rather than skipping it, so a machine without Chinese
    // fonts cannot pass unnoticed.
    if (!anyChineseFamilyInstalled()) {
        if (qEnvironmentVariable("CI") == QStringLiteral("true"))
            QFAIL("no Chinese font installed: scripts/install-deps.sh installs fonts-noto-cjk");
        QSKIP("no Chinese font installed (scripts/install-deps.sh installs fonts-noto-cjk)");
    }
    QFETCH(QString, fontName);
    TestDataDir data;
    data.settings.setInMemory(QStringLiteral("编辑器字体名称"), fontName);
    data.settings.setInMemory(QStringLiteral("编辑器字体大小"), QStringLiteral("12"));
    QPlainTextEdit editor;
    EditorFormatView::apply(editor, EditorFormatSettings::load(data.settings));

    // The editor's own font holds the glyphs. (QFontMetrics::inFontUcs4 would also count
    // the per-character fallback, so the font file itself is asked through QRawFont; for
    // the bare name "宋体" it is DejaVu Sans here, without Chinese.)
    QCOMPARE(QFontInfo(editor.font()).family(), editor.font().family());
    const QRawFont raw = QRawFont::fromFont(editor.font());
    QVERIFY2(raw.isValid(), qPrintable(editor.font().family()));
    // Each character must map to exactly one glyph that is not index 0, the missing-glyph slot,
    // and whose bounding box is not empty, so the font can actually draw it.
    for (const char32_t c : {U'你', U'好'}) {
        QVERIFY2(raw.supportsCharacter(c), qPrintable(raw.familyName()));
        const QList<quint32> glyphs = raw.glyphIndexesForString(QString::fromUcs4(&c, 1));
        QCOMPARE(glyphs.size(), 1);
        QVERIFY(glyphs.first() != 0);
        QVERIFY(!raw.boundingRect(glyphs.first()).isEmpty());
    }
}

QTEST_MAIN(EditorFormatTest)
#include "tst_editorformat.moc"
