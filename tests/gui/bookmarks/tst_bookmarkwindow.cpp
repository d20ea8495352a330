/*
 * Qt Test cases for BookmarkWindow, driven through its child controls, which are found by object
 * name rather than through the window's own API. Each test builds a Rig: a temporary folder that
 * holds the bookmark files, a BookmarkController rooted there, the window over that controller,
 * and a FakeEditor that acts as both the document the controller reads from and the navigation it
 * sends to. Results are checked in three places: the tree widget, the controller's rows, and the
 * file read back with BookmarkFile. Adding, removing and dragging reach the file at once, while a
 * rename waits for the save-changes action.
 */
#include "core/bookmarks/BookmarkController.h"
#include "core/bookmarks/BookmarkFile.h"
#include "fakes/FindControl.h"
#include "gui/bookmarks/BookmarkWindow.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// The editor and page view as the bookmarks see them.
class FakeEditor final : public BookmarkDocument, public BookmarkNavigation {
public:
    // fileName() returns this value, so it sets the window title and, through
    // BookmarkFile::pathFor, which bookmark file Rig::file() reads; changing it switches
    // documents.
    QString name = QStringLiteral("a.txt");
    QString text;
    int page = 0;
    // start and length are the selection; selectedText() slices text with QString::mid, so while
    // text is empty every selection reads as an empty string.
    int start = 0;
    int length = 0;
    // Each goTo call is appended in order, so a test sees every navigation request and its fields
    // without a page view.
    QList<BookmarkTarget> targets;

    QString fileName() const override { return name; }
    int currentPage() const override { return page; }
    int selectionStart() const override { return start; }
    int selectionLength() const override { return length; }
    QString selectedText() const override { return text.mid(start, length); }
    void goTo(const BookmarkTarget &target) override { targets << target; }
};

// Members are built in declaration order, and this order relies on it: the folder exists before
// the controller takes its path, the controller before the window that holds it, and the window
// before the lookups that search its children.
struct Rig {
    QTemporaryDir dir;
    FakeEditor editor;
    BookmarkController controller{dir.path()};
    BookmarkWindow window{controller};
    QTreeWidget *list = findControl<QTreeWidget>(window, "超级列表框");
    QLineEdit *nameBox = findControl<QLineEdit>(window, "编辑框1");
    QPushButton *add = findControl<QPushButton>(window, "按钮添加");
    QPushButton *remove = findControl<QPushButton>(window, "按钮删除");
    QPushButton *goTo = findControl<QPushButton>(window, "按钮定位");

    Rig()
    {
        // One FakeEditor serves as both the document and the navigation, so selection, page and
        // recorded targets all live in one object.
        controller.setDocument(editor);
        controller.setNavigation(editor);
    }
    // Derived on each call from the folder and editor.name, so after the editor's name changes it
    // points at the other document's file.
    QString file() const { return BookmarkFile::pathFor(dir.path(), editor.name); }
    // Reads the file from disk rather than the controller, so it shows only what has been saved,
    // not unsaved edits held in the controller's rows.
    QStringList storedNames() const
    {
        QStringList names;
        for (const Bookmark &row : BookmarkFile::read(file()).rows)
            names << row.name;
        return names;
    }
    // The selection must be set before openForAdding, which fills the name box from it; the given
    // name then overwrites that text before the add button is clicked.
    void addAt(int s, int l, const QString &name)
    {
        editor.start = s;
        editor.length = l;
        window.openForAdding();
        nameBox->setText(name);
        QTest::mouseClick(add, Qt::LeftButton);
    }
    QAction *menuItem(const char *name) const { return findControl<QAction>(*window.popupMenu(), name); }
    // The row rectangle is in viewport coordinates, which is why callers send their clicks to
    // list->viewport() and not to the list.
    QPoint rowCentre(int row) const { return list->visualItemRect(list->topLevelItem(row)).center(); }
};

} // namespace

class BookmarkWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithTheSelectionAsName();
    void addWritesTheFile();
    void renameInPlaceThenSaveChanges();
    void deleteAndCloseRemovesTheFile();
    void goToByButtonAndDoubleClick();
    void dragReordersAndSaves();
    void newDocumentHidesAndRefills();
    void layoutFollowsTheSize();
};

void BookmarkWindowTest::opensWithTheSelectionAsName()
{
    Rig rig;
    // 100 copies of one character, all selected, so the name-box check below shows that the name
    // taken from a selection is cut to its first 60 characters.
    rig.editor.text = QString(100, QChar(0x5B57));
    rig.editor.length = 100;
    QVERIFY(!rig.window.isVisible());
    rig.window.openForAdding();
    QVERIFY(rig.window.isVisible());
    QVERIFY(rig.window.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(rig.window.windowTitle(), QStringLiteral("书签-a.txt"));
    QCOMPARE(rig.nameBox->text(), QString(60, QChar(0x5B57)));
    QVERIFY(rig.add->isEnabled());
    // An empty name box disables the add button, so a bookmark cannot be added without a name.
    rig.nameBox->clear();
    QVERIFY(!rig.add->isEnabled());
    QCOMPARE(rig.window.findChild<QLabel *>()->text(), QStringLiteral("书签名称："));
}

void BookmarkWindowTest::addWritesTheFile()
{
    Rig rig;
    rig.editor.text = QStringLiteral("今天天气很好。明天也好。");
    rig.editor.page = 4;
    // Selecting 5 characters from position 7 while on page 4 must appear as the columns name,
    // page, start and length: "明天", 4, 7, 5.
    rig.addAt(7, 5, QStringLiteral("明天"));
    QCOMPARE(rig.nameBox->text(), QString());
    QCOMPARE(rig.list->topLevelItemCount(), 1);
    const QTreeWidgetItem *item = rig.list->topLevelItem(0);
    QCOMPARE((QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}),
             (QStringList{"明天", "4", "7", "5"}));
    QCOMPARE(BookmarkFile::read(rig.file()).rows, (QList<Bookmark>{{QStringLiteral("明天"), 4, 7, 5}}));
    // Adding writes the file immediately, so the save-changes action has nothing left to save.
    QVERIFY(!rig.window.saveChangesAction()->isEnabled());
}

void BookmarkWindowTest::renameInPlaceThenSaveChanges()
{
    Rig rig;
    rig.addAt(0, 1, QStringLiteral("旧名"));
    // Clicking the row's centre selects it in the controller too, and the rename menu item acts on
    // that selected row.
    QTest::mouseClick(rig.list->viewport(), Qt::LeftButton, {}, rig.rowCentre(0));
    QCOMPARE(rig.controller.selectedRow(), 0);
    rig.menuItem("修改书签名称")->trigger();
    // Starting a rename already enables save changes, before any text is committed.
    QVERIFY(rig.window.saveChangesAction()->isEnabled());
    auto *editor = rig.list->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->setText(QStringLiteral("新名"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The item view commits the edit from its event queue.
    QTRY_COMPARE(rig.controller.rows()[0].name, QStringLiteral("新名"));
    // The committed rename lives only in the controller until save changes is triggered; the file
    // still holds the old name.
    QCOMPARE(rig.storedNames(), QStringList{"旧名"});
    rig.window.saveChangesAction()->trigger();
    QCOMPARE(rig.storedNames(), QStringList{"新名"});
    QVERIFY(!rig.window.saveChangesAction()->isEnabled());

    // An emptied name keeps the old one, in the list and in the view.
    rig.menuItem("修改书签名称")->trigger();
    editor = rig.list->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->clear();
    QTest::keyClick(editor, Qt::Key_Return);
    // Waits until the in-place editor is gone or hidden, meaning the emptied edit has been
    // processed, before checking that the old name survived.
    QTRY_VERIFY(!rig.list->viewport()->findChild<QLineEdit *>()
                || !rig.list->viewport()->findChild<QLineEdit *>()->isVisible());
    QCOMPARE(rig.list->topLevelItem(0)->text(0), QStringLiteral("新名"));
    QCOMPARE(rig.controller.rows()[0].name, QStringLiteral("新名"));
}

void BookmarkWindowTest::deleteAndCloseRemovesTheFile()
{
    Rig rig;
    rig.addAt(0, 1, QStringLiteral("一"));
    rig.addAt(1, 1, QStringLiteral("二"));
    rig.addAt(2, 1, QStringLiteral("三"));
    // Removing the last of three rows moves the current item to the row above it, the second one.
    QTest::mouseClick(rig.list->viewport(), Qt::LeftButton, {}, rig.rowCentre(2));
    QTest::mouseClick(rig.remove, Qt::LeftButton);
    QCOMPARE(rig.list->topLevelItemCount(), 2);
    QCOMPARE(rig.list->currentItem()->text(0), QStringLiteral("二"));
    // The menu's delete item and the remove button each take one row, leaving none; the emptied
    // file still exists until the window closes.
    rig.menuItem("删除")->trigger();
    QTest::mouseClick(rig.remove, Qt::LeftButton);
    QCOMPARE(rig.list->topLevelItemCount(), 0);
    QVERIFY(QFile::exists(rig.file()));
    // Closing the window with no bookmarks left deletes the document's bookmark file.
    rig.window.close();
    QVERIFY(!rig.window.isVisible());
    QVERIFY(!QFile::exists(rig.file()));

    rig.addAt(0, 1, QStringLiteral("四"));
    QVERIFY(QFile::exists(rig.file()));
    // Delete-all empties the list and removes the file at once, without closing the window.
    rig.menuItem("全部删除")->trigger();
    QCOMPARE(rig.list->topLevelItemCount(), 0);
    QVERIFY(!QFile::exists(rig.file()));
}

void BookmarkWindowTest::goToByButtonAndDoubleClick()
{
    Rig rig;
    rig.editor.text = QStringLiteral("0123456789");
    rig.editor.page = 3;
    rig.addAt(4, 2, QStringLiteral("三页"));
    rig.editor.page = 1;
    // The only bookmark was saved on page 3 while the editor is now on page 1, and with no row
    // selected the button sends nothing.
    QTest::mouseClick(rig.goTo, Qt::LeftButton); // nothing selected
    QVERIFY(rig.editor.targets.isEmpty());
    // A double click is a click, then the second press.
    QTest::mouseClick(rig.list->viewport(), Qt::LeftButton, {}, rig.rowCentre(0));
    QTest::mouseDClick(rig.list->viewport(), Qt::LeftButton, {}, rig.rowCentre(0));
    // Only the double click sends a target, carrying the bookmark's page 3, start 4 and length 2.
    QCOMPARE(rig.editor.targets, (QList<BookmarkTarget>{{3, 4, 2}}));
    rig.editor.page = 3;
    QTest::mouseClick(rig.goTo, Qt::LeftButton);
    // With the editor already on page 3, the button sends the same start and length but 0 in the
    // target's first field.
    QCOMPARE(rig.editor.targets.last(), (BookmarkTarget{0, 4, 2}));
    QCOMPARE(rig.controller.rows()[0].name, QStringLiteral("三页")); // a double click does not edit
}

void BookmarkWindowTest::dragReordersAndSaves()
{
    Rig rig;
    // Four bookmarks named 1 to 4 share one selection, so only their order tells them apart.
    for (const char *name : {"1", "2", "3", "4"})
        rig.addAt(0, 1, QString::fromLatin1(name));
    QWidget *viewport = rig.list->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, rig.rowCentre(3));
    QTest::mousePress(viewport, Qt::LeftButton, {}, rig.rowCentre(3));
    // The move is sent by hand with the left button marked as held, so the view sees a drag in
    // progress between the press and the release.
    QMouseEvent move(QEvent::MouseMove, rig.rowCentre(1), viewport->mapToGlobal(rig.rowCentre(1)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, rig.rowCentre(1));
    // Dragging row 3 onto row 1 puts "4" at index 1, giving 1, 4, 2, 3, and writes that order to
    // the file without a save-changes step.
    QCOMPARE(rig.storedNames(), (QStringList{"1", "4", "2", "3"}));
    QCOMPARE(rig.list->topLevelItem(1)->text(0), QStringLiteral("4"));
    // The selection follows the moved row to its new index.
    QCOMPARE(rig.controller.selectedRow(), 1);
}

void BookmarkWindowTest::newDocumentHidesAndRefills()
{
    Rig rig;
    rig.addAt(0, 1, QStringLiteral("甲"));
    QVERIFY(rig.window.isVisible());
    rig.editor.name = QStringLiteral("b.txt");
    // The other document's file is written before the controller learns of the change, so the
    // refill has two rows to read.
    QVERIFY(BookmarkFile::write(rig.file(), {{QStringLiteral("乙"), 0, 0, 1}, {QStringLiteral("丙"), 0, 1, 1}}));
    // A document change hides the window and reloads the list from the new document's file.
    rig.controller.documentChanged();
    QVERIFY(!rig.window.isVisible());
    QCOMPARE(rig.list->topLevelItemCount(), 2);
    QCOMPARE(rig.list->topLevelItem(0)->text(0), QStringLiteral("乙"));
}

void BookmarkWindowTest::layoutFollowsTheSize()
{
    Rig rig;
    rig.window.openForAdding();
    rig.window.resize(500, 400);
    // For a 500 by 400 window the name box ends 30 px from the right edge, and the list is 470 px
    // wide. The add button sits 10 px below the list, which leaves 50 px beneath it. Column 0 gets
    // 470 − 181 = 289 px.
    QCOMPARE(rig.nameBox->geometry().right() + 1, 500 - 30);
    QCOMPARE(rig.list->width(), 500 - 30);
    QCOMPARE(rig.list->geometry().bottom() + 1 + rig.add->height() + 60, 400);
    QCOMPARE(rig.add->y(), rig.list->geometry().bottom() + 1 + 10);
    QCOMPARE(rig.list->columnWidth(0), 500 - 30 - 181);
}

QTEST_MAIN(BookmarkWindowTest)
#include "tst_bookmarkwindow.moc"
