/*
 * Tests the editor model behind the pause-symbol settings: the symbol box, its rows of pause and
 * symbol, the clear/restore toggle and two reading options. Each test builds a Fixture, which
 * writes sj.ini when given bytes and then has the model load it into a PauseSymbolTable. Edits
 * flow through editBox and confirm to rebuild rows, through setRowPause to change one pause, and
 * through apply or toggle to write the file and reload the table. Checks read back the file bytes,
 * the table's entries and chunk size, the settings store, and the inputRefused, changed and
 * saveFailed signals.
 */
#include "core/reading/segmentation/PauseSymbolEditorModel.h"
#include "fakes/TestDataDir.h"
#include "fakes/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace vellora;
using namespace vellora::test;
using Row = PauseSymbolEditorModel::Row;

namespace {

// A data directory with its sj.ini, the settings written through to ini.ini, and the model.
struct Fixture : TestDataDir {
    // Declared before model, so the table exists when the model is constructed with it. dir and
    // settings come from the TestDataDir base, which is built first.
    PauseSymbolTable table;
    PauseSymbolEditorModel model{table, dir.path(), settings};

    explicit Fixture(const QByteArray &sjIni = QByteArray())
    {
        // The default null array writes no file, so the default table loads. QByteArray("") is
        // empty but not null, so it writes an empty sj.ini, as emptyTableShowsRestoreCaption
        // needs.
        if (!sjIni.isNull() && !writeFileBytes(PauseSymbolTable::filePath(dir.path()), sjIni))
            qFatal("sj.ini cannot be written");
        // Every test starts with the box and rows filled from what sj.ini holds.
        model.loadAndShow();
    }
    // Raw bytes, so tests compare the exact records and line ends written.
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
    void pauseTheFileCannotHoldIsRefused_data();
    void pauseTheFileCannotHoldIsRefused();
    void carriageReturnIsNoSymbol();
    void failedSaveKeepsTheEntriesInForce_data();
    void failedSaveKeepsTheEntriesInForce();
};

void PauseSymbolEditorModelTest::showsTheDefaultTable()
{
    Fixture f;
    // With no sj.ini, the six default symbols fill the box, each row pairs pause 0 with its
    // symbol, and nothing is pending, so both buttons are off.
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
    // An empty file means no symbols, and with none the chunk size is 10240.
    QCOMPARE(f.table.chunkSize(), 10240);
}

void PauseSymbolEditorModelTest::typingEnablesConfirm()
{
    Fixture f;
    // Typing enables only confirm; apply waits until confirm has rebuilt the rows.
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
    // Symbols keep their typed order, each with its table pause or 0. In the row above, the
    // repeated 。 is dropped and its first place kept.
    QTest::newRow("distinct symbols keep the box") << QStringLiteral("！。") << QStringLiteral("！。")
                                                   << QStringList{QStringLiteral("0=！"), QStringLiteral("1.5=。")};
    // 回 in the box stands for the line break, so it takes the break's pause 2, and its repeat is
    // dropped like any other.
    QTest::newRow("回 takes the line break's pause")
        << QStringLiteral("回。回") << QStringLiteral("回。") << QStringList{QStringLiteral("2=回"), QStringLiteral("1.5=。")};
    // 𠀀 takes two UTF-16 code units but counts as one symbol, so its repeat is still found and
    // dropped.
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
    // After confirm the box and rows agree, so confirm turns off and apply is left to write them.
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
    // Each record ends with CR LF. Reading the file back gives the line break, not 回, as the table
    // entry.
    QCOMPARE(f.fileBytes(), QByteArray("+\\+\xA1\xA3+\\+0+\\+<//>\r\n+\\+\xBB\xD8+\\+0+\\+<//>\r\n"));
    QCOMPARE(f.table.userEntries(), (QList<PauseSymbol>{{QStringLiteral("。"), QStringLiteral("0")},
                                                        {QStringLiteral("\n"), QStringLiteral("0")}}));
    // Once the table has symbols again, the chunk size is 1024.
    QCOMPARE(f.table.chunkSize(), 1024);
}

void PauseSymbolEditorModelTest::editedPauseIsApplied()
{
    Fixture f;
    // Selecting a row is enough to enable apply, before any pause changes.
    f.model.selectRow(0);
    QVERIFY(f.model.applyEnabled());
    f.model.setRowPause(0, QStringLiteral("1.5"));
    f.model.apply();
    QCOMPARE(f.table.pauseOf(QStringLiteral("。")), QStringLiteral("1.5"));
    // pauseSecondsOf then pauseMsOf turn the stored text 1.5 into 1500 ms.
    QCOMPARE(pauseMsOf(pauseSecondsOf(f.table.pauseOf(QStringLiteral("。")))), 1500);
    // The edited row is the first record, and the other five follow unchanged, so the entry count
    // stays 6.
    QVERIFY(f.fileBytes().startsWith("+\\+\xA1\xA3+\\+1.5+\\+<//>\r\n"));
    QCOMPARE(f.table.userEntries().size(), 6);
}

void PauseSymbolEditorModelTest::clearAndRestoreToggle()
{
    Fixture f;
    // The option is switched on first so the test can see clearing turn it off.
    f.model.setLineBreakAllowed(true);
    QVERIFY(f.model.lineBreakAllowed());

    f.model.toggle(); // clear
    // Clearing leaves no records in sj.ini, sets chunk size 10240, and turns the line-break option
    // off in both the model and the settings store.
    QCOMPARE(f.fileBytes(), QByteArray());
    QCOMPARE(f.table.chunkSize(), 10240);
    QVERIFY(f.model.boxText().isEmpty());
    QVERIFY(f.model.rows().isEmpty());
    QVERIFY(!f.model.lineBreakAllowed());
    QCOMPARE(f.store.read(QStringLiteral("a允许换行符")), QStringLiteral("假"));
    QCOMPARE(f.model.toggleCaption(), QStringLiteral("恢复停顿符号"));

    f.model.toggle(); // restore
    // Restoring writes the default file bytes and brings back the six symbols and chunk size 1024,
    // leaving nothing to apply.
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
    // Turning the option on saves it to the store at once, adds 回 to the box and adds a line-break
    // entry with pause 0 to the table.
    f.model.setLineBreakAllowed(true);
    QCOMPARE(f.store.read(QStringLiteral("a允许换行符")), QStringLiteral("真"));
    QCOMPARE(f.model.boxText(), QStringLiteral("。、；？！…回"));
    QCOMPARE(f.table.pauseOf(QStringLiteral("\n")), QStringLiteral("0"));
    QVERIFY(!f.model.applyEnabled()); // applied at once

    // Turning it off removes the entry again; pauseOf gives an empty string for a symbol the table
    // lacks.
    f.model.setLineBreakAllowed(false);
    QCOMPARE(f.store.read(QStringLiteral("a允许换行符")), QStringLiteral("假"));
    QCOMPARE(f.model.boxText(), QStringLiteral("。、；？！…"));
    QVERIFY(f.table.pauseOf(QStringLiteral("\n")).isEmpty());
    QCOMPARE(f.table.userEntries().size(), 6);
}

void PauseSymbolEditorModelTest::includeTailOption()
{
    Fixture f;
    // The value lands in the store and is read back through settings.flag as false.
    f.model.setIncludeTail(false);
    QCOMPARE(f.store.read(QStringLiteral("朗读时包含尾部符号")), QStringLiteral("假"));
    QVERIFY(!f.settings.flag(QStringLiteral("朗读时包含尾部符号")));
    f.model.setIncludeTail(true);
    QCOMPARE(f.store.read(QStringLiteral("朗读时包含尾部符号")), QStringLiteral("真"));
}

void PauseSymbolEditorModelTest::optionsShownFromSettingsWithoutWriting()
{
    Fixture f;
    // setInMemory changes settings without the store file, so showOptions must take the options
    // from memory; the file still does not exist afterwards.
    f.settings.setInMemory(QStringLiteral("a允许换行符"), QStringLiteral("真"));
    f.settings.setInMemory(QStringLiteral("朗读时包含尾部符号"), QStringLiteral("假"));
    f.model.showOptions();
    QVERIFY(f.model.lineBreakAllowed());
    QVERIFY(!f.model.includeTail());
    QVERIFY(!QFile::exists(f.store.filePath()));
    QCOMPARE(f.model.boxText(), QStringLiteral("。、；？！…")); // the table is not touched
}

void PauseSymbolEditorModelTest::pauseTheFileCannotHoldIsRefused_data()
{
    // Each value is empty or would break a record: a trailing +\, the field separator, the record
    // end, a carriage return, or a pasted line end.
    QTest::addColumn<QString>("typed");
    QTest::newRow("ends in +\\") << QStringLiteral("+\\");
    QTest::newRow("empty") << QString();
    QTest::newRow("field separator") << QStringLiteral("1+\\+2");
    QTest::newRow("record end") << QStringLiteral("1<//>");
    QTest::newRow("carriage return") << QStringLiteral("\r");
    QTest::newRow("pasted with a line break") << QStringLiteral("0.5\r\n");
}

void PauseSymbolEditorModelTest::pauseTheFileCannotHoldIsRefused()
{
    QFETCH(QString, typed);
    Fixture f;
    QSignalSpy refused(&f.model, &PauseSymbolEditorModel::inputRefused);
    QSignalSpy changed(&f.model, &PauseSymbolEditorModel::changed);
    f.model.selectRow(0);
    // The value is refused and the row keeps pause 0.
    f.model.setRowPause(0, typed);
    QCOMPARE(f.model.rows().first(), (Row{QStringLiteral("0"), QStringLiteral("。")}));
    QCOMPARE(refused.size(), 1);
    const QString text = refused.first().first().toString();
    // The message quotes the refused value and ends by saying the pause stays 0.
    QVERIFY2(text.startsWith(QStringLiteral("停顿时间“")) && text.endsWith(QStringLiteral("仍为“0”。")), qPrintable(text));
    QVERIFY(!text.contains(u'\n') && !text.contains(u'\r')); // one line for the status bar
    QVERIFY(changed.size() >= 2); // shown back as it was
    // Applying keeps every symbol with its pause (the table is read back from the file).
    f.model.apply();
    QVERIFY(!f.model.applyEnabled());
    QCOMPARE(f.table.userEntries(), PauseSymbolTable::defaultEntries());
}

void PauseSymbolEditorModelTest::carriageReturnIsNoSymbol()
{
    Fixture f;
    QSignalSpy refused(&f.model, &PauseSymbolEditorModel::inputRefused);
    f.model.editBox(QStringLiteral("。\r、+\\"));
    f.model.confirm();
    QCOMPARE(f.model.boxText(), QStringLiteral("。、+\\"));
    QCOMPARE(f.model.rows().size(), 4);
    QCOMPARE(refused.size(), 1);
    QVERIFY(refused.first().first().toString().contains(QStringLiteral("<回车>")));
    f.model.apply();
    QCOMPARE(f.table.userEntries(), (QList<PauseSymbol>{{QStringLiteral("。"), QStringLiteral("0")},
                                                        {QStringLiteral("、"), QStringLiteral("0")},
                                                        {QStringLiteral("+"), QStringLiteral("0")},
                                                        {QStringLiteral("\\"), QStringLiteral("0")}}));
}

void PauseSymbolEditorModelTest::failedSaveKeepsTheEntriesInForce_data()
{
    QTest::addColumn<bool>("restore"); // "恢复停顿符号" rather than "应用设置"
    QTest::addColumn<bool>("fullDisk"); // a file-size limit of 0 bytes; else sj.ini is a folder
    QTest::newRow("apply, disk full") << false << true;
    QTest::newRow("apply, sj.ini a folder") << false << false;
    QTest::newRow("restore, disk full") << true << true;
}

void PauseSymbolEditorModelTest::failedSaveKeepsTheEntriesInForce()
{
    QFETCH(bool, restore);
    QFETCH(bool, fullDisk);
    Fixture f{QByteArray("+\\+\xA1\xA3+\\+2+\\+<//>")}; // 。=2
    QSignalSpy failed(&f.model, &PauseSymbolEditorModel::saveFailed);
    if (restore) {
        f.model.toggle(); // cleared, written
        QVERIFY(f.table.userEntries().isEmpty());
    } else {
        f.model.setRowPause(0, QStringLiteral("1.5"));
    }
    // Taken before the fault is set up: the loaded 。=2 record, or the empty file written by
    // clearing.
    const QByteArray before = f.fileBytes();
    if (!fullDisk) {
        // Replacing sj.ini with a folder of the same name makes the write fail without any size
        // limit.
        QVERIFY(QFile::remove(PauseSymbolTable::filePath(f.dir.path())));
        QVERIFY(QDir().mkdir(PauseSymbolTable::filePath(f.dir.path())));
    }

    // The old limit is kept so it can be put back right after the one call meant to fail.
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the file-size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write returns an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = old;
    // Only the soft limit drops to 0, so the hard limit stays and setrlimit can raise the soft
    // limit again afterwards.
    none.rlim_cur = 0;
    if (fullDisk)
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &none), 0);
    if (restore)
        f.model.toggle();
    else
        f.model.apply();
    // Put back at once so nothing written later in the process is cut off.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(failed.size(), 1);
    // The failure message names the file's path.
    QVERIFY(failed.first().first().toString().contains(PauseSymbolTable::filePath(f.dir.path())));
    // With the size limit, the file keeps the bytes it had before the attempt.
    if (fullDisk)
        QCOMPARE(f.fileBytes(), before);
    // No temporary is left beside it.
    QCOMPARE(QDir(f.dir.path()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden), QStringList());
    // Reading goes on with what the user set.
    if (restore) {
        // The restored defaults are in force in the table and the rows although the file could not
        // be written.
        QCOMPARE(f.table.userEntries(), PauseSymbolTable::defaultEntries());
        QCOMPARE(f.model.rows().size(), 6);
    } else {
        // The unsaved pause 1.5 still applies, and apply stays on.
        QCOMPARE(f.table.pauseOf(QStringLiteral("。")), QStringLiteral("1.5"));
        QVERIFY(f.model.applyEnabled()); // to try again
    }
}

QTEST_GUILESS_MAIN(PauseSymbolEditorModelTest)
#include "tst_pausesymboleditormodel.moc"
