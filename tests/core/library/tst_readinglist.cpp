/*
 * Drives the reading-list controller over a temporary data folder with the fake document and
 * dialogs, checking the list file's format, which category is shown and stored, where reading
 * progress is written, adding, deleting, moving and scanning entries, and the refusal of bad
 * input. Rig builds everything in order: default settings, then the controller on the folder, then
 * wires in the fakes and collects the texts of statusMessage and failed into two lists. A record
 * is written as percent, file name, path, page and position joined by "++" and ended by "<//>",
 * and a category line carries a name and a folder. Tests write such text directly, load, act, save
 * and compare the decoded text or the raw bytes.
 */
#include "LibraryFakes.h"

#include "core/library/ReadingListController.h"
#include "core/library/ReadingListFile.h"
#include "core/shell/Settings.h"
#include "fakes/FreshDataDefaults.h"
#include "fakes/TestFiles.h"

#include <QSignalSpy>
#include <QtTest>

#include <unistd.h>

using namespace vellora;
using namespace vellora::test;

namespace {

// Encodes text the same way the list file is written, so tests can prepare or compare raw bytes.
QByteArray gbk(const QString &text)
{
    return ReadingListFile::encode(text);
}

// For example, the name "书" with the folder "/home/u/书" gives "++{-|_}书++/home/u/书++++++<//>" and
// CRLF; a plain category leaves the folder empty.
QString categoryLine(const QString &name, const QString &dir = QString())
{
    return QStringLiteral("++{-|_}") + name + QStringLiteral("++") + dir + QStringLiteral("++++++<//>\r\n");
}

// The list over a temporary data folder, with a fake document and dialogs.
struct Rig {
    QTemporaryDir dir;
    Settings settings;
    FakeListDocument document;
    FakeListDialogs dialogs;
    std::unique_ptr<ReadingListController> list;
    QStringList status;
    QStringList failures;

    Rig()
    {
        // The settings get their defaults before the controller is built on them.
        setDefaultSettings(settings);
        list = std::make_unique<ReadingListController>(settings, dir.path());
        // The fake document reads the controller's selection when it loads an entry.
        document.list = list.get();
        list->setDocument(document);
        list->setDialogs(dialogs);
        QObject::connect(list.get(), &ReadingListController::statusMessage,
                         [this](const QString &text) { status << text; });
        QObject::connect(list.get(), &ReadingListController::failed,
                         [this](const QString &, const QString &text) { failures << text; });
    }

    QString file() const { return list->filePath(); }
    QString text() const { return ReadingListFile::decode(readFileBytes(file())); }

    // Real files in the temporary folder, entered into the shown category.
    QStringList addFiles(const QStringList &names)
    {
        QStringList paths;
        for (const QString &name : names) {
            const QString path = dir.filePath(name);
            // Files are created only when missing, so a name can be added twice over the same
            // file.
            if (!QFileInfo::exists(path))
                [&] { QVERIFY(writeFileBytes(path, "text")); }();
            paths << path;
        }
        list->addPaths(paths);
        // Saving after adding keeps the file on disk in step with the rows.
        list->save();
        return paths;
    }

    QStringList rowNames() const
    {
        QStringList names;
        for (int row = 0; row < list->list().rowCount(); ++row)
            names << list->list().rowFileName(row);
        return names;
    }

    // The document opened from a row, as the documents do it.
    void open(int row)
    {
        // Selecting first matters, because loading takes the selected record.
        list->selectRow(row);
        list->loadSelectedEntry();
    }
};

} // namespace

class ReadingListTest : public QObject {
    Q_OBJECT
private slots:
    void missingFileStartsWithTheDefaultCategory();
    void oldListGetsItsCategoryLineAtTheNextSave();
    void savingAProgramWrittenFileKeepsEveryByte();
    void storedIndexNamingNoCategoryShowsTheFirst_data();
    void storedIndexNamingNoCategoryShowsTheFirst();
    void showingACategoryStoresItsIndex();
    void progressGoesToTheShownRow();
    void progressGoesToItsOwnCategoryWhenAnotherIsShown();
    void progressFollowsARenamedCategory();
    void progressDoesNotGoToALongerPathThatContainsIt();
    void addingAListedFileSelectsItAndAddsNothing();
    void addFilesRemembersTheFolderAndSavesEvenWhenCancelled();
    void pathsThatWouldCorruptTheListAreRefused();
    void deletingSelectsTheNextRow_data();
    void deletingSelectsTheNextRow();
    void deletingTheOpenDocumentsEntryClosesIt();
    void deletingTheFirstCategoryIsRefused();
    void deletingACategoryShowsTheOneBefore();
    void clearingKeepsTheDocumentOpen();
    void missingFilesStayUntilRemovedAndSaySoWhenLoaded();
    void folderCategoryListsReadableTextFilesOnce();
    void folderScanFollowsNoLinkLoop();
    void the1001stCategoryIsRefused();
    void dragMovesTheRow_data();
    void dragMovesTheRow();
    void progressTextOfTheSelectedRow();
    void singleClickLoading_data();
    void singleClickLoading();
    void unreadableFileIsNeverOverwritten();
    void newCategoryIsAddedShownAndSaved();
};

void ReadingListTest::missingFileStartsWithTheDefaultCategory()
{
    Rig rig;
    rig.list->load();
    QCOMPARE(rig.list->list().categoryNames(), QStringList{QStringLiteral("默认朗读列表")});
    QCOMPARE(rig.list->list().rowCount(), 0);
}

void ReadingListTest::oldListGetsItsCategoryLineAtTheNextSave()
{
    Rig rig;
    // A record from before category lines existed goes into the default category, and the next
    // save writes that category's line above it.
    const QString record = QStringLiteral("++a.txt++/d/a.txt++++++<//>");
    QVERIFY(writeFileBytes(rig.file(), gbk(record + QStringLiteral("\r\n"))));
    rig.list->load();
    QCOMPARE(rig.list->list().categoryNames(), QStringList{QStringLiteral("默认朗读列表")});
    QCOMPARE(rig.list->list().rows(), QStringList{record});
    rig.list->save();
    QCOMPARE(rig.text(), categoryLine(QStringLiteral("默认朗读列表")) + record + QStringLiteral("\r\n"));
}

void ReadingListTest::savingAProgramWrittenFileKeepsEveryByte()
{
    Rig rig;
    // Includes an empty line and a category with an empty name, both of which must survive a load
    // and save byte for byte.
    const QString text = categoryLine(QStringLiteral("默认朗读列表")) + QStringLiteral("++a.txt++/d/a.txt++++++<//>\r\n")
                         + categoryLine(QStringLiteral("书"), QStringLiteral("/home/u/书"))
                         + QStringLiteral("33%++第一.txt++/home/u/书/第一.txt++2++17++<//>\r\n\r\n")
                         + categoryLine(QString());
    QVERIFY(writeFileBytes(rig.file(), gbk(text)));
    rig.list->load();
    rig.list->save();
    QCOMPARE(readFileBytes(rig.file()), gbk(text));
}

void ReadingListTest::storedIndexNamingNoCategoryShowsTheFirst_data()
{
    // The stored index is used only when it names an existing category; otherwise the first is
    // shown and 0 is written back.
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    QTest::newRow("second") << 1 << 1;
    QTest::newRow("beyond the last") << 2 << 0;
    QTest::newRow("negative") << -3 << 0;
}

void ReadingListTest::storedIndexNamingNoCategoryShowsTheFirst()
{
    QFETCH(int, stored);
    QFETCH(int, shown);
    Rig rig;
    QVERIFY(writeFileBytes(rig.file(), gbk(categoryLine(QStringLiteral("甲")) + categoryLine(QStringLiteral("乙")))));
    rig.settings.set(keys::ReadingListCategoryCount, stored);
    rig.list->load();
    QCOMPARE(rig.list->list().shownIndex(), shown);
    QCOMPARE(rig.settings.get(keys::ReadingListCategoryCount), shown);
}

void ReadingListTest::showingACategoryStoresItsIndex()
{
    Rig rig;
    QVERIFY(writeFileBytes(rig.file(), gbk(categoryLine(QStringLiteral("甲")) + categoryLine(QStringLiteral("乙")))));
    rig.list->load();
    const QByteArray before = readFileBytes(rig.file());
    // Showing a category stores its index in the settings.
    rig.list->showCategory(1);
    QCOMPARE(rig.settings.get(keys::ReadingListCategoryCount), 1);
    // Switching never writes the file.
    QCOMPARE(readFileBytes(rig.file()), before);
}

void ReadingListTest::progressGoesToTheShownRow()
{
    Rig rig;
    rig.list->load();
    const QStringList paths = rig.addFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    rig.open(1);
    // The progress set on the document is what save writes into the open document's row.
    rig.document.now.percent = 45;
    rig.document.now.page = 3;
    rig.document.now.position = 120;
    rig.list->save();
    QCOMPARE(rig.list->list().rows()[1], QStringLiteral("45%++b.txt++") + paths[1] + QStringLiteral("++3++120++<//>"));
    // Saving also hands the position back to the document.
    QCOMPARE(rig.document.storedPosition, QStringLiteral("120"));
    QVERIFY(rig.text().contains(QStringLiteral("45%++b.txt++") + paths[1] + QStringLiteral("++3++120++<//>\r\n")));
}

void ReadingListTest::progressGoesToItsOwnCategoryWhenAnotherIsShown()
{
    Rig rig;
    rig.list->load();
    const QStringList paths = rig.addFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    rig.open(1);
    rig.dialogs.name = QStringLiteral("其他");
    // Adding a category shows it, so the open document's category is no longer shown.
    rig.list->addCategory();
    QCOMPARE(rig.list->list().shownIndex(), 1);
    rig.document.now.percent = 80;
    rig.document.now.position = 9;
    rig.list->save();
    // Page is 0 because the fake loaded an empty page field; the progress still goes to the
    // document's own category, while the new one stays empty.
    const QString record = QStringLiteral("80%++b.txt++") + paths[1] + QStringLiteral("++0++9++<//>");
    QCOMPARE(rig.list->list().categories()[0].records[1], record);
    QCOMPARE(rig.list->list().rowCount(), 0);
    // After switching back the row shows what was stored.
    rig.list->showCategory(0);
    QCOMPARE(rig.list->list().rows()[1], record);
}

void ReadingListTest::progressFollowsARenamedCategory()
{
    Rig rig;
    rig.list->load();
    const QStringList paths = rig.addFiles({QStringLiteral("a.txt")});
    rig.open(0);
    rig.dialogs.name = QStringLiteral("小说");
    // Renaming the shown category also renames the open document's category, so progress still
    // finds its rows.
    rig.list->renameShownCategory();
    QCOMPARE(rig.dialogs.askedDefault, QStringLiteral("默认朗读列表"));
    QCOMPARE(rig.document.now.category, QStringLiteral("小说"));
    rig.dialogs.name = QStringLiteral("别的");
    rig.list->addCategory();
    rig.document.now.percent = 50;
    rig.document.now.position = 2;
    rig.list->save();
    QCOMPARE(rig.list->list().categories()[0].name, QStringLiteral("小说"));
    QCOMPARE(rig.list->list().categories()[0].records[0],
             QStringLiteral("50%++a.txt++") + paths[0] + QStringLiteral("++0++2++<//>"));
}

void ReadingListTest::progressDoesNotGoToALongerPathThatContainsIt()
{
    Rig rig;
    const QString other = QStringLiteral("++a.txt++/y/x/a.txt++++++<//>");
    const QString own = QStringLiteral("++a.txt++/x/a.txt++++++<//>");
    QVERIFY(writeFileBytes(rig.file(), gbk(categoryLine(QStringLiteral("甲")) + other + QStringLiteral("\r\n") + own
                                          + QStringLiteral("\r\n") + categoryLine(QStringLiteral("乙")))));
    rig.list->load();
    rig.list->showCategory(1);
    // The values are path, file name, category, percent, page and position, so the record gets
    // 10%, page 0 and position 4.
    rig.document.now = {QStringLiteral("/x/a.txt"), QStringLiteral("a.txt"), QStringLiteral("甲"), 10, 0, 4};
    rig.list->save();
    // Only the row whose path is exactly "/x/a.txt" takes the progress; "/y/x/a.txt", which
    // contains it, is left alone.
    QCOMPARE(rig.list->list().categories()[0].records,
             (QStringList{other, QStringLiteral("10%++a.txt++/x/a.txt++0++4++<//>")}));
}

void ReadingListTest::addingAListedFileSelectsItAndAddsNothing()
{
    Rig rig;
    rig.list->load();
    const QStringList paths = rig.addFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")});
    // A path already listed only selects its row; the count stays at 3.
    rig.list->addPaths({paths[0]});
    QCOMPARE(rig.list->list().rowCount(), 3);
    QCOMPARE(rig.list->list().selectedRow(), 0);
    // Returns true when the path was found and its row selected.
    QVERIFY(rig.list->selectEntryFor(paths[1]));
    QCOMPARE(rig.list->list().rowCount(), 3);
    QCOMPARE(rig.list->list().selectedRow(), 1);
}

void ReadingListTest::addFilesRemembersTheFolderAndSavesEvenWhenCancelled()
{
    Rig rig;
    rig.list->load();
    QVERIFY(!QFileInfo::exists(rig.file()));
    // With no files chosen nothing is added, but the list is still saved, which creates the file.
    rig.list->addFiles();
    QVERIFY(QFileInfo::exists(rig.file()));
    QCOMPARE(rig.list->list().rowCount(), 0);

    QDir(rig.dir.path()).mkdir(QStringLiteral("sub"));
    rig.dialogs.files = {rig.dir.filePath(QStringLiteral("sub/x.txt")), rig.dir.filePath(QStringLiteral("y.txt"))};
    rig.list->addFiles();
    QCOMPARE(rig.rowNames(), (QStringList{QStringLiteral("x.txt"), QStringLiteral("y.txt")}));
    QCOMPARE(rig.list->list().selectedRow(), 1);
    // The stored folder comes from the first chosen file and ends with a slash.
    QCOMPARE(rig.settings.get(keys::OpenFolder), rig.dir.filePath(QStringLiteral("sub/")));
    QVERIFY(rig.text().contains(QStringLiteral("++y.txt++") + rig.dialogs.files[1] + QStringLiteral("++++++<//>\r\n")));
}

void ReadingListTest::pathsThatWouldCorruptTheListAreRefused()
{
    Rig rig;
    rig.list->load();
    // "++" is the record's field separator, so a file name containing it is refused with one
    // failure naming the path, while the good path is still added.
    const QString bad = rig.dir.filePath(QStringLiteral("c++.txt"));
    const QString good = rig.dir.filePath(QStringLiteral("c.txt"));
    rig.list->addPaths({bad, good});
    QCOMPARE(rig.rowNames(), QStringList{QStringLiteral("c.txt")});
    QCOMPARE(rig.failures.size(), 1);
    QVERIFY(rig.failures[0].contains(bad));
    // A path containing the record terminator is refused as well, and adds no row.
    QVERIFY(!rig.list->selectEntryFor(rig.dir.filePath(QStringLiteral("<//>"))));
    QCOMPARE(rig.list->list().rowCount(), 1);
    rig.list->save();
    rig.list->load();
    QCOMPARE(rig.rowNames(), QStringList{QStringLiteral("c.txt")});
}

void ReadingListTest::deletingSelectsTheNextRow_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("selected");
    // The selection stays at the deleted index, moves to the new last row when the last was
    // deleted, and becomes -1 when no row is left.
    QTest::newRow("first of three") << 3 << 0 << 0;
    QTest::newRow("middle of three") << 3 << 1 << 1;
    QTest::newRow("last of three: the new last") << 3 << 2 << 1;
    QTest::newRow("the only row: none") << 1 << 0 << -1;
}

void ReadingListTest::deletingSelectsTheNextRow()
{
    QFETCH(int, rows);
    QFETCH(int, deleted);
    QFETCH(int, selected);
    Rig rig;
    rig.list->load();
    QStringList names;
    for (int i = 0; i < rows; ++i)
        names << QStringLiteral("%1.txt").arg(i);
    rig.addFiles(names);
    rig.list->selectRow(deleted);
    rig.list->deleteSelected();
    names.removeAt(deleted);
    QCOMPARE(rig.rowNames(), names);
    QCOMPARE(rig.list->list().selectedRow(), selected);
    // No document is open, so deleting never calls newDocument.
    QCOMPARE(rig.document.newDocuments, 0);
    rig.list->load();
    QCOMPARE(rig.rowNames(), names);
}

void ReadingListTest::deletingTheOpenDocumentsEntryClosesIt()
{
    Rig rig;
    rig.list->load();
    rig.addFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    rig.open(1);
    rig.list->selectRow(0);
    // The first delete removes an entry that is not open; the open document's entry then moves to
    // row 0, and deleting it closes the document.
    rig.list->deleteSelected();
    QCOMPARE(rig.document.newDocuments, 0);
    rig.list->selectRow(0);
    rig.list->deleteSelected();
    QCOMPARE(rig.document.newDocuments, 1);
    QVERIFY(rig.document.path().isEmpty());
}

void ReadingListTest::deletingTheFirstCategoryIsRefused()
{
    Rig rig;
    rig.list->load();
    rig.list->deleteShownCategory();
    // The first category cannot be deleted, and the user is not asked.
    QCOMPARE(rig.status.last(), QStringLiteral("默认朗读列表，不可删除！"));
    QCOMPARE(rig.dialogs.confirmations, 0);
    QCOMPARE(rig.list->list().categoryCount(), 1);
}

void ReadingListTest::deletingACategoryShowsTheOneBefore()
{
    Rig rig;
    rig.list->load();
    rig.dialogs.name = QStringLiteral("乙");
    rig.list->addCategory();
    rig.dialogs.name = QStringLiteral("丙");
    rig.list->addCategory();
    rig.addFiles({QStringLiteral("a.txt")});
    rig.open(0);
    // The document was opened while the third category was shown, so it belongs to that one.
    QCOMPARE(rig.document.now.category, QStringLiteral("丙"));

    // A refused confirmation leaves all three categories.
    rig.dialogs.confirm = false;
    rig.list->deleteShownCategory();
    QCOMPARE(rig.list->list().categoryCount(), 3);

    rig.dialogs.confirm = true;
    rig.list->deleteShownCategory();
    QCOMPARE(rig.list->list().categoryNames(), (QStringList{QStringLiteral("默认朗读列表"), QStringLiteral("乙")}));
    // After deletion the category before it is shown, and the open document no longer has a
    // category.
    QCOMPARE(rig.list->list().shownIndex(), 1);
    QCOMPARE(rig.document.now.category, QString());
    QVERIFY(!rig.text().contains(QStringLiteral("丙")));
}

void ReadingListTest::clearingKeepsTheDocumentOpen()
{
    Rig rig;
    rig.list->load();
    rig.addFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    rig.open(0);
    // Clearing removes the rows and saves a file holding only the category line, but the document
    // stays open.
    rig.list->clearList();
    QCOMPARE(rig.list->list().rowCount(), 0);
    QVERIFY(!rig.document.path().isEmpty());
    QCOMPARE(rig.text(), categoryLine(QStringLiteral("默认朗读列表")));
}

void ReadingListTest::missingFilesStayUntilRemovedAndSaySoWhenLoaded()
{
    Rig rig;
    rig.list->load();
    const QStringList paths = rig.addFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")});
    QVERIFY(QFile::remove(paths[1]));
    // Scanning the folder does not drop the row whose file was removed.
    rig.list->scanFolder(rig.dir.path());
    QCOMPARE(rig.list->list().rowCount(), 3);
    rig.open(1);
    // The missing file is still loaded once, and the status names its path.
    QCOMPARE(rig.document.loads, 1);
    QVERIFY(rig.status.last().contains(QStringLiteral("找不到文件：") + paths[1]));
    rig.list->removeMissingFiles();
    QCOMPARE(rig.rowNames(), (QStringList{QStringLiteral("a.txt"), QStringLiteral("c.txt")}));
}

void ReadingListTest::folderCategoryListsReadableTextFilesOnce()
{
    Rig rig;
    rig.list->load();
    QDir root(rig.dir.path());
    QVERIFY(root.mkpath(QStringLiteral("书/sub")));
    const QString folder = rig.dir.filePath(QStringLiteral("书"));
    // The folder mixes cases the scan must sort out: an upper-case extension, a non-text file, a
    // file in a subfolder and a file made unreadable.
    for (const char *name : {"b.txt", "a.TXT", "c.md", "sub/d.txt", "e.txt"})
        QVERIFY(writeFileBytes(folder + QLatin1Char('/') + QString::fromUtf8(name), "x"));
    // A folder whose name ends in .txt must not be listed as a file.
    QVERIFY(root.mkdir(QStringLiteral("书/dir.txt")));
    QFile::setPermissions(folder + QStringLiteral("/e.txt"), QFileDevice::WriteOwner);
    // When the process can still read e.txt despite its permissions, the test expects it to be
    // listed.
    const bool unreadableWorks = ::access(QFile::encodeName(folder + QStringLiteral("/e.txt")).constData(), R_OK) != 0;
    // A link to a real text file is listed, and a dangling link is not.
    QVERIFY(QFile::link(folder + QStringLiteral("/b.txt"), folder + QStringLiteral("/link.txt")));
    QVERIFY(QFile::link(folder + QStringLiteral("/nowhere"), folder + QStringLiteral("/dangling.txt")));

    // The chosen folder ends with a slash, while the stored directory does not.
    rig.dialogs.folder = folder + QLatin1Char('/');
    rig.list->addFolderCategory();
    QCOMPARE(rig.list->list().shownIndex(), 1);
    QCOMPARE(rig.list->list().shown().name, QStringLiteral("书"));
    QCOMPARE(rig.list->list().shown().directory, folder);
    QStringList expected = {QStringLiteral("a.TXT"), QStringLiteral("b.txt"), QStringLiteral("link.txt")};
    if (!unreadableWorks)
        expected.insert(2, QStringLiteral("e.txt"));
    QCOMPARE(rig.rowNames(), expected);
    // The last row listed is selected.
    QCOMPARE(rig.list->list().selectedRow(), expected.size() - 1);

    // Refreshing an unchanged folder adds nothing, and a new file is appended once.
    rig.list->refreshFolder();
    QCOMPARE(rig.rowNames(), expected);
    QVERIFY(writeFileBytes(folder + QStringLiteral("/f.txt"), "x"));
    rig.list->refreshFolder();
    QCOMPARE(rig.rowNames(), expected << QStringLiteral("f.txt"));
    // After reloading, the folder category and its rows come back from the file.
    rig.list->load();
    QCOMPARE(rig.list->list().shown().directory, folder);
    QCOMPARE(rig.rowNames(), expected);
}

void ReadingListTest::folderScanFollowsNoLinkLoop()
{
    Rig rig;
    rig.list->load();
    const QString folder = rig.dir.filePath(QStringLiteral("loop"));
    QVERIFY(QDir().mkpath(folder));
    // A link to the folder itself and two links pointing at each other must neither hang the scan
    // nor be listed; only the real file c.txt is.
    QVERIFY(QFile::link(folder, folder + QStringLiteral("/self.txt")));
    QVERIFY(QFile::link(folder + QStringLiteral("/b.txt"), folder + QStringLiteral("/a.txt")));
    QVERIFY(QFile::link(folder + QStringLiteral("/a.txt"), folder + QStringLiteral("/b.txt")));
    QVERIFY(writeFileBytes(folder + QStringLiteral("/c.txt"), "x"));
    rig.list->scanFolder(folder);
    QCOMPARE(rig.rowNames(), QStringList{QStringLiteral("c.txt")});
}

void ReadingListTest::the1001stCategoryIsRefused()
{
    Rig rig;
    QString text;
    // One line fewer than MaxCategories; the check below, 1000 after one add, shows the limit is
    // 1000.
    for (int i = 1; i < ReadingList::MaxCategories; ++i)
        text += categoryLine(QString::number(i));
    QVERIFY(writeFileBytes(rig.file(), gbk(text)));
    rig.list->load();
    rig.dialogs.name = QStringLiteral("分类");
    rig.list->addCategory();
    QCOMPARE(rig.list->list().categoryCount(), 1000);
    QCOMPARE(rig.list->list().shown().name, QStringLiteral("分类"));
    QVERIFY(rig.failures.isEmpty());
    // Both a plain and a folder category are refused at the limit, each with one failure.
    rig.list->addCategory();
    QCOMPARE(rig.list->list().categoryCount(), 1000);
    QCOMPARE(rig.failures.size(), 1);
    rig.dialogs.folder = rig.dir.path();
    rig.list->addFolderCategory();
    QCOMPARE(rig.list->list().categoryCount(), 1000);
    QCOMPARE(rig.failures.size(), 2);
}

void ReadingListTest::dragMovesTheRow_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("order");
    // The row is taken out and put back in at the target index: from 0 to 2, 1234 becomes 234 and
    // then 2314.
    QTest::newRow("first onto third") << 0 << 2 << QStringLiteral("2314");
    QTest::newRow("fourth onto second") << 3 << 1 << QStringLiteral("1423");
    QTest::newRow("onto itself") << 2 << 2 << QStringLiteral("1234");
    QTest::newRow("last onto first") << 3 << 0 << QStringLiteral("4123");
}

void ReadingListTest::dragMovesTheRow()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, order);
    Rig rig;
    rig.list->load();
    rig.addFiles({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    rig.list->moveRow(from, to);
    QCOMPARE(rig.rowNames().join(QString()), order);
    // The selection follows the moved row, and the new order survives a reload.
    QCOMPARE(rig.list->list().selectedRow(), to);
    rig.list->load();
    QCOMPARE(rig.rowNames().join(QString()), order);
}

void ReadingListTest::progressTextOfTheSelectedRow()
{
    Rig rig;
    // The first record has 45% on page 3; the second has empty progress fields.
    QVERIFY(writeFileBytes(rig.file(), gbk(categoryLine(QStringLiteral("甲"))
                                          + QStringLiteral("45%++a.txt++/d/a.txt++3++9++<//>\r\n++b.txt++/d/b.txt++++++<//>\r\n"))));
    rig.list->load();
    rig.list->selectRow(0);
    QCOMPARE(rig.status.last(),
             QStringLiteral("文件：a.txt [ 已读进度：第3页 = 45% ] （按回车键，即可朗读此文件！）文件路径：/d/a.txt"));
    rig.list->selectRow(1);
    // Empty progress is shown as 0% with no page part.
    QCOMPARE(rig.status.last(),
             QStringLiteral("文件：b.txt [ 已读进度：0% ] （按回车键，即可朗读此文件！）文件路径：/d/b.txt"));
}

void ReadingListTest::singleClickLoading_data()
{
    QTest::addColumn<bool>("option");
    QTest::addColumn<bool>("reading");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<bool>("loads");
    // Row 0 is the open document.
    QTest::newRow("option off") << false << false << 1 << false;
    QTest::newRow("another entry") << true << false << 1 << true;
    QTest::newRow("the open document's entry") << true << false << 0 << false;
    QTest::newRow("another entry while reading") << true << true << 1 << false;
}

void ReadingListTest::singleClickLoading()
{
    QFETCH(bool, option);
    QFETCH(bool, reading);
    QFETCH(int, clicked);
    QFETCH(bool, loads);
    Rig rig;
    rig.list->load();
    rig.addFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    rig.open(0);
    // Clearing the selection first makes the click a change of selection.
    rig.list->selectRow(-1);
    rig.list->setSingleClickLoads(option);
    // The option is stored at once as "真" or "假".
    QCOMPARE(rig.settings.text(keys::SingleClickLoadsFile), option ? QStringLiteral("真") : QStringLiteral("假"));
    rig.document.reading = reading;
    rig.list->rowSelectedByUser(clicked);
    QCOMPARE(rig.list->list().selectedRow(), clicked);
    // The first load is the one made by open(0), so a click that loads brings the count to 2.
    QCOMPARE(rig.document.loads, loads ? 2 : 1);
    if (loads)
        QCOMPARE(rig.document.path(), rig.list->list().rowPath(clicked));
}

void ReadingListTest::unreadableFileIsNeverOverwritten()
{
    Rig rig;
    // A folder where the file should be cannot be read as a list, nor replaced.
    QVERIFY(QDir().mkdir(rig.file()));
    rig.list->load();
    QCOMPARE(rig.failures.size(), 1);
    rig.addFiles({QStringLiteral("a.txt")});
    QVERIFY(QFileInfo(rig.file()).isDir());

    Rig second;
    const QByteArray bytes = gbk(categoryLine(QStringLiteral("甲")) + QStringLiteral("++a++/a++++++<//>\r\n"));
    QVERIFY(writeFileBytes(second.file(), bytes));
    // The file is made write-only; if it can still be opened for reading, the check below cannot
    // work, so the test is skipped.
    QFile::setPermissions(second.file(), QFileDevice::WriteOwner);
    QFile probe(second.file());
    if (probe.open(QIODevice::ReadOnly))
        QSKIP("running with rights that read any file");
    second.list->load();
    QCOMPARE(second.failures.size(), 1);
    // Saving after a failed load must not replace the file; reading permission is restored only to
    // compare its bytes.
    second.list->save();
    QFile::setPermissions(second.file(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(readFileBytes(second.file()), bytes);
}

void ReadingListTest::newCategoryIsAddedShownAndSaved()
{
    Rig rig;
    rig.list->load();
    rig.addFiles({QStringLiteral("a.txt")});
    QSignalSpy shown(rig.list.get(), &ReadingListController::categoryShown);
    // An empty string is a name the user gave, so a category with an empty name is added.
    rig.dialogs.name = QString();
    rig.list->addCategory();
    // The dialog suggests this name for a new category.
    QCOMPARE(rig.dialogs.askedDefault, QStringLiteral("新分类列表"));
    QCOMPARE(rig.list->list().categoryNames(), (QStringList{QStringLiteral("默认朗读列表"), QString()}));
    QCOMPARE(shown.size(), 1);
    // The signal carries the index of the category now shown.
    QCOMPARE(shown[0][0].toInt(), 1);
    QCOMPARE(rig.settings.get(keys::ReadingListCategoryCount), 1);
    // The category shown until now was saved with its rows.
    QVERIFY(rig.text().startsWith(categoryLine(QStringLiteral("默认朗读列表")) + QStringLiteral("++a.txt")));
    // With no name, as when the dialog is cancelled, nothing is added.
    rig.dialogs.name.reset();
    rig.list->addCategory();
    QCOMPARE(rig.list->list().categoryCount(), 2);
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(ReadingListTest)
#include "tst_readinglist.moc"
