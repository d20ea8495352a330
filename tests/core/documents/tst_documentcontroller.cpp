/*
 * Drives DocumentController through the Fixture's fakes, which stand in for the window view,
 * dialogs, reading, role reading and reading list, and checks what reaches the disk and the
 * screen. Each test writes its files into a fresh QTemporaryDir, opens one by path, edits it
 * through the fake view's setEditorText and saves. It then compares the file bytes, the shown
 * text, the page bar, the window caption and the modified mark. The areas covered are keeping the
 * opened encoding and CRLF breaks on save, the role header split off at Separator, and paging
 * above a size threshold with edits kept across page changes. Failed loads and saves must leave
 * the old file and the shown state as they were.
 */
#include "core/documents/DocumentController.h"
#include "core/documents/EditorText.h"
#include "core/shell/Settings.h"
#include "core/shell/WindowState.h"
#include "fakes/FakeDocumentView.h"
#include "fakes/RecordingFailureNotifier.h"
#include "fakes/SmallTmpfs.h"
#include "fakes/TestFiles.h"
#include "fakes/ThreePageTexts.h"

#include <QtTest>

#include <csignal>
#include <unistd.h>
#include <sys/resource.h>

using namespace vellora;
using namespace vellora::test;

namespace {

// Marks the end of a role header; the bytes before its first occurrence are the header.
const QByteArray Separator("<#~-~(^_^)~-~#>");

// Reading as the documents see it, with every call that matters here recorded.
struct FakeReading : DocumentReading {
    // What runInProgress reports; a test sets it to act as running reading, and stopReading clears
    // it.
    bool reading = false;
    // Call names in order, so a test can check both which calls came and their sequence; the
    // fixture appends "saveList" here too.
    QStringList calls;
    // Every value the controller set; progressValue returns the last one, or 0 when none was set.
    QList<int> progressValues;

    bool runInProgress() const override { return reading; }
    void stopReading() override
    {
        calls << "stop";
        reading = false;
    }
    void pageTurned() override { calls << "pageTurned"; }
    int progressValue() const override { return progressValues.isEmpty() ? 0 : progressValues.last(); }
    void setProgressValue(int value) override { progressValues << value; }
};

// Role reading: whether it writes its table on save, the table, and the headers it took.
struct FakeRoles : DocumentRoles {
    // Answer of writesHeaderOnSave: whether a save puts role reading's table and Separator in
    // front of the text.
    bool writes = false;
    QByteArray table;
    bool takes = false;
    // Every header passed to takeHeader, in order; takes is the answer to all of them.
    QList<QByteArray> offered;

    bool writesHeaderOnSave() const override { return writes; }
    QByteArray roleTable() override { return table; }
    bool takeHeader(const QByteArray &header) override
    {
        offered << header;
        return takes;
    }
};

// Controller, fake window, dialogs, reading and reading list; a saved reading list is
// recorded among reading's calls as "saveList", so their order shows.
struct Fixture {
    FakeDocumentView view;
    FakeDocumentDialogs dialogs;
    WindowState state;
    Settings settings;
    FakeReading reading;
    FakeReadingList list;
    RecordingFailureNotifier failures;
    // Declared after the members it is given, so those are constructed before it and destroyed
    // after it.
    DocumentController controller{view, dialogs, state, settings};

    Fixture()
    {
        controller.setReading(reading);
        controller.setReadingList(list);
        controller.setFailureNotifier(failures);
        // Lets editor changes made through setEditorText reach the controller.
        view.reportsTo = &controller;
        QObject::connect(&controller, &DocumentController::progressSettled, [this] { reading.calls << "saveList"; });
    }
    void open(const QString &path) { controller.openPath(path); }
    const CurrentDocument &doc() const { return controller.document(); }
    // The settings key under which the controller keeps the remembered folder.
    QString folder() const { return settings.text(QStringLiteral("初始目录")); }
    QString fileKey() const { return state.fileKeyText(); }
    // Page numbers start at 1: pageBounds holds each page's start offset in wholeText and then the
    // end, so page n spans pageBounds[n - 1] to pageBounds[n]; page 1 is b[0]..b[1].
    QByteArray pageBytes(int page) const
    {
        const auto &b = doc().pageBounds;
        return doc().wholeText.sliced(b[page - 1], b[page] - b[page - 1]);
    }
};

} // namespace

class DocumentControllerTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void savedInTheEncodingItWasOpenedIn_data();
    void savedInTheEncodingItWasOpenedIn();
    void big5IsSavedAsGb18030();
    void roleHeaderIsWrittenInTheFilesEncoding();
    void lineBreaksAreWrittenAsCrLf();
    void nulCharactersSurviveASave();
    void captions_data();
    void captions();
    void missingFileIsKnownUntilSaved();
    void roleHeaderIsSplitOff_data();
    void roleHeaderIsSplitOff();
    void roleHeaderGoesToRoleReading();
    void roleWriter_data();
    void roleWriter();
    void roleHeaderNobodyTookIsWrittenBack_data();
    void roleHeaderNobodyTookIsWrittenBack();
    void thresholdDecidesPaging_data();
    void thresholdDecidesPaging();
    void largeTextOpensOnPageOne();
    void previousAndNextStopAtTheEnds();
    void numberButtonsAndGo();
    void storedPageAndPositionAreRestored();
    void storedPageOutOfRange_data();
    void storedPageOutOfRange();
    void editedPageIsSplicedBackOnSave();
    void editIsKeptWhenPageChangesUnsaved_data();
    void editIsKeptWhenPageChangesUnsaved();
    void keptEditThatRemovesTheClickedPage();
    void loadingAgainDropsKeptEdits();
    void automaticTurnKeepsReading();
    void pageShownByHandStopsReading();
    void modifiedMark();
    void newDocumentClearsThePageView();
    void openDialogUsesRememberedFolder();
    void droppingSeveralFilesLoadsNothing();
    void droppingOneFileLoadsIt();
    void saveWithoutPathAsksForOne();
    void saveAsWritesTheNewFile();
    void failedWriteLeavesOldFileIntact_data();
    void failedWriteLeavesOldFileIntact();
    void failedSaveIsToldAndKeptOnTheStatusLine();
    void smallSaveOnAFullDiskIsAFailure_data();
    void smallSaveOnAFullDiskIsAFailure();
    void saveAsThatFailsKeepsThePath_data();
    void saveAsThatFailsKeepsThePath();
    void unreadableFileKeepsTheShownDocument_data();
    void unreadableFileKeepsTheShownDocument();
    void importKeepsSmallTextInEditor();
    void importPagesLargeText();

private:
    // Replaced in init() before every test, so each test starts in an empty folder and the
    // previous one is deleted with its QTemporaryDir.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void DocumentControllerTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void DocumentControllerTest::savedInTheEncodingItWasOpenedIn_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("typed"); // "改" typed at the end, as the save writes it
    // Ends in a supplementary character, so the UTF-16 rows hold a surrogate pair and the UTF-8
    // rows a four-byte sequence.
    const QString chapter = QStringLiteral("第一章\n") + QString::fromUcs4(U"\U00020000");
    // The file has CRLF while the shown text has "\n": breaks are turned into "\n" on load and
    // back into CRLF on save.
    QTest::newRow("UTF-8") << QByteArray("\xE7\xAC\xAC\xE4\xB8\x80\xE7\xAB\xA0\r\n\xF0\xA0\x80\x80") << chapter
                           << QByteArray("\xE6\x94\xB9");
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF\xE7\xAC\xAC\xE4\xB8\x80\xE7\xAB\xA0\r\n\xF0\xA0\x80\x80")
                                     << chapter << QByteArray("\xE6\x94\xB9");
    QTest::newRow("UTF-16LE") << QByteArray::fromHex("fffe2c7b004ee07a0d000a0040d800dc") << chapter
                              << QByteArray::fromHex("3965");
    QTest::newRow("UTF-16BE") << QByteArray::fromHex("feff7b2c4e007ae0000d000ad840dc00") << chapter
                              << QByteArray::fromHex("6539");
    // The ASCII row expects the same typed bytes as the GBK row and as the new document at the
    // end, since a file with only ASCII is saved as GB18030.
    QTest::newRow("GBK") << QByteArray("\xB5\xDA\xD2\xBB\xD5\xC2\r\n") << QStringLiteral("第一章\n")
                         << QByteArray("\xB8\xC4");
    QTest::newRow("ASCII") << QByteArray("abc\r\n") << QStringLiteral("abc\n") << QByteArray("\xB8\xC4");
}

void DocumentControllerTest::savedInTheEncodingItWasOpenedIn()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    QFETCH(QByteArray, typed);
    const QString name = path("doc.txt");
    QVERIFY(writeFileBytes(name, file));
    Fixture f;
    f.open(name);
    QCOMPARE(f.view.text, shown);

    // Unchanged, byte for byte; with an edit, the edit in the same encoding.
    QVERIFY(f.controller.saveDocument());
    QCOMPARE(readFileBytes(name), file);
    f.view.setEditorText(f.view.text + QStringLiteral("改"));
    QVERIFY(f.controller.saveDocument());
    QCOMPARE(readFileBytes(name), file + typed);
    // The saved status names the file and then its full path in parentheses.
    QCOMPARE(f.view.status, QStringLiteral("  已保存：doc.txt ( ") + name + QStringLiteral(" ) "));

    // Save As keeps the encoding too; a new document is GB18030 again.
    f.dialogs.saveAnswer = path("copy.txt");
    QVERIFY(f.controller.saveDocumentAs());
    QCOMPARE(readFileBytes(path("copy.txt")), file + typed);
    // newDocument forgets the opened encoding, so the next save of "改" gives the GB18030 bytes.
    f.controller.newDocument();
    f.view.setEditorText(QStringLiteral("改"));
    f.dialogs.saveAnswer = path("new.txt");
    QVERIFY(f.controller.saveDocument());
    QCOMPARE(readFileBytes(path("new.txt")), QByteArray("\xB8\xC4"));
}

void DocumentControllerTest::big5IsSavedAsGb18030()
{
    const QString name = path("big5.txt");
    // Big5 is read, but the save writes the same text as GB18030 bytes.
    QVERIFY(writeFileBytes(name, "\xA1\x6D\xA4\xA4\xA4\xE5\xA1\x6E"));
    Fixture f;
    f.open(name);
    QCOMPARE(f.view.text, QStringLiteral("《中文》"));
    QVERIFY(f.controller.saveDocument());
    QCOMPARE(readFileBytes(name), QByteArray("\xA1\xB6\xD6\xD0\xCE\xC4\xA1\xB7"));
}

void DocumentControllerTest::roleHeaderIsWrittenInTheFilesEncoding()
{
    const QString name = path("roles.txt");
    // A UTF-8 file with byte order mark and a role header "H"; the header never reaches the
    // editor.
    QVERIFY(writeFileBytes(name, QByteArray("\xEF\xBB\xBF") + "H" + Separator + "\xE6\x96\x87"));
    Fixture f;
    FakeRoles roles;
    f.controller.setRoles(roles);
    f.open(name);
    QCOMPARE(f.view.text, QStringLiteral("文"));
    roles.writes = true;
    roles.table = "\xBD\xC7\xC9\xAB\r\n"; // 角色, GB18030 as role reading builds it
    QVERIFY(f.controller.saveDocument());
    // The table arrives from role reading in GB18030 yet lands in the file as UTF-8 after the
    // mark, followed by Separator and the unchanged text: the whole file is written in the
    // encoding it was opened in.
    QCOMPARE(readFileBytes(name), QByteArray("\xEF\xBB\xBF\xE8\xA7\x92\xE8\x89\xB2\r\n") + Separator + "\xE6\x96\x87");
}

void DocumentControllerTest::lineBreaksAreWrittenAsCrLf()
{
    const QString file = path("breaks.txt");
    // Three kinds of break, CRLF, LF and a lone CR; all become "\n" in the editor and CRLF on
    // save, so a mixed file comes out uniform.
    QVERIFY(writeFileBytes(file, "a\r\nb\nc\rd"));
    Fixture f;
    f.open(file);
    QCOMPARE(f.view.text, QStringLiteral("a\nb\nc\nd"));
    QVERIFY(f.controller.saveDocument());
    QCOMPARE(readFileBytes(file), QByteArray("a\r\nb\r\nc\r\nd"));
}

void DocumentControllerTest::nulCharactersSurviveASave()
{
    const QString file = path("nul.txt");
    // The explicit length of 8 keeps the embedded NULs, where the char* constructor would stop at
    // the first.
    const QByteArray bytes("ab\0cd\r\n\0", 8);
    QVERIFY(writeFileBytes(file, bytes));
    Fixture f;
    f.open(file);
    // 7 characters: a, b, NUL, c, d, one "\n" for the CRLF, and the last NUL.
    QCOMPARE(f.view.text.size(), 7);
    QVERIFY(f.controller.saveDocument());
    // The save gives back the same 8 bytes, the "\n" written as CRLF again.
    QCOMPARE(readFileBytes(file), bytes);
}

void DocumentControllerTest::captions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    // A file with another extension is still loaded and its text shown, with a notice in the
    // caption; a missing file gives an empty editor and a not-found caption.
    QTest::newRow("txt") << "a.txt" << true << "Vellora 5.9  [ a.txt ]" << "hello";
    QTest::newRow("TXT") << "b.TXT" << true << "Vellora 5.9  [ b.TXT ]" << "hello";
    QTest::newRow("other extension still shown")
        << "c.md" << true << "Vellora 5.9  不支持非txt格式的文件  [ c.md ]" << "hello";
    QTest::newRow("missing") << "gone.txt" << false << "Vellora 5.9  [ 找不到文件：gone.txt ]" << "";
}

void DocumentControllerTest::captions()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    // The missing row writes no file, so openPath is given a path that does not exist.
    if (exists)
        QVERIFY(writeFileBytes(path(name), "hello"));
    Fixture f;
    f.open(path(name));
    QCOMPARE(f.state.caption(), caption);
    QCOMPARE(f.view.text, text);
    QCOMPARE(f.doc().fileMissing, !exists);
    // Even a missing file becomes the reading list's selection.
    QCOMPARE(f.list.selected, QStringList{path(name)});
}

// Whether the file is there is what the last load or save found.
void DocumentControllerTest::missingFileIsKnownUntilSaved()
{
    Fixture f;
    f.open(path("later.txt"));
    QVERIFY(f.doc().fileMissing);
    QCOMPARE(f.state.caption(), QStringLiteral("Vellora 5.9  [ 找不到文件：later.txt ]"));
    f.view.setEditorText("now here");
    QVERIFY(f.controller.saveDocument());
    QVERIFY(!f.doc().fileMissing);
    QCOMPARE(f.state.caption(), QStringLiteral("Vellora 5.9  [ later.txt ]"));
    QCOMPARE(readFileBytes(path("later.txt")), QByteArray("now here"));
    // newDocument clears the missing flag as well.
    f.controller.newDocument();
    QVERIFY(!f.doc().fileMissing);
}

void DocumentControllerTest::roleHeaderIsSplitOff_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("header");
    QTest::newRow("header and text") << QByteArray("H") + Separator + "T" << "T" << QByteArray("H");
    // With a second separator the header is still only "H", and the editor shows only "T", the
    // part between the two.
    QTest::newRow("two separators") << QByteArray("H") + Separator + "T" + Separator + "X" << "T" << QByteArray("H");
}

void DocumentControllerTest::roleHeaderIsSplitOff()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    QFETCH(QByteArray, header);
    QVERIFY(writeFileBytes(path("role.txt"), file));
    Fixture f;
    f.open(path("role.txt"));
    QCOMPARE(f.view.text, shown);
    // Kept until role reading takes it.
    QCOMPARE(f.doc().roleHeader, header);
}

void DocumentControllerTest::roleHeaderGoesToRoleReading()
{
    QVERIFY(writeFileBytes(path("role.txt"), QByteArray("H") + Separator + "T"));
    Fixture f;
    FakeRoles roles;
    roles.takes = true;
    f.controller.setRoles(roles);
    f.open(path("role.txt"));
    // takeHeader got "H" once, and because it returned true the document keeps no copy of the
    // header.
    QCOMPARE(roles.offered, QList<QByteArray>{"H"});
    QVERIFY(f.doc().roleHeader.isEmpty());
    QCOMPARE(f.view.text, QStringLiteral("T"));
}

void DocumentControllerTest::roleWriter_data()
{
    QTest::addColumn<bool>("roleReading");
    QTest::addColumn<bool>("writesTable");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("no role reading") << false << false << QByteArray("text");
    QTest::newRow("role reading, no table on save") << true << false << QByteArray("text");
    // Only with role reading set and writesHeaderOnSave true does the save put its table and
    // Separator in front; the old contents "old" are replaced in every row.
    QTest::newRow("role reading, table on save") << true << true << QByteArray("R1\r\nR2\r\n") + Separator + "text";
}

void DocumentControllerTest::roleWriter()
{
    QFETCH(bool, roleReading);
    QFETCH(bool, writesTable);
    QFETCH(QByteArray, written);
    QVERIFY(writeFileBytes(path("r.txt"), "old"));
    Fixture f;
    FakeRoles roles;
    roles.writes = writesTable;
    roles.table = "R1\r\nR2\r\n";
    if (roleReading)
        f.controller.setRoles(roles);
    f.open(path("r.txt"));
    f.view.setEditorText("text");
    QVERIFY(f.controller.saveDocument());
    QCOMPARE(readFileBytes(path("r.txt")), written);
}

void DocumentControllerTest::roleHeaderNobodyTookIsWrittenBack_data()
{
    QTest::addColumn<bool>("roleReading");
    QTest::addColumn<bool>("takes");       // role reading takes the header it is offered
    QTest::addColumn<bool>("writesTable"); // and writes its own table on save
    QTest::addColumn<QByteArray>("written");
    // A header is written back unless role reading took it; once it was taken, only role reading's
    // own table, if it writes one, goes before the text.
    QTest::newRow("no role reading") << false << false << false << QByteArray("H") + Separator + "T2";
    QTest::newRow("role reading declined it") << true << false << false << QByteArray("H") + Separator + "T2";
    QTest::newRow("role reading took it, no table on save") << true << true << false << QByteArray("T2");
    QTest::newRow("role reading took it, table on save")
        << true << true << true << QByteArray("R\r\n") + Separator + "T2";
}

void DocumentControllerTest::roleHeaderNobodyTookIsWrittenBack()
{
    QFETCH(bool, roleReading);
    QFETCH(bool, takes);
    QFETCH(bool, writesTable);
    QFETCH(QByteArray, written);
    QVERIFY(writeFileBytes(path("role.txt"), QByteArray("H") + Separator + "T"));
    Fixture f;
    FakeRoles roles;
    roles.takes = takes;
    roles.writes = writesTable;
    roles.table = "R\r\n";
    if (roleReading)
        f.controller.setRoles(roles);
    f.open(path("role.txt"));
    f.view.setEditorText("T2");
    QVERIFY(f.controller.saveDocument());
    QCOMPARE(readFileBytes(path("role.txt")), written);
}

void DocumentControllerTest::thresholdDecidesPaging_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("paged");
    // The file size decides: 1,024,000 bytes is shown whole, one byte more is paged.
    QTest::newRow("1,024,000 bytes shown whole") << 1024000 << false;
    QTest::newRow("1,024,001 bytes paged") << 1024001 << true;
}

void DocumentControllerTest::thresholdDecidesPaging()
{
    QFETCH(int, size);
    QFETCH(bool, paged);
    // Each line is 86 bytes with its CRLF, so size / 86 + 1 copies give at least size bytes before
    // trimming.
    QByteArray text = QByteArray("0123456789abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz0123456789ab\r\n")
                          .repeated(size / 86 + 1);
    // The last line break lies before the threshold: a paged text is one page.
    text.truncate(size - 200);
    // Truncating to size - 200 and adding 200 'x' makes the file exactly size bytes, with no break
    // in its last 200.
    text.append(QByteArray(200, 'x'));
    QVERIFY(writeFileBytes(path("t.txt"), text));
    Fixture f;
    f.open(path("t.txt"));
    QCOMPARE(f.doc().isPaged(), paged);
    QCOMPARE(f.view.pageBarVisible, paged);
    // The label reads 0/0 when the text is not paged and 1/1 for the single page.
    QCOMPARE(f.view.pageLabel, paged ? QStringLiteral("页：1/1") : QStringLiteral("页：0/0"));
    // Converting the shown text back gives the file's bytes, so the single page holds the whole
    // file.
    QCOMPARE(EditorText::toDocumentBytes(f.view.text), text);
}

void DocumentControllerTest::largeTextOpensOnPageOne()
{
    const QByteArray text = threePageText();
    QVERIFY(writeFileBytes(path("big.txt"), text));
    Fixture f;
    f.open(path("big.txt"));
    QCOMPARE(f.doc().pageCount(), 3);
    QCOMPARE(f.doc().currentPage, 1);
    QCOMPARE(f.view.pageLabel, QStringLiteral("页：1/3"));
    QCOMPARE(f.view.pageBox, QStringLiteral("1"));
    QCOMPARE(f.view.pageBoxItems, 3);
    // The expected layout of the number buttons comes from PageLayout::buttonNumbers for page 1 of
    // 3.
    QCOMPARE(f.view.buttons, PageLayout::buttonNumbers(1, 3));
    QVERIFY(f.view.pageBarVisible);
    QCOMPARE(f.view.text, EditorText::fromDocumentBytes(f.pageBytes(1)));
    QCOMPARE(f.doc().wholeText, text);
    // The file key without "*" means the document counts as unmodified.
    QCOMPARE(f.fileKey(), QStringLiteral("文件"));
}

void DocumentControllerTest::previousAndNextStopAtTheEnds()
{
    QVERIFY(writeFileBytes(path("big.txt"), threePageText()));
    Fixture f;
    f.open(path("big.txt"));
    PageView &pages = f.controller.pageView();
    // On page 1 previousPage changes nothing; on page 3 nextPage changes nothing.
    pages.previousPage();
    QCOMPARE(f.doc().currentPage, 1);
    QCOMPARE(f.view.pageLabel, QStringLiteral("页：1/3"));
    pages.nextPage();
    pages.nextPage();
    QCOMPARE(f.doc().currentPage, 3);
    QVERIFY(!pages.hasPageAfterCurrent());
    pages.nextPage();
    QCOMPARE(f.doc().currentPage, 3);
    QCOMPARE(f.view.pageLabel, QStringLiteral("页：3/3"));
    QCOMPARE(f.view.pageBox, QStringLiteral("3"));
    QCOMPARE(f.view.text, EditorText::fromDocumentBytes(f.pageBytes(3)));
    // The shown page keeps the line break it begins with.
    QVERIFY(f.view.text.startsWith(u'\n'));
}

void DocumentControllerTest::numberButtonsAndGo()
{
    QVERIFY(writeFileBytes(path("big.txt"), threePageText()));
    Fixture f;
    f.open(path("big.txt"));
    PageView &pages = f.controller.pageView();

    // pageButtonClicked takes the 0-based slot: with the numbers {1, 2, 3, 0, 0}, slot 2 holds
    // page 3.
    pages.pageButtonClicked(2);
    QCOMPARE(f.doc().currentPage, 3);
    QCOMPARE(f.view.buttons.numbers, (std::array<int, 5>{1, 2, 3, 0, 0}));
    QCOMPARE(f.view.buttons.currentSlot, 2);
    // Slot 4 holds 0, a button with no page, so the click changes nothing.
    pages.pageButtonClicked(4); // empty button
    QCOMPARE(f.doc().currentPage, 3);

    // The text "2.9" leads to page 2.
    f.view.pageBox = "2.9";
    pages.go();
    QCOMPARE(f.doc().currentPage, 2);
    QCOMPARE(f.view.pageLabel, QStringLiteral("页：2/3"));

    // Each showing of a page puts the caret at its start.
    const QString pageTwo = EditorText::fromDocumentBytes(f.pageBytes(2));
    // Zero, non-numbers, empty text and -0.5 are ignored: the caret count stays, so no page is
    // shown again.
    for (const char *nothing : {"0", "abc", "", "-0.5"}) {
        const int shown = f.view.caretAtStartCount;
        f.view.pageBox = nothing;
        pages.go();
        QCOMPARE(f.view.caretAtStartCount, shown);
    }
    // Out of range: the current page is shown again from its start.
    for (const char *outside : {"7", "-3", "1e12"}) {
        const int shown = f.view.caretAtStartCount;
        f.view.pageBox = outside;
        pages.go();
        // caretAtStartCount counts showings of a page; one more means the current page was shown
        // again.
        QCOMPARE(f.view.caretAtStartCount, shown + 1);
        QCOMPARE(f.doc().currentPage, 2);
        QCOMPARE(f.view.text, pageTwo);
    }

    pages.goToPage(1);
    QCOMPARE(f.doc().currentPage, 1);
}

void DocumentControllerTest::storedPageAndPositionAreRestored()
{
    QVERIFY(writeFileBytes(path("big.txt"), threePageText()));
    Fixture f;
    // The reading list's record gives page and position as text, "3" and "500".
    f.list.recordPage = "3";
    f.list.recordPosition = "500";
    f.open(path("big.txt"));
    QCOMPARE(f.doc().currentPage, 3);
    QCOMPARE(f.view.pageLabel, QStringLiteral("页：3/3"));
    // The stored position is passed to reading as its progress value.
    QCOMPARE(f.reading.progressValues.last(), 500);
}

void DocumentControllerTest::storedPageOutOfRange_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("shown");
    // 9 is taken as the last page, 3; -2 as the first.
    QTest::newRow("beyond the last page") << "9" << 3;
    QTest::newRow("negative") << "-2" << 1;
}

// A record written for another version of the file still opens on a real page.
void DocumentControllerTest::storedPageOutOfRange()
{
    QFETCH(QString, stored);
    QFETCH(int, shown);
    QVERIFY(writeFileBytes(path("big.txt"), threePageText()));
    Fixture f;
    f.list.recordPage = stored;
    f.open(path("big.txt"));
    QCOMPARE(f.doc().currentPage, shown);
    QCOMPARE(f.view.text, EditorText::fromDocumentBytes(f.pageBytes(shown)));
    QCOMPARE(f.view.pageLabel, QStringLiteral("页：%1/3").arg(shown));
}

void DocumentControllerTest::editedPageIsSplicedBackOnSave()
{
    const QByteArray original = threePageText();
    QVERIFY(writeFileBytes(path("big.txt"), original));
    Fixture f;
    f.open(path("big.txt"));
    f.controller.pageView().nextPage();
    // pageBounds[1] and pageBounds[2] bound page 2 in wholeText; the save replaces those bytes
    // with the edited page.
    const qsizetype start = f.doc().pageBounds[1];
    const qsizetype length = f.doc().pageBounds[2] - start;

    QString edited = f.view.text;
    edited.insert(10, QStringLiteral("插入EDIT"));
    f.view.setEditorText(edited);
    QCOMPARE(f.fileKey(), QStringLiteral("文件*"));
    // The reading position when the save happens.
    f.reading.progressValues << 321;
    QVERIFY(f.controller.saveDocument());
    // The page shown afresh keeps the reading position.
    QCOMPARE(f.reading.progressValues.last(), 321);

    QByteArray expected = original;
    // Only page 2's range changes; pages 1 and 3 stay byte for byte.
    expected.replace(start, length, EditorText::toDocumentBytes(edited));
    const QByteArray saved = readFileBytes(path("big.txt"));
    // The sizes go through QCOMPARE so a mismatch reports both lengths; the bytes go through
    // QVERIFY, which prints no contents.
    QCOMPARE(saved.size(), expected.size());
    QVERIFY(saved == expected);
    QCOMPARE(f.doc().currentPage, 2);
    QCOMPARE(f.view.text, edited);
    QCOMPARE(f.fileKey(), QStringLiteral("文件"));
}

void DocumentControllerTest::editIsKeptWhenPageChangesUnsaved_data()
{
    QTest::addColumn<QString>("leave"); // how page 2 is left
    QTest::addColumn<int>("landing");   // the page shown afterwards
    QTest::newRow(">>") << ">>" << 3;
    QTest::newRow("<<") << "<<" << 1;
    QTest::newRow("number button") << "button 3" << 3;
    QTest::newRow("Go") << "go 3" << 3;
    // 9 is out of range, so page 2 is shown again with the edit still in place.
    QTest::newRow("Go out of range shows page 2 again") << "go 9" << 2;
    QTest::newRow("automatic turn") << "auto" << 3;
}

// A page left without saving keeps its edit: the mark stays and the next save writes it.
void DocumentControllerTest::editIsKeptWhenPageChangesUnsaved()
{
    QFETCH(QString, leave);
    QFETCH(int, landing);
    const QByteArray original = threePageText();
    QVERIFY(writeFileBytes(path("big.txt"), original));
    Fixture f;
    f.open(path("big.txt"));
    PageView &pages = f.controller.pageView();
    pages.nextPage();
    const qsizetype start = f.doc().pageBounds[1];
    const qsizetype length = f.doc().pageBounds[2] - start;
    QString edited = f.view.text;
    edited.insert(20, QStringLiteral("改动KEPT"));
    f.view.setEditorText(edited);

    // The Go cases put the text after "go " in the page box, "3" or "9".
    if (leave == ">>")
        pages.nextPage();
    else if (leave == "<<")
        pages.previousPage();
    else if (leave == "button 3")
        pages.pageButtonClicked(2);
    else if (leave == "auto")
        pages.turnPageAutomatically();
    else {
        f.view.pageBox = leave.mid(3);
        pages.go();
    }
    QCOMPARE(f.doc().currentPage, landing);
    QCOMPARE(f.fileKey(), QStringLiteral("文件*"));
    if (landing == 2)
        QCOMPARE(f.view.text, edited);

    // Leaving the page has already spliced the edit into wholeText, before any save.
    QByteArray expected = original;
    expected.replace(start, length, EditorText::toDocumentBytes(edited));
    QCOMPARE(f.doc().wholeText.size(), expected.size());
    QVERIFY(f.doc().wholeText == expected);
    QVERIFY(f.controller.saveDocument());
    QCOMPARE(f.fileKey(), QStringLiteral("文件"));
    const QByteArray saved = readFileBytes(path("big.txt"));
    QCOMPARE(saved.size(), expected.size());
    QVERIFY(saved == expected);
    // After the save a page change clears the mark again.
    pages.goToPage(2);
    QCOMPARE(f.view.text, edited);
    QCOMPARE(f.fileKey(), QStringLiteral("文件"));
}

// Page 2 cut down to one line merges with page 3: a click on the button of page 3
// shows page 2 afresh, and a further edit of it is saved too.
void DocumentControllerTest::keptEditThatRemovesTheClickedPage()
{
    const QByteArray original = threePageText();
    QVERIFY(writeFileBytes(path("big.txt"), original));
    Fixture f;
    f.open(path("big.txt"));
    PageView &pages = f.controller.pageView();
    pages.nextPage();
    const qsizetype start = f.doc().pageBounds[1];
    const qsizetype end = f.doc().pageBounds[2];
    // Page 2 becomes a break and one character, too short to stand alone, so the document falls to
    // two pages.
    f.view.setEditorText(QStringLiteral("\n短"));
    pages.pageButtonClicked(2); // page 3
    QCOMPARE(f.doc().pageCount(), 2);
    QCOMPARE(f.doc().currentPage, 2);
    QCOMPARE(f.view.text, EditorText::fromDocumentBytes(f.pageBytes(2)));
    QCOMPARE(f.fileKey(), QStringLiteral("文件*"));

    // A further edit of the merged page, which the save must also write.
    f.view.setEditorText(QStringLiteral("又") + f.view.text);
    QVERIFY(f.controller.saveDocument());
    // Everything before start and from end on is the original; only the range of the former page 2
    // changes, to the encoded new text.
    const QByteArray expected = original.first(start) + QByteArray("\xD3\xD6\r\n\xB6\xCC") + original.sliced(end);
    QVERIFY(readFileBytes(path("big.txt")) == expected);
}

// A load takes the text from the file: edits kept from another page are gone, and so is the mark.
void DocumentControllerTest::loadingAgainDropsKeptEdits()
{
    const QByteArray original = threePageText();
    QVERIFY(writeFileBytes(path("big.txt"), original));
    Fixture f;
    f.open(path("big.txt"));
    f.view.setEditorText(QStringLiteral("改") + f.view.text);
    f.controller.pageView().nextPage();
    QCOMPARE(f.fileKey(), QStringLiteral("文件*"));
    // loadDocument reads the current path again.
    f.controller.loadDocument();
    QCOMPARE(f.fileKey(), QStringLiteral("文件"));
    QVERIFY(f.doc().wholeText == original);
}

void DocumentControllerTest::automaticTurnKeepsReading()
{
    QVERIFY(writeFileBytes(path("big.txt"), threePageText()));
    Fixture f;
    f.open(path("big.txt"));
    // Reading is set running, and the earlier records are cleared, so only the turn's calls
    // remain.
    f.reading.reading = true;
    f.reading.calls.clear();
    f.reading.progressValues.clear();
    PageView &pages = f.controller.pageView();
    QVERIFY(pages.hasPageAfterCurrent());
    pages.turnPageAutomatically();
    QCOMPARE(f.doc().currentPage, 2);
    // The page is stored as text, the form the reading list's record uses.
    QCOMPARE(f.doc().storedPage, QStringLiteral("2"));
    // Reading is told, not stopped: whether it goes on is its own rule.
    QCOMPARE(f.reading.calls, (QStringList{"pageTurned", "saveList"}));
    // No progress value is set, so the turn leaves reading's position to reading.
    QVERIFY(f.reading.progressValues.isEmpty());
    QCOMPARE(f.view.text, EditorText::fromDocumentBytes(f.pageBytes(2)));
}

void DocumentControllerTest::pageShownByHandStopsReading()
{
    QVERIFY(writeFileBytes(path("big.txt"), threePageText()));
    Fixture f;
    f.open(path("big.txt"));
    f.reading.reading = true;
    f.reading.calls.clear();
    f.controller.pageView().nextPage();
    // Only "stop" is recorded: a page shown by hand tells reading of no turn and saves no list.
    QCOMPARE(f.reading.calls, QStringList{"stop"});
}

void DocumentControllerTest::modifiedMark()
{
    QVERIFY(writeFileBytes(path("a.txt"), "abc"));
    Fixture f;
    f.open(path("a.txt"));
    QCOMPARE(f.fileKey(), QStringLiteral("文件"));
    f.view.setEditorText("abcd");
    QCOMPARE(f.fileKey(), QStringLiteral("文件*"));
    f.view.setEditorText("abcde");
    QCOMPARE(f.fileKey(), QStringLiteral("文件*"));
    QVERIFY(f.controller.saveDocument());
    QCOMPARE(f.fileKey(), QStringLiteral("文件"));
    // The window state agrees with the mark.
    QVERIFY(!f.state.documentModified());
    f.view.setEditorText("abcdef");
    QCOMPARE(f.fileKey(), QStringLiteral("文件*"));
    // A load puts its own text in: no mark, whatever the editor reported meanwhile.
    f.open(path("a.txt"));
    // The file holds "abcde" from the save, not the unsaved "abcdef".
    QCOMPARE(f.view.text, QStringLiteral("abcde"));
    QCOMPARE(f.fileKey(), QStringLiteral("文件"));
    f.view.setEditorText("x");
    f.controller.newDocument();
    // newDocument clears the mark even after an edit.
    QCOMPARE(f.fileKey(), QStringLiteral("文件"));
}

void DocumentControllerTest::newDocumentClearsThePageView()
{
    QVERIFY(writeFileBytes(path("big.txt"), threePageText()));
    Fixture f;
    f.open(path("big.txt"));
    f.controller.newDocument();
    QVERIFY(!f.view.pageBarVisible);
    // A default PageButtonNumbers is the empty button row.
    QCOMPARE(f.view.buttons, PageButtonNumbers{});
    QCOMPARE(f.state.caption(), QStringLiteral("Vellora 5.9"));
    QCOMPARE(f.view.text, QString());
    QVERIFY(f.doc().wholeText.isEmpty());
    QVERIFY(f.doc().path.isEmpty());
    // Page 0 stands for a document that is not paged.
    QCOMPARE(f.doc().currentPage, 0);
}

void DocumentControllerTest::openDialogUsesRememberedFolder()
{
    QVERIFY(writeFileBytes(path("a.txt"), "abc"));
    Fixture f;
    f.settings.setText(QStringLiteral("初始目录"), QStringLiteral("/somewhere/"));
    f.dialogs.openAnswer = path("a.txt");
    f.controller.openDocument();
    // The dialog opened in the remembered folder; after the open, that setting is the opened
    // file's folder, with a trailing slash.
    QCOMPARE(f.dialogs.foldersShown, QStringList{"/somewhere/"});
    QCOMPARE(f.folder(), m_dir->path() + "/");
    QCOMPARE(f.view.text, QStringLiteral("abc"));

    f.dialogs.openAnswer.clear(); // cancelled: nothing changes
    f.controller.openDocument();
    QCOMPARE(f.view.text, QStringLiteral("abc"));
}

void DocumentControllerTest::droppingSeveralFilesLoadsNothing()
{
    QVERIFY(writeFileBytes(path("a.txt"), "a"));
    Fixture f;
    // Dropped paths come as one string separated by CRLF; with three of them all are selected and
    // none is loaded.
    const QString dropped = path("a.txt") + "\r\n/other/b.txt\r\n/other/c.txt";
    f.controller.acceptDroppedFiles(dropped);
    QCOMPARE(f.list.selected, (QStringList{path("a.txt"), "/other/b.txt", "/other/c.txt"}));
    QCOMPARE(f.folder(), m_dir->path() + "/");
    QVERIFY(f.doc().path.isEmpty());
    QCOMPARE(f.view.text, QString());
    // Exactly one reading list save for the drop.
    QCOMPARE(f.reading.calls.count("saveList"), 1);
}

void DocumentControllerTest::droppingOneFileLoadsIt()
{
    QVERIFY(writeFileBytes(path("a.txt"), "dropped"));
    Fixture f;
    f.controller.acceptDroppedFiles(path("a.txt"));
    QCOMPARE(f.doc().path, path("a.txt"));
    QCOMPARE(f.view.text, QStringLiteral("dropped"));
    QCOMPARE(f.folder(), m_dir->path() + "/");
}

void DocumentControllerTest::saveWithoutPathAsksForOne()
{
    Fixture f;
    f.view.setEditorText("abc");
    QCOMPARE(f.fileKey(), QStringLiteral("文件*"));
    // No saveAnswer is set, so the dialog counts as cancelled: the save fails and the mark stays.
    QVERIFY(!f.controller.saveDocument()); // dialog cancelled
    QCOMPARE(f.dialogs.saveDialogs, 1);
    QCOMPARE(f.fileKey(), QStringLiteral("文件*"));

    f.dialogs.saveAnswer = path("new.txt");
    QVERIFY(f.controller.saveDocument());
    QCOMPARE(readFileBytes(path("new.txt")), QByteArray("abc"));
    QCOMPARE(f.state.caption(), QStringLiteral("Vellora 5.9  [ new.txt ]"));
    QCOMPARE(f.fileKey(), QStringLiteral("文件"));
    // The new path becomes the reading list's selection.
    QCOMPARE(f.list.selected, QStringList{path("new.txt")});
}

void DocumentControllerTest::saveAsWritesTheNewFile()
{
    QVERIFY(writeFileBytes(path("big.txt"), threePageText()));
    Fixture f;
    f.open(path("big.txt"));
    f.dialogs.saveAnswer = path("copy.txt");
    QVERIFY(f.controller.saveDocumentAs());
    // The whole paged document, not the page.
    QVERIFY(readFileBytes(path("copy.txt")) == threePageText());
    QCOMPARE(f.doc().fileName, QStringLiteral("copy.txt"));
}

void DocumentControllerTest::failedWriteLeavesOldFileIntact_data()
{
    QTest::addColumn<bool>("paged");
    QTest::newRow("whole text") << false;
    QTest::newRow("edited page") << true;
}

void DocumentControllerTest::failedWriteLeavesOldFileIntact()
{
    QFETCH(bool, paged);
    const QString file = path("keep.txt");
    // The new contents outgrow the 4096-byte limit set below: 200000 characters when not paged,
    // the whole three-page text when paged.
    const QByteArray contents = paged ? threePageText() : QByteArray("old contents");
    QVERIFY(writeFileBytes(file, contents));
    Fixture f;
    f.open(file);
    QCOMPARE(f.doc().isPaged(), paged);
    f.view.setEditorText(paged ? f.view.text + QStringLiteral("edit") : QString(200000, u'x'));

    // A file-size limit makes the write fail the way a full disk does.
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Without this, passing the file-size limit sends SIGXFSZ, which ends the process; ignored,
    // the write just fails.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = f.controller.saveDocument();
    // Limit and handler are put back before any QVERIFY, since a failing check returns from the
    // test at once.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!written);
    QVERIFY(readFileBytes(file) == contents);
    QVERIFY(f.view.status.startsWith(QStringLiteral("  保存失败：keep.txt")));
    QCOMPARE(f.fileKey(), QStringLiteral("文件*"));
    // Only keep.txt is in the folder: the failed save leaves no other file behind.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"keep.txt"});
}

void DocumentControllerTest::failedSaveIsToldAndKeptOnTheStatusLine()
{
    QVERIFY(QDir().mkpath(path("sub")));
    const QString file = path("sub/a.txt");
    QVERIFY(writeFileBytes(file, "old"));
    Fixture f;
    f.open(file);
    // With its folder gone, the file cannot be written again.
    QVERIFY(QDir(path("sub")).removeRecursively());
    f.view.setEditorText("new");
    f.reading.calls.clear();

    QVERIFY(!f.controller.saveDocument());
    QCOMPARE(f.view.status, QStringLiteral("  保存失败：a.txt ( ") + file + QStringLiteral(" ) "));
    // Exactly one failure notice, and it names the path.
    QCOMPARE(f.failures.texts.size(), 1);
    QVERIFY(f.failures.texts.first().contains(file));
    QCOMPARE(f.fileKey(), QStringLiteral("文件*"));
    QCOMPARE(f.doc().path, file);
    QCOMPARE(f.view.text, QStringLiteral("new"));

    // A save that works says so and tells no failure.
    QVERIFY(QDir().mkpath(path("sub")));
    QVERIFY(f.controller.saveDocument());
    QVERIFY(f.view.status.startsWith(QStringLiteral("  已保存：a.txt")));
    // The successful save adds no notice: the count is still 1.
    QCOMPARE(f.failures.texts.size(), 1);
}

void DocumentControllerTest::smallSaveOnAFullDiskIsAFailure_data()
{
    QTest::addColumn<bool>("realDisk");
    QTest::newRow("file-size limit of 0 bytes") << false;
    QTest::newRow("full 64 KiB tmpfs") << true;
}

// A few bytes fit in a write buffer: the failure only shows when they go to the disk.
void DocumentControllerTest::smallSaveOnAFullDiskIsAFailure()
{
    QFETCH(bool, realDisk);
    SmallTmpfs disk;
    // The tmpfs row needs a mount; when none can be made the row is skipped with the reason.
    if (realDisk && !disk.isMounted())
        QSKIP(qPrintable(disk.whyNot()));
    const QString folder = realDisk ? disk.path() : m_dir->path();
    const QString file = folder + QStringLiteral("/small.txt");
    QVERIFY(writeFileBytes(file, "old"));
    Fixture f;
    f.open(file);
    f.view.setEditorText(QStringLiteral("new"));

    bool written = false;
    if (realDisk) {
        QVERIFY(disk.fill());
        written = f.controller.saveDocument();
    } else {
        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = old;
        // With a limit of 0, any byte written fails.
        none.rlim_cur = 0;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &none), 0);
        written = f.controller.saveDocument();
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }

    QVERIFY(!written);
    QCOMPARE(readFileBytes(file), QByteArray("old"));
    QCOMPARE(f.failures.texts.size(), 1);
    QVERIFY(f.view.status.startsWith(QStringLiteral("  保存失败：small.txt")));
    QCOMPARE(f.fileKey(), QStringLiteral("文件*"));
    QStringList expected{QStringLiteral("small.txt")};
    if (realDisk)
        expected.prepend(QStringLiteral("filler"));
    // Hidden files are listed too, so any leftover file would show; on the tmpfs, the filler that
    // filled the disk comes first by name.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

void DocumentControllerTest::saveAsThatFailsKeepsThePath_data()
{
    QTest::addColumn<bool>("hadPath");
    QTest::newRow("opened document") << true;
    QTest::newRow("never saved") << false;
}

void DocumentControllerTest::saveAsThatFailsKeepsThePath()
{
    QFETCH(bool, hadPath);
    const QString own = path("own.txt");
    Fixture f;
    if (hadPath) {
        QVERIFY(writeFileBytes(own, "own"));
        f.open(own);
    }
    f.view.setEditorText("edited");
    const QString caption = f.state.caption();
    const QStringList selected = f.list.selected;
    // The folder does not exist, so writing there fails.
    const QString nowhere = path("no such folder/x.txt");
    f.dialogs.saveAnswer = nowhere;

    // With a path, Save As asks for the new name; without one, a plain save asks through the same
    // dialog.
    QVERIFY(hadPath ? !f.controller.saveDocumentAs() : !f.controller.saveDocument());
    QCOMPARE(f.doc().path, hadPath ? own : QString());
    QCOMPARE(f.doc().fileName, hadPath ? QStringLiteral("own.txt") : QString());
    QCOMPARE(f.state.caption(), caption);
    QCOMPARE(f.list.selected, selected);
    QCOMPARE(f.fileKey(), QStringLiteral("文件*"));
    // The failure status names the file that was tried, not the document's own.
    QCOMPARE(f.view.status, QStringLiteral("  保存失败：x.txt ( ") + nowhere + QStringLiteral(" ) "));
    QCOMPARE(f.failures.texts.size(), 1);
    QVERIFY(f.failures.texts.first().contains(nowhere));
    if (hadPath) {
        // The next plain save still goes to the document's own file.
        QVERIFY(f.controller.saveDocument());
        QCOMPARE(readFileBytes(own), QByteArray("edited"));
    }
}

void DocumentControllerTest::unreadableFileKeepsTheShownDocument_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("a folder") << true;
    QTest::newRow("no read permission") << false;
}

void DocumentControllerTest::unreadableFileKeepsTheShownDocument()
{
    QFETCH(bool, folder);
    const QString bad = path("bad.txt");
    if (folder) {
        // A folder at the path cannot be read as a file.
        QVERIFY(QDir().mkpath(bad));
    } else {
        // Root reads files whatever their permission bits, so the second row cannot fail for it.
        if (geteuid() == 0)
            QSKIP("root reads every file");
        QVERIFY(writeFileBytes(bad, "secret"));
        // Only the owner's write permission is left, so the file cannot be read.
        QVERIFY(QFile::setPermissions(bad, QFileDevice::WriteOwner));
    }
    QVERIFY(writeFileBytes(path("shown.txt"), "shown"));
    Fixture f;
    f.open(path("shown.txt"));
    f.view.setEditorText("shown, edited");
    f.reading.calls.clear();

    f.open(bad);
    QCOMPARE(f.doc().path, path("shown.txt"));
    QCOMPARE(f.view.text, QStringLiteral("shown, edited"));
    QCOMPARE(f.fileKey(), QStringLiteral("文件*"));
    QCOMPARE(f.state.caption(), QStringLiteral("Vellora 5.9  [ shown.txt ]"));
    QCOMPARE(f.list.selected, QStringList{path("shown.txt")});
    // Reading is neither told nor stopped when a load fails.
    QCOMPARE(f.reading.calls, QStringList());
    QCOMPARE(f.failures.texts.size(), 1);
    QVERIFY(f.failures.texts.first().contains(bad));

    // Dropped, or loaded by path from elsewhere, it is told the same way.
    f.controller.acceptDroppedFiles(bad);
    QCOMPARE(f.failures.texts.size(), 2);
    QCOMPARE(f.doc().path, path("shown.txt"));
}

void DocumentControllerTest::importKeepsSmallTextInEditor()
{
    Fixture f;
    // The imported text is small, so it stays in the editor with no path and the plain caption.
    f.dialogs.importAnswer = DocumentDialogs::ImportedText{QStringLiteral("imported\ntext"), "x.html"};
    f.controller.importWithEditorDialog();
    QCOMPARE(f.view.text, QStringLiteral("imported\ntext"));
    QVERIFY(f.doc().path.isEmpty());
    QCOMPARE(f.state.caption(), QStringLiteral("Vellora 5.9"));
}

void DocumentControllerTest::importPagesLargeText()
{
    Fixture f;
    const QString text = EditorText::fromDocumentBytes(threePageText());
    // Text from threePageText is large enough to be paged after import.
    f.dialogs.importAnswer = DocumentDialogs::ImportedText{text, "big.rtf"};
    f.controller.importWithEditorDialog();
    QCOMPARE(f.doc().pageCount(), 3);
    // The caption shows the source name even though the document has no path.
    QCOMPARE(f.state.caption(), QStringLiteral("Vellora 5.9  [ big.rtf ]"));
    QVERIFY(f.doc().path.isEmpty());
    QCOMPARE(f.fileKey(), QStringLiteral("文件"));
    f.dialogs.saveAnswer = path("saved.txt");
    // With no path the save asks for one and writes the whole text, all three pages.
    QVERIFY(f.controller.saveDocument());
    QVERIFY(readFileBytes(path("saved.txt")) == threePageText());
}

// Runs with a core application object and no widgets.
QTEST_GUILESS_MAIN(DocumentControllerTest)
#include "tst_documentcontroller.moc"
