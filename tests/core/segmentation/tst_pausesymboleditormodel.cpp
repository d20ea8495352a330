#include "core/reading/segmentation/PauseSymbolEditorModel.h"
#include "fakes/TestDataDir.h"
#include "fakes/TestFiles.h"

#include <QFile>
#include <QTest>

using namespace vellora;
using namespace vellora::test;
using Row = PauseSymbolEditorModel::Row;

namespace {

// A data directory with its sj.ini, the settings written through to ini.ini, and the model.
struct Fixture : TestDataDir {
    PauseSymbolTable table;
    PauseSymbolEditorModel model{table, dir.path(), settings};

    explicit Fixture(const QByteArray &sjIni = QByteArray())
    {
        if (!sjIni.isNull() && !writeFileBytes(PauseSymbolTable::filePath(dir.path()), sjIni))
            qFatal("sj.ini cannot be written");
        model.loadAndShow();
    }
    QByteArray fileBytes() const { return readFileBytes(PauseSymbolTable::filePath(dir.path())); }
};

} // namespace

class PauseSymbolEditorModelTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheDefaultTable();
    void emptyTableShowsRestoreCaption();
    void typingEnablesConfirm();
    void confirmRebuildsRows_data();
    void confirmRebuildsRows();
    void applyWritesRecordsAndReloads();
    void editedPauseIsApplied();
    void clearAndRestoreToggle();
    void lineBreakOption();
    void includeTailOption();
    void optionsShownFromSettingsWithoutWriting();
};

void PauseSymbolEditorModelTest::showsTheDefaultTable()
{
    Fixture f;
    QCOMPARE(f.model.boxText(), QStringLiteral("。、；？！…"));
    QCOMPARE(f.model.rows().size(), 6);
    QCOMPARE(f.model.rows().first(), (Row{QStringLiteral("0"), QStringLiteral("。")}));
    QVERIFY(!f.model.confirmEnabled());
    QVERIFY(!f.model.applyEnabled());
    QCOMPARE(f.model.toggleCaption(), QStringLiteral("清空停顿符号"));
}

void PauseSymbolEditorModelTest::emptyTableShowsRestoreCaption()
{
    Fixture f{QByteArray("")};
    QVERIFY(f.model.boxText().isEmpty());
    QVERIFY(f.model.rows().isEmpty());
    QCOMPARE(f.model.toggleCaption(), QStringLiteral("恢复停顿符号"));
    QCOMPARE(f.table.chunkSize(), 10240);
}

void PauseSymbolEditorModelTest::typingEnablesConfirm()
{
    Fixture f;
    f.model.editBox(QStringLiteral("。"));
    QVERIFY(f.model.confirmEnabled());
    QVERIFY(!f.model.applyEnabled());
}

void PauseSymbolEditorModelTest::confirmRebuildsRows_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("rows"); // pause=symbol

    // The table holds 。=1.5 and the line break with 2.
    QTest::newRow("repeated symbol dropped") << QStringLiteral("。。、") << QStringLiteral("。、")
                                             << QStringList{QStringLiteral("1.5=。"), QStringLiteral("0=、")};
    QTest::newRow("distinct symbols keep the box") << QStringLiteral("！。") << QStringLiteral("！。")
                                                   << QStringList{QStringLiteral("0=！"), QStringLiteral("1.5=。")};
    QTest::newRow("回 takes the line break's pause")
        << QStringLiteral("回。回") << QStringLiteral("回。") << QStringList{QStringLiteral("2=回"), QStringLiteral("1.5=。")};
    QTest::newRow("character outside the basic plane is one symbol")
        << QStringLiteral("𠀀a𠀀") << QStringLiteral("𠀀a") << QStringList{QStringLiteral("0=𠀀"), QStringLiteral("0=a")};
    QTest::newRow("empty box, no rows") << QString() << QString() << QStringList{};
}

void PauseSymbolEditorModelTest::confirmRebuildsRows()
{
    QFETCH(QString, typed);
    QFETCH(QString, box);
    QFETCH(QStringList, rows);

    // 。=1.5, 回=2 in GBK.
    Fixture f{QByteArray("+\\+\xA1\xA3+\\+1.5+\\+<//>\r\n+\\+\xBB\xD8+\\+2+\\+<//>")};
    f.model.editBox(typed);
    f.model.confirm();
    QCOMPARE(f.model.boxText(), box);
    QStringList got;
    for (const Row &row : f.model.rows())
        got << row.pauseTime + QLatin1Char('=') + row.symbol;
    QCOMPARE(got, rows);
    QVERIFY(!f.model.confirmEnabled());
    QVERIFY(f.model.applyEnabled());
}

void PauseSymbolEditorModelTest::applyWritesRecordsAndReloads()
{
    Fixture f;
    f.model.editBox(QStringLiteral("。回"));
    f.model.confirm();
    f.model.apply();
    QVERIFY(!f.model.applyEnabled());
    QCOMPARE(f.fileBytes(), QByteArray("+\\+\xA1\xA3+\\+0+\\+<//>\r\n+\\+\xBB\xD8+\\+0+\\+<//>\r\n"));
    QCOMPARE(f.table.userEntries(), (QList<PauseSymbol>{{QStringLiteral("。"), QStringLiteral("0")},
                                                        {QStringLiteral("\n"), QStringLiteral("0")}}));
    QCOMPARE(f.table.chunkSize(), 1024);
}

void PauseSymbolEditorModelTest::editedPauseIsApplied()
{
    Fixture f;
    f.model.selectRow(0);
    QVERIFY(f.model.applyEnabled());
    f.model.setRowPause(0, QStringLiteral("1.5"));
    f.model.apply();
    QCOMPARE(f.table.pauseOf(QStringLiteral("。")), QStringLiteral("1.5"));
    QCOMPARE(pauseMsOf(pauseSecondsOf(f.table.pauseOf(QStringLiteral("。")))), 1500);
    QVERIFY(f.fileBytes().startsWith("+\\+\xA1\xA3+\\+1.5+\\+<//>\r\n"));
    QCOMPARE(f.table.userEntries().size(), 6);
}

void PauseSymbolEditorModelTest::clearAndRestoreToggle()
{
    Fixture f;
    f.model.setLineBreakAllowed(true);
    QVERIFY(f.model.lineBreakAllowed());

    f.model.toggle(); // clear
    QCOMPARE(f.fileBytes(), QByteArray());
    QCOMPARE(f.table.chunkSize(), 10240);
    QVERIFY(f.model.boxText().isEmpty());
    QVERIFY(f.model.rows().isEmpty());
    QVERIFY(!f.model.lineBreakAllowed());
    QCOMPARE(f.store.read(QStringLiteral("a允许换行符")), QStringLiteral("假"));
    QCOMPARE(f.model.toggleCaption(), QStringLiteral("恢复停顿符号"));

    f.model.toggle(); // restore
    QCOMPARE(f.fileBytes(), PauseSymbolTable::defaultFileBytes());
    QCOMPARE(f.table.chunkSize(), 1024);
    QCOMPARE(f.model.boxText(), QStringLiteral("。、；？！…"));
    QCOMPARE(f.model.rows().size(), 6);
    QCOMPARE(f.model.toggleCaption(), QStringLiteral("清空停顿符号"));
    QVERIFY(!f.model.applyEnabled());
}

void PauseSymbolEditorModelTest::lineBreakOption()
{
    Fixture f;
    f.model.setLineBreakAllowed(true);
    QCOMPARE(f.store.read(QStringLiteral("a允许换行符")), QStringLiteral("真"));
    QCOMPARE(f.model.boxText(), QStringLiteral("。、；？！…回"));
    QCOMPARE(f.table.pauseOf(QStringLiteral("\n")), QStringLiteral("0"));
    QVERIFY(!f.model.applyEnabled()); // applied at once

    f.model.setLineBreakAllowed(false);
    QCOMPARE(f.store.read(QStringLiteral("a允许换行符")), QStringLiteral("假"));
    QCOMPARE(f.model.boxText(), QStringLiteral("。、；？！…"));
    QVERIFY(f.table.pauseOf(QStringLiteral("\n")).isEmpty());
    QCOMPARE(f.table.userEntries().size(), 6);
}

void PauseSymbolEditorModelTest::includeTailOption()
{
    Fixture f;
    f.model.setIncludeTail(false);
    QCOMPARE(f.store.read(QStringLiteral("朗读时包含尾部符号")), QStringLiteral("假"));
    QVERIFY(!f.settings.flag(QStringLiteral("朗读时包含尾部符号")));
    f.model.setIncludeTail(true);
    QCOMPARE(f.store.read(QStringLiteral("朗读时包含尾部符号")), QStringLiteral("真"));
}

void PauseSymbolEditorModelTest::optionsShownFromSettingsWithoutWriting()
{
    Fixture f;
    f.settings.setInMemory(QStringLiteral("a允许换行符"), QStringLiteral("真"));
    f.settings.setInMemory(QStringLiteral("朗读时包含尾部符号"), QStringLiteral("假"));
    f.model.showOptions();
    QVERIFY(f.model.lineBreakAllowed());
    QVERIFY(!f.model.includeTail());
    QVERIFY(!QFile::exists(f.store.filePath()));
    QCOMPARE(f.model.boxText(), QStringLiteral("。、；？！…")); // the table is not touched
}

QTEST_GUILESS_MAIN(PauseSymbolEditorModelTest)
#include "tst_pausesymboleditormodel.moc"
