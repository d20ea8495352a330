/*
 * Tests that documents, reading and the reading list work as the program joins them on one window
 * over a temporary data folder. Each Rig builds DocumentsWiring, then ReadingDocumentLink between
 * the reading and document controllers, then LibraryWiring, and loads the list last. Tests drive
 * everything through command ids, list rows and the rig's clock. They check the fake main engine's
 * spoken texts and the list file "lang-txt.ini", decoded fresh from the folder. The cases cover
 * how the reading order moves on at the end of a document, storing and reopening a stopped
 * position, loading a paged entry, entering opened files, and the order menu's check marks.
 */
#include "app/DocumentsWiring.h"
#include "app/LibraryWiring.h"
#include "app/ReadingDocumentLink.h"
#include "core/documents/DocumentController.h"
#include "core/documents/EditorText.h"
#include "core/documents/PageLayout.h"
#include "core/library/ReadingListController.h"
#include "core/library/ReadingListFile.h"
#include "core/library/ReadingListRecord.h"
#include "core/library/ReadingOrderController.h"
#include "core/reading/control/ReadingController.h"
#include "fakes/TestFiles.h"
#include "fakes/ThreePageTexts.h"
#include "fakes/gui/ReadingWindowRig.h"
#include "gui/library/ReadingListPanel.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QtTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// Stands in for the file chooser: chooseFiles ignores its argument and returns whatever paths the
// test put into files.
struct NoDialogs final : ListDialogs {
    QStringList files;
    QStringList chooseFiles(const QString &) override { return files; }
};

// The program's documents, reading (fake engine, hand-driven clock) and reading list on
// one offscreen window, joined as the program joins them, over a data folder.
struct Rig : ReadingWindowRig {
    QString dataDir;
    NoDialogs dialogs;
    std::unique_ptr<DocumentsWiring> documents;
    std::unique_ptr<ReadingDocumentLink> link;
    std::unique_ptr<LibraryWiring> library;

    // The order matters. The link needs both controllers, and LibraryWiring takes the document
    // controller, the reading controller, the dialogs and the clock, so all of them must exist
    // first; load() runs last.
    explicit Rig(const QString &data) : dataDir(data)
    {
        documents = std::make_unique<DocumentsWiring>(window, settings, windowState, commands);
        link = std::make_unique<ReadingDocumentLink>(ui->controller(), documents->controller());
        library = std::make_unique<LibraryWiring>(window, settings, commands, dataDir, documents->controller(),
                                                  &ui->controller(), nullptr, &dialogs, nullptr, &clock);
        library->load();
    }

    ReadingController &reading() { return ui->controller(); }
    ReadingListController &list() { return library->list(); }
    const CurrentDocument &document() { return documents->controller().document(); }
    // Reads and decodes the list file on every call, so it shows what was last written to disk,
    // not what the list holds in memory.
    QString listText() const
    {
        return ReadingListFile::decode(readFileBytes(dataDir + QStringLiteral("/lang-txt.ini")));
    }
};

// Files are named by position, so three texts give 1.txt, 2.txt and 3.txt in dir; the returned
// paths keep the same order.
QStringList writeDocuments(const QString &dir, const QStringList &texts)
{
    QStringList paths;
    for (int i = 0; i < texts.size(); ++i) {
        const QString path = dir + QStringLiteral("/%1.txt").arg(i + 1);
        // QVERIFY returns from its enclosing function, which must return void; the lambda gives it
        // one, so a failure is recorded and the loop goes on.
        [&] { QVERIFY(writeFileBytes(path, texts[i].toUtf8())); }();
        paths << path;
    }
    return paths;
}

} // namespace

class LibraryWiringTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs init before each test function, so every test starts with an empty temporary
    // folder and no list file.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void panelAndMenusAreInTheWindow();
    void endOfDocumentFollowsTheOrder_data();
    void endOfDocumentFollowsTheOrder();
    void readingFromTheCaretNeverMovesOn();
    void stopStoresThePositionAndARestartReopensThere();
    void pagedEntryLoadsAtItsStoredPageAndPosition();
    void openingAFileEntersItIntoTheShownCategory();
    void orderMenuCarriesOneCheckMark();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void LibraryWiringTest::panelAndMenusAreInTheWindow()
{
    Rig rig(m_dir->path());
    rig.window.show();
    auto *panel = rig.window.findChild<ReadingListPanel *>(QStringLiteral("朗读列表"));
    QVERIFY(panel && panel->isVisible());
    QCOMPARE(rig.window.sidePanel(), panel);
    // Looked up by object name; QVERIFY2 reports the name that was not found.
    for (const char *name : {"朗读列表分类组合框", "超级列表框", "添加键", "删除键", "顺序键", "朗读列表下一篇键",
                             "朗读列表上一篇键"})
        QVERIFY2(panel->findChild<QWidget *>(QString::fromUtf8(name)), name);
    QVERIFY(rig.window.fileMenu()->findChild<QAction *>(QStringLiteral("自动打开上次未读完的文件")));
    // Fresh defaults: reopening unfinished files is checked, and the order is manual.
    QVERIFY(rig.commands.isChecked(command_ids::FileReopenUnfinished));
    QVERIFY(rig.commands.isChecked(command_ids::OrderManual));
    // Other pages than the two reading pages hide it with the editor.
    rig.window.tabs()->setCurrentIndex(MainWindow::SettingsPage);
    QVERIFY(!panel->isVisible());
    rig.window.tabs()->setCurrentIndex(MainWindow::RolePage);
    QVERIFY(panel->isVisible());
}

void LibraryWiringTest::endOfDocumentFollowsTheOrder_data()
{
    // Each row gives the order command, the row to start from, and the start of the expected
    // spoken sequence.
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("first");
    QTest::addColumn<QStringList>("spoken");
    QTest::newRow("手动调节") << command_ids::OrderManual << 0 << QStringList{QStringLiteral("甲一。")};
    QTest::newRow("按顺序朗读 to the end of the list")
        << command_ids::OrderSequential << 1 << QStringList{QStringLiteral("乙二。"), QStringLiteral("丙三。")};
    QTest::newRow("单篇循环朗读 from the start again")
        << command_ids::OrderRepeatDocument << 1
        << QStringList{QStringLiteral("乙二。"), QStringLiteral("乙二。"), QStringLiteral("乙二。")};
    QTest::newRow("列表循环朗读 wraps to the first")
        << command_ids::OrderRepeatList << 2
        << QStringList{QStringLiteral("丙三。"), QStringLiteral("甲一。"), QStringLiteral("乙二。")};
}

void LibraryWiringTest::endOfDocumentFollowsTheOrder()
{
    QFETCH(QString, order);
    QFETCH(int, first);
    QFETCH(QStringList, spoken);
    Rig rig(m_dir->path());
    rig.dialogs.files = writeDocuments(m_dir->path(), {QStringLiteral("甲一。"), QStringLiteral("乙二。"),
                                                       QStringLiteral("丙三。")});
    // ListAddFiles takes its paths from dialogs.files, here 1.txt to 3.txt, in that order.
    QCOMPARE(rig.commands.trigger(command_ids::ListAddFiles), CommandRegistry::Outcome::Ran);
    QCOMPARE(rig.commands.trigger(order), CommandRegistry::Outcome::Ran);
    rig.list().selectRow(first);
    rig.commands.trigger(command_ids::ListLoadAndRead);
    // Each sentence takes 100 ms and each start waits 100 ms: three documents fit.
    rig.clock.advance(650);
    // Only the leading part is compared, because the repeating orders go on speaking after 650 ms.
    QCOMPARE(rig.mainEngine.spokenTexts().mid(0, spoken.size()), spoken);
    // Manual and sequential orders come to an end, so 5000 ms more adds no speech and reading has
    // stopped.
    if (order == command_ids::OrderManual || order == command_ids::OrderSequential) {
        rig.clock.advance(5000);
        QCOMPARE(rig.mainEngine.spokenTexts(), spoken);
        QVERIFY(!rig.reading().isReading());
    }
}

// List repeat is set, yet reading from the caret reads only the open document: 5000 ms would cover
// many documents, but only 甲一 is spoken and 1.txt stays open.
void LibraryWiringTest::readingFromTheCaretNeverMovesOn()
{
    Rig rig(m_dir->path());
    rig.dialogs.files = writeDocuments(m_dir->path(), {QStringLiteral("甲一。"), QStringLiteral("乙二。")});
    rig.commands.trigger(command_ids::ListAddFiles);
    rig.commands.trigger(command_ids::OrderRepeatList);
    rig.list().selectRow(0);
    rig.commands.trigger(command_ids::ListLoad);
    rig.reading().chooseMode(int(ReadMode::FromCursor));
    QTextCursor cursor = rig.window.editor()->textCursor();
    cursor.setPosition(0);
    rig.window.editor()->setTextCursor(cursor);
    rig.reading().startReading();
    rig.clock.advance(5000);
    QCOMPARE(rig.mainEngine.spokenTexts(), QStringList{QStringLiteral("甲一。")});
    QCOMPARE(rig.document().fileName, QStringLiteral("1.txt"));
}

void LibraryWiringTest::stopStoresThePositionAndARestartReopensThere()
{
    const QStringList paths = writeDocuments(
        m_dir->path(), {QStringLiteral("甲一。"), QStringLiteral("乙一。乙二。乙三。乙四。"), QStringLiteral("丙。")});
    int index = -1;
    {
        Rig rig(m_dir->path());
        rig.dialogs.files = paths;
        rig.commands.trigger(command_ids::ListAddFiles);
        rig.list().selectRow(1);
        rig.commands.trigger(command_ids::ListLoadAndRead);
        // 100 ms of waiting before the start, then 150 ms, which is past the first sentence's 100
        // ms and into the second.
        rig.clock.advance(100 + 150); // the start, then into the second sentence
        QVERIFY(rig.reading().isReading());
        rig.reading().stopReading();
        const int position = rig.reading().progressValue();
        QVERIFY(position > 0);
        // Fields are separated by "++": after the file name and path come a page field of 0 and
        // then the stopped position.
        QVERIFY2(rig.listText().contains(QStringLiteral("++2.txt++") + paths[1] + QStringLiteral("++0++")
                                         + QString::number(position) + QStringLiteral("++<//>")),
                 qPrintable(rig.listText()));
        // storeAtExit records the selected row as the unfinished index, here 1.
        rig.library->storeAtExit();
        index = rig.settings.get(keys::UnfinishedFileIndex);
        QCOMPARE(index, 1);
    }
    Rig again(m_dir->path());
    again.settings.set(keys::UnfinishedFileIndex, index);
    // First category, second record; field 4 of that record holds the stored position compared
    // below.
    const QString stored = ReadingListFile::parse(again.listText())[0].records[1];
    again.library->reopenLastDocument();
    QCOMPARE(again.document().path, paths[1]);
    QCOMPARE(again.window.editor()->toPlainText(), QStringLiteral("乙一。乙二。乙三。乙四。"));
    QCOMPARE(QString::number(again.reading().progressValue()), ReadingListRecord::fields(stored)[4]);
    QCOMPARE(again.list().list().selectedRow(), 1);
    // Reopening loads the document without reading it: a full second passes and nothing is spoken.
    again.clock.advance(1000);
    QVERIFY(again.mainEngine.spokenTexts().isEmpty());
}

void LibraryWiringTest::pagedEntryLoadsAtItsStoredPageAndPosition()
{
    const QString path = m_dir->filePath(QStringLiteral("big.txt"));
    const QByteArray whole = threePageSentences();
    QVERIFY(writeFileBytes(path, whole));
    // The record asks for page 2 at position 37; the list file begins with a header line that
    // names the category "默认朗读列表".
    const QString record = QStringLiteral("40%++big.txt++") + path + QStringLiteral("++2++37++<//>");
    QVERIFY(writeFileBytes(m_dir->filePath(QStringLiteral("lang-txt.ini")),
                           ReadingListFile::encode(QStringLiteral("++{-|_}默认朗读列表++++++++<//>\r\n") + record
                                                   + QStringLiteral("\r\n"))));
    Rig rig(m_dir->path());
    rig.window.show();
    auto *view = rig.window.findChild<QTreeWidget *>(QStringLiteral("超级列表框"));
    QCOMPARE(view->topLevelItemCount(), 1);
    view->setCurrentItem(view->topLevelItem(0));
    // Selecting the row alone shows the stored page and percentage in the status label.
    QVERIFY(rig.window.statusLabel()->text().contains(QStringLiteral("已读进度：第2页 = 40%")));
    rig.commands.trigger(command_ids::ListLoad);
    QCOMPARE(rig.document().currentPage, 2);
    // Page n spans from bounds[n-1] to bounds[n], so page 2 is the slice from bounds[1] to
    // bounds[2].
    const QList<qsizetype> bounds = PageLayout::split(whole);
    const QString pageTwo = EditorText::fromDocumentBytes(QByteArrayView(whole).sliced(bounds[1], bounds[2] - bounds[1]));
    QCOMPARE(rig.window.editor()->toPlainText(), pageTwo);
    QCOMPARE(rig.reading().progressValue(), 37);
    QCOMPARE(rig.document().category, QStringLiteral("默认朗读列表"));
    QVERIFY(rig.mainEngine.spokenTexts().isEmpty());
}

// Three opens over two paths give two rows, because opening paths[0] again adds no duplicate; the
// last file opened, at row 0, is the one selected.
void LibraryWiringTest::openingAFileEntersItIntoTheShownCategory()
{
    Rig rig(m_dir->path());
    const QStringList paths = writeDocuments(m_dir->path(), {QStringLiteral("甲。"), QStringLiteral("乙。")});
    rig.documents->controller().openPath(paths[0]);
    rig.documents->controller().openPath(paths[1]);
    rig.documents->controller().openPath(paths[0]);
    QCOMPARE(rig.list().list().rowCount(), 2);
    QCOMPARE(rig.list().list().selectedRow(), 0);
    QCOMPARE(rig.document().category, QStringLiteral("默认朗读列表"));
    QVERIFY(rig.listText().contains(QStringLiteral("++1.txt++") + paths[0]));
    // A path the list's format cannot hold opens without an entry.
    const QString odd = m_dir->filePath(QStringLiteral("a++b.txt"));
    QVERIFY(writeFileBytes(odd, "x"));
    rig.documents->controller().openPath(odd);
    QCOMPARE(rig.document().path, odd);
    QCOMPARE(rig.list().list().rowCount(), 2);
    QVERIFY(!rig.listText().contains(QStringLiteral("a++b")));
}

// Each of the four items is triggered in turn; afterwards only that item is checked, and its
// stored text appears under ReadingOrder.
void LibraryWiringTest::orderMenuCarriesOneCheckMark()
{
    Rig rig(m_dir->path());
    auto *menu = rig.window.findChild<QMenu *>(QStringLiteral("朗读顺序"));
    QVERIFY(menu);
    const QStringList ids = {command_ids::OrderManual, command_ids::OrderSequential, command_ids::OrderRepeatDocument,
                             command_ids::OrderRepeatList};
    const QStringList stored = {QStringLiteral("手动调节"), QStringLiteral("按顺序朗读"), QStringLiteral("单篇循环"),
                                QStringLiteral("列表循环")};
    const QList<QAction *> items = menu->actions();
    QCOMPARE(items.size(), 4);
    for (int chosen = 0; chosen < 4; ++chosen) {
        items[chosen]->trigger();
        for (int i = 0; i < 4; ++i)
            QCOMPARE(items[i]->isChecked(), i == chosen);
        QCOMPARE(rig.settings.get(keys::ReadingOrder), stored[chosen]);
    }
    // Choosing the checked item again keeps it checked.
    items[3]->trigger();
    QVERIFY(items[3]->isChecked());
}

QTEST_MAIN(LibraryWiringTest)
#include "tst_librarywiring.moc"
