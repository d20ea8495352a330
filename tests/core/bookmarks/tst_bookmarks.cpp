/*
 * These tests cover the bookmark store and its controller. They check how a document name becomes
 * a bookmark file name that stays inside one folder, and how records are parsed, made storable,
 * written as GB18030 and removed when empty. They also check how BookmarkController adds, renames,
 * deletes, moves, saves and goes to bookmarks. FakeDocument plays the editor, reporting a name,
 * page and selection, and PagedDocument adds real page splitting through PageLayout and records
 * every goTo request. Fixture binds a controller to a temporary folder and a FakeDocument, and
 * addAt selects before openForAdding because the selection is taken at opening. Tests read the
 * file on disk after each step, since add and move save at once while rename and delete stay
 * pending until saved or closed.
 */
#include "core/bookmarks/BookmarkController.h"
#include "core/bookmarks/BookmarkFile.h"
#include "core/common/GbkCodec.h"
#include "core/documents/EditorText.h"
#include "core/documents/PageLayout.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace vellora;

namespace {

using Rows = QList<Bookmark>;

// Returns an empty array when the file cannot be opened, so a missing file compares as empty.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    // Creates the parent folder first so bytes can be placed inside the bookmark folder before it
    // exists; a failing QVERIFY returns only from this helper.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The editor as the bookmarks see it: a file name, the page shown and a
// selection.
class FakeDocument : public BookmarkDocument {
public:
    QString name;
    int page = 0;
    QString text; // the shown page or text
    int start = 0;
    int length = 0;

    QString fileName() const override { return name; }
    int currentPage() const override { return page; }
    int selectionStart() const override { return start; }
    int selectionLength() const override { return length; }
    // QString::mid clamps, so a selection past the end yields a shorter or empty text.
    QString selectedText() const override { return text.mid(start, length); }
    void select(int s, int l)
    {
        start = s;
        length = l;
    }
};

// A paged document laid out by the page rules with a small page size: a page
// turn shows that page's text, and "定位到" selects in it, clamped to the text.
class PagedDocument : public FakeDocument, public BookmarkNavigation {
public:
    // whole holds the document's raw bytes; the page text is decoded from a slice of them in show.
    QByteArray whole;
    // Page k spans bounds[k-1] up to bounds[k], so n+1 offsets describe n pages.
    QList<qsizetype> bounds;
    // Every goTo target is recorded, including ones that turn no page.
    QList<BookmarkTarget> requests;
    int readingPosition = -1;

    PagedDocument(const QByteArray &bytes, qsizetype pageSize)
        : whole(bytes), bounds(PageLayout::split(bytes, pageSize))
    {
        name = QStringLiteral("长篇.txt");
        // This reads bounds[0] and bounds[1], so the bytes must give at least one page.
        show(1);
    }
    int pageCount() const { return int(bounds.size()) - 1; }
    // Decodes only this page's bytes and clears the selection, as a page turn in the editor would.
    void show(int k)
    {
        page = k;
        text = EditorText::fromDocumentBytes(QByteArrayView(whole).sliced(bounds[k - 1], bounds[k] - bounds[k - 1]));
        select(0, 0);
    }
    void goTo(const BookmarkTarget &target) override
    {
        // The request is recorded before any checks, so tests see out-of-range targets too.
        requests << target;
        // Page 0 or a page beyond the end keeps the shown page; the selection then applies to it.
        if (target.page >= 1 && target.page <= pageCount())
            show(target.page);
        // The start is clamped to the text and the length to what is left after it: with 10
        // characters, start 12 and length 3 give start 10 and length 0.
        const int s = std::clamp(target.start, 0, int(text.size()));
        select(s, std::clamp(target.length, 0, int(text.size()) - s));
        readingPosition = s;
    }
};

// dir is declared before controller, so dir.path() exists when controller is initialised in
// declaration order.
struct Fixture {
    QTemporaryDir dir;
    FakeDocument document;
    BookmarkController controller{dir.path()};
    Fixture(const QString &name = QStringLiteral("a.txt"))
    {
        document.name = name;
        // Sixteen characters: four four-character sentences.
        document.text = QStringLiteral("第一句。第二句。第三句。第四句。");
        controller.setDocument(document);
    }
    QString file() const { return BookmarkFile::pathFor(dir.path(), document.name); }
    // The selection is set before openForAdding because the controller stores the selection it
    // sees at opening.
    void addAt(int start, int length, const QString &name)
    {
        document.select(start, length);
        controller.openForAdding();
        controller.add(name);
    }
};

} // namespace

class BookmarksTest : public QObject {
    Q_OBJECT
private slots:
    void fileNameStaysInTheFolder_data();
    void fileNameStaysInTheFolder();
    void longNamesAreCutAndToldApart();
    void parse_data();
    void parse();
    void fileRoundTrip();
    void separatorsInNamesCannotShiftFields_data();
    void separatorsInNamesCannotShiftFields();
    void writeRemovesTheFileWhenNothingIsLeft();
    void staleTemporariesOfBookmarkFilesGo();

    void addTakesSelectionPageAndProposedName();
    void emptyNameAddsNothing();
    void renameKeepsOldNameWhenEmptied();
    void deleteSelectsNextOrPrevious_data();
    void deleteSelectsNextOrPrevious();
    void deletingOneByOneAndClosingLeavesNoFile();
    void pendingChangesAreSavedWhenTheProgramEnds();
    void removeAllDeletesTheFile();
    void dragMovesAndSaves();
    void sameFileNameSharesTheList();
    void newDocumentSavesPendingChangesAndRefills();
    void unreadableFileIsNotOverwritten();
    void failedWriteKeepsChangesPending();
    void goToTurnsToTheBookmarkedPage();
    void goToWithoutSelectionDoesNothing();
};

void BookmarksTest::fileNameStaysInTheFolder_data()
{
    // The expected names show the rules. Only the last component of a path with forward slashes is
    // kept; backslash, colon, characters invalid on Windows, control characters and lone
    // surrogates become "_"; and trailing dots and spaces become "_", as in "a. ." giving "a___".
    QTest::addColumn<QString>("documentName");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << QStringLiteral("a.txt") << QStringLiteral("书签-a.txt");
    QTest::newRow("chinese") << QStringLiteral("红楼梦.txt") << QStringLiteral("书签-红楼梦.txt");
    QTest::newRow("no document file") << QString() << QStringLiteral("书签-");
    QTest::newRow("parent folder") << QStringLiteral("../x") << QStringLiteral("书签-x");
    QTest::newRow("dot dot alone") << QStringLiteral("..") << QStringLiteral("书签-__");
    QTest::newRow("path: last component") << QStringLiteral("a/b") << QStringLiteral("书签-b");
    QTest::newRow("absolute path") << QStringLiteral("/home/u/书/a.txt") << QStringLiteral("书签-a.txt");
    QTest::newRow("trailing separator") << QStringLiteral("a/") << QStringLiteral("书签-");
    QTest::newRow("backslash") << QStringLiteral("..\\..\\x") << QStringLiteral("书签-.._.._x");
    QTest::newRow("drive colon") << QStringLiteral("a:b") << QStringLiteral("书签-a_b");
    QTest::newRow("windows-invalid") << QStringLiteral("<a>\"b|c?d*") << QStringLiteral("书签-_a__b_c_d_");
    QTest::newRow("control characters") << QStringLiteral("a\tb\nc\x7f") << QStringLiteral("书签-a_b_c_");
    QTest::newRow("trailing dots and spaces") << QStringLiteral("a. .") << QStringLiteral("书签-a___");
    QTest::newRow("leading dot is no trick after the prefix") << QStringLiteral(".x") << QStringLiteral("书签-.x");
    QTest::newRow("outside the basic plane") << QStringLiteral("𠀀.txt") << QStringLiteral("书签-𠀀.txt");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + QStringLiteral("a") << QStringLiteral("书签-_a");
}

void BookmarksTest::fileNameStaysInTheFolder()
{
    QFETCH(QString, documentName);
    QFETCH(QString, expected);
    QCOMPARE(BookmarkFile::fileNameFor(documentName), expected);

    // The file really lands in the folder, and only there.
    QTemporaryDir dir;
    // Writing a file and listing both folders proves the name cannot step out: the bookmark folder
    // holds only the expected file, and the root holds only that folder.
    const QString path = BookmarkFile::pathFor(dir.path(), documentName);
    const QString folder = BookmarkFile::folderIn(dir.path());
    QCOMPARE(QFileInfo(path).absolutePath(), folder);
    QVERIFY(BookmarkFile::write(path, {{QStringLiteral("书签"), 0, 1, 2}}));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{expected});
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{BookmarkFile::FolderName});
}

void BookmarksTest::longNamesAreCutAndToldApart()
{
    // 300 CJK characters take 900 UTF-8 bytes, so fileNameFor has to cut to 200 bytes or fewer,
    // and two names differing only after the cut must still map apart.
    const QString one = QString(300, QChar(0x4E00)) + QStringLiteral("1.txt");
    const QString two = QString(300, QChar(0x4E00)) + QStringLiteral("2.txt");
    const QString first = BookmarkFile::fileNameFor(one);
    QVERIFY(first.startsWith(BookmarkFile::FilePrefix + QChar(0x4E00)));
    QVERIFY(first.toUtf8().size() <= 200);
    QVERIFY(first != BookmarkFile::fileNameFor(two));
    // The same input always maps to the same cut name, so a long-named document finds its file
    // again.
    QCOMPARE(BookmarkFile::fileNameFor(one), first);

    QTemporaryDir dir;
    const QString path = BookmarkFile::pathFor(dir.path(), one);
    QVERIFY(BookmarkFile::write(path, {{QStringLiteral("长"), 0, 0, 1}}));
    QCOMPARE(BookmarkFile::read(path).rows.size(), 1);
}

void BookmarksTest::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Rows>("expected");

    // A record is "++name++page++start++length++<//>" followed by a line break, and rows are name,
    // page, start and length.
    QTest::newRow("empty") << QString() << Rows{};
    QTest::newRow("two lines") << QStringLiteral("++甲++0++5++3++<//>\r\n++乙++3++120++0++<//>\r\n")
                               << Rows{{QStringLiteral("甲"), 0, 5, 3}, {QStringLiteral("乙"), 3, 120, 0}};
    QTest::newRow("text after the last record end is ignored")
        << QStringLiteral("++甲++0++5++3++<//>\r\n++乙++1++2++3++") << Rows{{QStringLiteral("甲"), 0, 5, 3}};
    QTest::newRow("line feeds only") << QStringLiteral("++a++1++2++3++<//>\n++b++4++5++6++<//>\n")
                                     << Rows{{QStringLiteral("a"), 1, 2, 3}, {QStringLiteral("b"), 4, 5, 6}};
    QTest::newRow("no line break after the last")
        << QStringLiteral("++a++1++2++3++<//>") << Rows{{QStringLiteral("a"), 1, 2, 3}};
    // "++a++1++2<//>" has only a name and two numbers, so that row is dropped and parsing goes on
    // with the next record.
    QTest::newRow("four fields are too few")
        << QStringLiteral("++a++1++2<//>\r\n++b++1++2++3++<//>") << Rows{{QStringLiteral("b"), 1, 2, 3}};
    QTest::newRow("empty name skipped") << QStringLiteral("++++1++2++3++<//>\r\n") << Rows{};
    // The four rows show the rejects: "x" is not a number, -2 is negative, and 99999999999 exceeds
    // a 32-bit int; only "d" survives.
    QTest::newRow("numbers that are not numbers skipped") << QStringLiteral("++a++x++2++3++<//>\r\n++b++1++-2++3++<//"
                                                                            ">\r\n++c++1++2++99999999999++<//>\r\n"
                                                                            "++d++7++8++9++<//>\r\n")
                                                          << Rows{{QStringLiteral("d"), 7, 8, 9}};
    QTest::newRow("extra fields after the length")
        << QStringLiteral("++a++1++2++3++extra++<//>\r\n") << Rows{{QStringLiteral("a"), 1, 2, 3}};
    QTest::newRow("garbage") << QStringLiteral("\x01\xff<//><//>++++<//>+") << Rows{};
}

void BookmarksTest::parse()
{
    QFETCH(QString, text);
    QFETCH(Rows, expected);
    QCOMPARE(BookmarkFile::parse(text), expected);
}

void BookmarksTest::fileRoundTrip()
{
    QTemporaryDir dir;
    const QString path = BookmarkFile::pathFor(dir.path(), QStringLiteral("a.txt"));
    // Names with symbols outside the basic plane and names of spaces alone must come back
    // unchanged.
    const Rows rows = {{QStringLiteral("第三回 宝玉"), 3, 1024, 60},
                       {QStringLiteral("€ 𠀀 ㊣ English"), 0, 0, 0},
                       {QStringLiteral("   "), 12, 7, 1}};
    QVERIFY(BookmarkFile::write(path, rows));
    QCOMPARE(BookmarkFile::read(path).rows, rows);

    // The exact bytes: GB18030, the line format, no byte-order mark.
    QVERIFY(BookmarkFile::write(path, {{QStringLiteral("书签"), 2, 10, 5}}));
    QCOMPARE(fileBytes(path), GbkCodec::encode(QStringLiteral("++书签++2++10++5++<//>\r\n")));
    // The file's first bytes are the field marker, so no byte-order mark precedes it.
    QCOMPARE(fileBytes(path).left(4), QByteArray("++\xca\xe9"));

    // Bytes that are no GB18030 do not stop the rows that are.
    writeBytes(path, QByteArray("++\x81\x30++1++2++3++<//>\r\n++ok++4++5++6++<//>\r\n"));
    const Rows read = BookmarkFile::read(path).rows;
    // Two rows come back, so the row with bad bytes is not dropped and the next row still parses.
    QCOMPARE(read.size(), 2);
    QCOMPARE(read[1], (Bookmark{QStringLiteral("ok"), 4, 5, 6}));

    QVERIFY(BookmarkFile::read(dir.filePath(QStringLiteral("missing"))).rows.isEmpty());
    // A missing file is empty but not unreadable, unlike the folder-at-the-path case further down.
    QVERIFY(!BookmarkFile::read(dir.filePath(QStringLiteral("missing"))).unreadable);
}

void BookmarksTest::separatorsInNamesCannotShiftFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");

    // "+" becomes the full-width plus, the record end is broken by a full-width slash, and each
    // line break, "\r\n" included, becomes a single space.
    QTest::newRow("field separator") << QStringLiteral("a++b") << QStringLiteral("a＋＋b");
    QTest::newRow("plus at the end") << QStringLiteral("C+") << QStringLiteral("C＋");
    QTest::newRow("plus at the start") << QStringLiteral("+1") << QStringLiteral("＋1");
    QTest::newRow("record end") << QStringLiteral("x<//>y") << QStringLiteral("x<／/>y");
    QTest::newRow("line breaks") << QStringLiteral("一\r\n二\n三\r四") << QStringLiteral("一 二 三 四");
    QTest::newRow("plain stays") << QStringLiteral("a+b c/d <b>") << QStringLiteral("a＋b c/d <b>");
}

void BookmarksTest::separatorsInNamesCannotShiftFields()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);
    QCOMPARE(BookmarkFile::storableName(name), stored);
    // storableName must leave its own result unchanged, so names stored once never drift.
    QCOMPARE(BookmarkFile::storableName(stored), stored);

    const Rows rows = {{name, 4, 5, 6}, {QStringLiteral("after"), 7, 8, 9}};
    const Rows expected = {{stored, 4, 5, 6}, {QStringLiteral("after"), 7, 8, 9}};
    // After a hostile name the following row must still parse with its own fields.
    QCOMPARE(BookmarkFile::parse(BookmarkFile::format(rows)), expected);
}

void BookmarksTest::writeRemovesTheFileWhenNothingIsLeft()
{
    QTemporaryDir dir;
    const QString path = BookmarkFile::pathFor(dir.path(), QStringLiteral("a.txt"));
    QVERIFY(BookmarkFile::write(path, {{QStringLiteral("a"), 0, 0, 1}}));
    QVERIFY(QFile::exists(path));
    // A row with an empty name is not written, so this list counts as empty and the file is
    // removed.
    QVERIFY(BookmarkFile::write(path, {{QString(), 0, 0, 1}}));
    QVERIFY(!QFile::exists(path));
    // Writing nothing when no file exists still succeeds.
    QVERIFY(BookmarkFile::write(path, {}));
}

void BookmarksTest::staleTemporariesOfBookmarkFilesGo()
{
    QTemporaryDir dir;
    // The return value is the number of files removed.
    QCOMPARE(BookmarkFile::removeStaleTemporaries(dir.path()), 0); // no folder yet
    const QString folder = BookmarkFile::folderIn(dir.path());
    // Only "." plus a bookmark file name plus the temporary suffix ending in a code like "Ab12Cd"
    // is removed; another prefix, or "short" in place of that code, is kept.
    const QStringList left = {QStringLiteral(".书签-a.txt.vellora-tmp-Ab12Cd"),
                              QStringLiteral(".书签-.vellora-tmp-Ab12Cd")};
    const QStringList kept = {QStringLiteral("书签-a.txt"), QStringLiteral(".other.vellora-tmp-Ab12Cd"),
                              QStringLiteral(".书签-a.txt.vellora-tmp-short")};
    for (const QString &name : left + kept)
        writeBytes(QDir(folder).filePath(name), "x");
    QCOMPARE(BookmarkFile::removeStaleTemporaries(dir.path()), 2);
    QStringList remaining = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    remaining.sort();
    QStringList expected = kept;
    expected.sort();
    QCOMPARE(remaining, expected);
}

void BookmarksTest::addTakesSelectionPageAndProposedName()
{
    Fixture f;
    // 100 characters, of which the proposed name takes the first 60: 30 CJK characters and 30 "e".
    f.document.text = QString(30, QChar(0x4E2D)) + QString(70, QLatin1Char('e'));
    f.document.page = 2;
    f.document.select(0, 100);
    QSignalSpy captions(&f.controller, &BookmarkController::captionChanged);
    const QString proposal = f.controller.openForAdding();
    QCOMPARE(proposal, QString(30, QChar(0x4E2D)) + QString(30, QLatin1Char('e')));
    QCOMPARE(f.controller.caption(), QStringLiteral("书签-a.txt"));
    QCOMPARE(captions.size(), 1);

    // The selection remembered at opening counts, not the one at "添加".
    f.document.select(50, 3);
    // The stored row keeps page 2 and the selection 0..100 taken at opening, not the later 50..3.
    QVERIFY(f.controller.add(proposal));
    QCOMPARE(f.controller.rows(), (Rows{{proposal, 2, 0, 100}}));
    // Adding saves at once, so nothing is pending and the file already matches.
    QVERIFY(!f.controller.hasUnsavedChanges());
    QCOMPARE(BookmarkFile::read(f.file()).rows, f.controller.rows());

    // A character outside the basic plane is not cut in two.
    f.document.text = QString(59, QLatin1Char('x')) + QStringLiteral("𠀀y");
    f.document.select(0, int(f.document.text.size()));
    QCOMPARE(f.controller.openForAdding(), QString(59, QLatin1Char('x')) + QStringLiteral("𠀀"));
}

void BookmarksTest::emptyNameAddsNothing()
{
    Fixture f;
    f.controller.openForAdding();
    // add returns false for an empty name and neither stores a row nor creates the file.
    QVERIFY(!f.controller.add(QString()));
    QVERIFY(f.controller.rows().isEmpty());
    QVERIFY(!QFile::exists(f.file()));
}

void BookmarksTest::renameKeepsOldNameWhenEmptied()
{
    Fixture f;
    f.addAt(0, 4, QStringLiteral("旧"));
    f.controller.selectRow(0);
    QSignalSpy unsaved(&f.controller, &BookmarkController::unsavedChanged);
    f.controller.renameStarted();
    // Starting a rename already marks changes as pending: that is the first unsavedChanged.
    QVERIFY(f.controller.hasUnsavedChanges());
    f.controller.rename(0, QString());
    // Emptying the name keeps the old one.
    QCOMPARE(f.controller.rows()[0].name, QStringLiteral("旧"));
    f.controller.rename(0, QStringLiteral("新++名"));
    // Renamed names go through the same storable form as added ones.
    QCOMPARE(f.controller.rows()[0].name, QStringLiteral("新＋＋名"));
    QCOMPARE(BookmarkFile::read(f.file()).rows[0].name,
             QStringLiteral("旧")); // not saved yet
    QVERIFY(f.controller.save());
    QVERIFY(!f.controller.hasUnsavedChanges());
    // Two signals: pending on renameStarted and saved on save().
    QCOMPARE(unsaved.size(), 2);
    QCOMPARE(BookmarkFile::read(f.file()).rows[0].name, QStringLiteral("新＋＋名"));
}

void BookmarksTest::deleteSelectsNextOrPrevious_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("selectedAfter");

    QTest::newRow("first of three") << 3 << 0 << QStringList{"1", "2"} << 0;
    QTest::newRow("middle") << 3 << 1 << QStringList{"0", "2"} << 1;
    // Deleting the last row selects the one before it; deleting the only row leaves no selection.
    QTest::newRow("last goes to the one before") << 3 << 2 << QStringList{"0", "1"} << 1;
    QTest::newRow("the only one") << 1 << 0 << QStringList{} << -1;
    QTest::newRow("nothing selected") << 2 << -1 << QStringList{"0", "1"} << -1;
}

void BookmarksTest::deleteSelectsNextOrPrevious()
{
    QFETCH(int, count);
    QFETCH(int, selected);
    QFETCH(QStringList, left);
    QFETCH(int, selectedAfter);

    Fixture f;
    for (int i = 0; i < count; ++i)
        f.addAt(i, 1, QString::number(i));
    f.controller.selectRow(selected);
    f.controller.removeSelected();
    QStringList names;
    for (const Bookmark &row : f.controller.rows())
        names << row.name;
    QCOMPARE(names, left);
    QCOMPARE(f.controller.selectedRow(), selectedAfter);
    // Only a real deletion leaves pending changes; with nothing selected nothing changes.
    QCOMPARE(f.controller.hasUnsavedChanges(), selected >= 0);
}

void BookmarksTest::deletingOneByOneAndClosingLeavesNoFile()
{
    Fixture f;
    f.addAt(0, 1, QStringLiteral("a"));
    f.addAt(1, 1, QStringLiteral("b"));
    QVERIFY(QFile::exists(f.file()));
    f.controller.selectRow(0);
    f.controller.removeSelected();
    // The first removal leaves "b" selected at row 0, so the second removes it.
    f.controller.removeSelected();
    QVERIFY(f.controller.rows().isEmpty());
    QVERIFY(QFile::exists(f.file())); // deleting only enables "保存修改"
    // Closing the window saves pending changes, and an empty list removes the file.
    f.controller.windowClosed();
    QVERIFY(!QFile::exists(f.file()));
    QVERIFY(!f.controller.hasUnsavedChanges());
}

void BookmarksTest::pendingChangesAreSavedWhenTheProgramEnds()
{
    QTemporaryDir dir;
    FakeDocument document;
    document.name = QStringLiteral("a.txt");
    const QString file = BookmarkFile::pathFor(dir.path(), document.name);
    {
        BookmarkController controller(dir.path());
        controller.setDocument(document);
        controller.openForAdding();
        controller.add(QStringLiteral("旧"));
        controller.selectRow(0);
        controller.renameStarted();
        controller.rename(0, QStringLiteral("新"));
        QCOMPARE(BookmarkFile::read(file).rows[0].name, QStringLiteral("旧"));
    }
    QCOMPARE(BookmarkFile::read(file).rows[0].name, QStringLiteral("新"));
}

void BookmarksTest::removeAllDeletesTheFile()
{
    Fixture f;
    f.addAt(0, 1, QStringLiteral("a"));
    f.addAt(1, 1, QStringLiteral("b"));
    f.controller.selectRow(1);
    // Unlike removeSelected, removeAll writes at once, so the empty list removes the file and the
    // selection is cleared.
    f.controller.removeAll();
    QVERIFY(f.controller.rows().isEmpty());
    QCOMPARE(f.controller.selectedRow(), -1);
    QVERIFY(!QFile::exists(f.file()));
}

void BookmarksTest::dragMovesAndSaves()
{
    Fixture f;
    for (const char *name : {"1", "2", "3", "4"})
        f.addAt(0, 1, QString::fromLatin1(name));
    f.controller.selectRow(0);
    // Row "1" moves from index 0 to index 2, giving 2, 3, 1, 4; the selection follows it and the
    // new order is saved.
    f.controller.moveRow(0, 2);
    QCOMPARE(f.controller.selectedRow(), 2);
    QStringList names;
    for (const Bookmark &row : BookmarkFile::read(f.file()).rows)
        names << row.name;
    QCOMPARE(names, (QStringList{"2", "3", "1", "4"}));
}

void BookmarksTest::sameFileNameSharesTheList()
{
    QTemporaryDir dir;
    FakeDocument first;
    first.name = QStringLiteral("a.txt");
    first.text = QStringLiteral("abc");
    first.select(1, 1);
    BookmarkController one(dir.path());
    one.setDocument(first);
    one.openForAdding();
    one.add(QStringLiteral("在别处"));

    // Another folder's a.txt: CurrentDocument keeps the name only.
    FakeDocument second;
    second.name = QStringLiteral("a.txt");
    BookmarkController two(dir.path());
    two.setDocument(second);
    // Opening loads the rows from the file keyed only by the document's name, so the first
    // controller's bookmark appears here.
    two.openForAdding();
    QCOMPARE(two.rows(), (Rows{{QStringLiteral("在别处"), 0, 1, 1}}));
    QCOMPARE(two.caption(), QStringLiteral("书签-a.txt"));
}

void BookmarksTest::newDocumentSavesPendingChangesAndRefills()
{
    Fixture f;
    const QString firstFile = f.file();
    f.addAt(0, 1, QStringLiteral("甲"));
    f.controller.selectRow(0);
    f.controller.renameStarted();
    f.controller.rename(0, QStringLiteral("甲改"));

    BookmarkController &c = f.controller;
    QSignalSpy hidden(&c, &BookmarkController::hideRequested);
    f.document.name = QStringLiteral("b.txt");
    BookmarkFile::write(f.file(), {{QStringLiteral("乙"), 0, 2, 2}});
    // Switching documents saves the pending rename of a.txt, hides the window once, loads b.txt's
    // rows and clears the selection.
    c.documentChanged();
    QCOMPARE(hidden.size(), 1);
    QCOMPARE(c.rows(), (Rows{{QStringLiteral("乙"), 0, 2, 2}}));
    QCOMPARE(c.selectedRow(), -1);
    QVERIFY(!c.hasUnsavedChanges());
    QCOMPARE(BookmarkFile::read(firstFile).rows[0].name, QStringLiteral("甲改"));

    // Never opened: nothing is loaded or hidden.
    Fixture g;
    QSignalSpy neverHidden(&g.controller, &BookmarkController::hideRequested);
    // Loading happens on opening, so a controller never opened stays unloaded and does not hide
    // anything.
    g.controller.documentChanged();
    QVERIFY(!g.controller.loaded());
    QCOMPARE(neverHidden.size(), 0);
}

void BookmarksTest::unreadableFileIsNotOverwritten()
{
    Fixture f;
    // A folder where the file should be: there, but not readable as a file.
    QVERIFY(QDir().mkpath(f.file()));
    QSignalSpy failures(&f.controller, &BookmarkController::failed);
    f.controller.openForAdding();
    QCOMPARE(failures.size(), 1);
    f.controller.add(QStringLiteral("a"));
    // add reports failure again and keeps the row pending rather than replacing the folder.
    QCOMPARE(failures.size(), 2);
    QVERIFY(f.controller.hasUnsavedChanges());
    QVERIFY(QFileInfo(f.file()).isDir());
}

void BookmarksTest::failedWriteKeepsChangesPending()
{
    Fixture f;
    // A file where the folder should be: nothing can be written into it.
    writeBytes(f.dir.filePath(QStringLiteral("x")), "x");
    // A plain file named like the bookmark folder stops the folder from being created.
    QVERIFY(QFile::rename(f.dir.filePath(QStringLiteral("x")), BookmarkFile::folderIn(f.dir.path())));
    QSignalSpy failures(&f.controller, &BookmarkController::failed);
    f.addAt(0, 1, QStringLiteral("a"));
    // The write fails once; the new row stays in memory as a pending change.
    QCOMPARE(failures.size(), 1);
    QVERIFY(f.controller.hasUnsavedChanges());
    QCOMPARE(f.controller.rows().size(), 1);
}

void BookmarksTest::goToTurnsToTheBookmarkedPage()
{
    // Ten lines of 30 bytes, pages of at least 64 bytes: pages begin with their
    // line break.
    QByteArray text;
    for (int line = 0; line < 10; ++line)
        text += GbkCodec::encode(QStringLiteral("第%1行，书签在这里。abcdefghi").arg(line)).left(28) + "\r\n";
    PagedDocument doc(text, 64);
    QVERIFY(doc.pageCount() >= 3);

    QTemporaryDir dir;
    BookmarkController controller(dir.path());
    controller.setDocument(doc);
    controller.setNavigation(doc);

    doc.show(3);
    const int start = 3;
    const int length = 5;
    const QString marked = doc.text.mid(start, length);
    doc.select(start, length);
    controller.openForAdding();
    controller.add(QStringLiteral("第三页"));
    QCOMPARE(controller.rows()[0].page, 3);

    doc.show(1);
    controller.selectRow(0);
    controller.goToSelected();
    // The request carries page 3 and the stored selection, and the fake turns the page and
    // restores exactly the marked text.
    QCOMPARE(doc.requests.last(), (BookmarkTarget{3, start, length}));
    QCOMPARE(doc.page, 3);
    QCOMPARE(doc.selectedText(), marked);
    QCOMPARE(doc.readingPosition, start);

    // On the page already: no page turn; a length of 0 selects one character.
    controller.add(QString()); // nothing
    // A cursor at 7 with nothing selected, on page 3.
    doc.select(7, 0);
    controller.openForAdding();
    controller.add(QStringLiteral("光标"));
    controller.selectRow(1);
    controller.goToSelected();
    // The bookmark's page is the one shown, so the request carries page 0 and no page is turned,
    // and the zero length becomes 1.
    QCOMPARE(doc.requests.last(), (BookmarkTarget{0, 7, 1}));
    QCOMPARE(doc.page, 3);
}

void BookmarksTest::goToWithoutSelectionDoesNothing()
{
    Fixture f;
    PagedDocument nav(QByteArray("x"), 64);
    f.controller.setNavigation(nav);
    f.addAt(0, 1, QStringLiteral("a"));
    // addAt selects no row, so going to the selected bookmark sends no request.
    f.controller.goToSelected();
    QVERIFY(nav.requests.isEmpty());
}

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(BookmarksTest)
#include "tst_bookmarks.moc"
