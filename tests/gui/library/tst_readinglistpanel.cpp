/*
 * Drives ReadingListPanel over a ReadingListController that loads a reading-list file written into
 * a temporary directory. Rig writes "lang-txt.ini" with a default category of numbered files and a
 * second category tied to a local folder. It records every command id that runs, and sends the
 * single-click option to the controller. The panel forwards commands and reports status, so tests
 * check the recorded ids, the status messages and the list state. LoadingDocument plays the open
 * document and loads whatever row the list has selected. Mouse and drag tests use row centres in
 * the tree's viewport coordinates.
 */
#include "core/commands/CommandTable.h"
#include "core/library/ReadingListController.h"
#include "core/library/ReadingListFile.h"
#include "core/shell/Settings.h"
#include "fakes/FreshDataDefaults.h"
#include "fakes/TestFiles.h"
#include "gui/library/ReadingListPanel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// The open document: loading takes the selected row's path.
struct LoadingDocument final : ListDocument {
    // list must be set before a load; open holds the last loaded path, and reading lets a test act
    // as if reading were under way.
    ReadingListController *list = nullptr;
    QString open;
    bool reading = false;
    int loads = 0;
    QString path() const override { return open; }
    void loadSelectedEntry() override
    {
        ++loads;
        open = list->list().rowPath(list->list().selectedRow());
    }
    bool readingInProgress() const override { return reading; }
};

struct Rig {
    QTemporaryDir dir;
    Settings settings;
    CommandRegistry commands{commandTable()};
    LoadingDocument document;
    std::unique_ptr<ReadingListController> list;
    std::unique_ptr<ReadingListPanel> panel;
    QStringList status;
    QStringList ran;

    // Rows are "1.txt" up to "N.txt" under "/d/", followed by a blank line and the category "书"
    // with its folder. Status is connected only after load(), so messages from the first load are
    // not recorded.
    explicit Rig(int rows = 4)
    {
        setDefaultSettings(settings);
        QString text = QStringLiteral("++{-|_}默认朗读列表++++++++<//>\r\n");
        for (int i = 1; i <= rows; ++i)
            text += QStringLiteral("++%1.txt++/d/%1.txt++++++<//>\r\n").arg(i);
        text += QStringLiteral("\r\n++{-|_}书++/home/u/书++++++<//>\r\n");
        // Inside the lambda, a failed QVERIFY returns from the lambda only, so the constructor
        // carries on.
        [&] { QVERIFY(writeFileBytes(dir.filePath(QStringLiteral("lang-txt.ini")), ReadingListFile::encode(text))); }();
        list = std::make_unique<ReadingListController>(settings, dir.path());
        document.list = list.get();
        list->setDocument(document);
        // Every command records its id, but ListSingleClickLoads is then given an option handler
        // that switches the controller's single-click loading.
        for (const QString &id : commands.ids())
            commands.setHandler(id, [this, id] { ran << id; });
        commands.setOptionHandler(command_ids::ListSingleClickLoads, [this](bool on) { list->setSingleClickLoads(on); });
        list->load();
        panel = std::make_unique<ReadingListPanel>(*list, commands);
        QObject::connect(list.get(), &ReadingListController::statusMessage, [this](const QString &t) { status << t; });
        QObject::connect(panel.get(), &ReadingListPanel::statusMessage, [this](const QString &t) { status << t; });
        panel->resize(240, 400);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    }

    QTreeWidget *view() const { return panel->listView(); }
    QStringList names() const
    {
        QStringList result;
        for (int i = 0; i < view()->topLevelItemCount(); ++i)
            result << view()->topLevelItem(i)->text(0);
        return result;
    }
    // This is the centre of the row's rectangle, in viewport coordinates, as mouse events on the
    // viewport expect.
    QPoint centreOf(int row) const { return view()->visualItemRect(view()->topLevelItem(row)).center(); }

    // A click selects the source row, then a press starts the drag. The move is sent as a
    // QMouseEvent that carries the held left button, and the release happens over the target row.
    void drag(int from, int to)
    {
        QWidget *viewport = view()->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, centreOf(from));
        QTest::mousePress(viewport, Qt::LeftButton, {}, centreOf(from));
        QMouseEvent move(QEvent::MouseMove, centreOf(to), viewport->mapToGlobal(centreOf(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, centreOf(to));
    }
};

} // namespace

class ReadingListPanelTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheShownCategoryWithHiddenColumns();
    void choosingACategoryShowsItAndItsRefreshKey();
    void dragReorders_data();
    void dragReorders();
    void enterAndDoubleClickLoadAndRead();
    void selectingShowsProgressAndMayLoad();
    void menusHoldTheirItems();
    void hoverTellsTheCategoryFolder();
};

// The two categories fill the box. Columns 1 and 2, the path and the raw file line, are hidden,
// and column 0 takes the viewport's whole width. The refresh button is hidden for the default
// category, which has no folder.
void ReadingListPanelTest::showsTheShownCategoryWithHiddenColumns()
{
    Rig rig;
    QCOMPARE(rig.panel->categoryBox()->count(), 2);
    QCOMPARE(rig.panel->categoryBox()->currentText(), QStringLiteral("默认朗读列表"));
    QCOMPARE(rig.names(), (QStringList{QStringLiteral("1.txt"), QStringLiteral("2.txt"), QStringLiteral("3.txt"),
                                       QStringLiteral("4.txt")}));
    QTreeWidgetItem *first = rig.view()->topLevelItem(0);
    QCOMPARE(first->text(1), QStringLiteral("/d/1.txt"));
    QCOMPARE(first->text(2), QStringLiteral("++1.txt++/d/1.txt++++++<//>"));
    QVERIFY(rig.view()->isColumnHidden(1));
    QVERIFY(rig.view()->isColumnHidden(2));
    QCOMPARE(rig.view()->columnWidth(0), rig.view()->viewport()->width());
    QVERIFY(!rig.panel->findChild<QPushButton *>(QStringLiteral("刷新目录下的文件"))->isVisible());
}

// setCurrentIndex does not emit activated, so the test emits it as a user choice would. The folder
// category has no rows, and its refresh button shows and forwards ListRefreshFolder.
void ReadingListPanelTest::choosingACategoryShowsItAndItsRefreshKey()
{
    Rig rig;
    QComboBox *box = rig.panel->categoryBox();
    box->setCurrentIndex(1);
    emit box->activated(1);
    QCOMPARE(rig.list->list().shownIndex(), 1);
    QCOMPARE(rig.view()->topLevelItemCount(), 0);
    QCOMPARE(rig.settings.get(keys::ReadingListCategoryCount), 1);
    auto *refresh = rig.panel->findChild<QPushButton *>(QStringLiteral("刷新目录下的文件"));
    QVERIFY(refresh->isVisible());
    refresh->click();
    QCOMPARE(rig.ran, QStringList{command_ids::ListRefreshFolder});
}

// Trace: moving 1 onto index 2 in 1234 gives 2314, and moving 4 onto index 1 gives 1423.
void ReadingListPanelTest::dragReorders_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("order");
    QTest::newRow("first onto third") << 0 << 2 << QStringLiteral("2314");
    QTest::newRow("fourth onto second") << 3 << 1 << QStringLiteral("1423");
}

// The first character of each name spells the order. Selection follows the moved row. Reloading
// from the file puts the dragged file, "from+1.txt", at index to.
void ReadingListPanelTest::dragReorders()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, order);
    Rig rig;
    rig.drag(from, to);
    QString shown;
    for (const QString &name : rig.names())
        shown += name.left(1);
    QCOMPARE(shown, order);
    QCOMPARE(rig.view()->currentItem(), rig.view()->topLevelItem(to));
    QCOMPARE(rig.list->list().selectedRow(), to);
    // The new order is in the file.
    rig.list->load();
    QCOMPARE(rig.list->list().rowFileName(to), QStringLiteral("%1.txt").arg(from + 1));
}

// Return forwards ListLoadAndRead once, and the double click on row 2 forwards it a second time
// and selects that row.
void ReadingListPanelTest::enterAndDoubleClickLoadAndRead()
{
    Rig rig;
    rig.view()->setFocus();
    rig.view()->setCurrentItem(rig.view()->topLevelItem(1));
    QTest::keyClick(rig.view(), Qt::Key_Return);
    QCOMPARE(rig.ran, QStringList{command_ids::ListLoadAndRead});
    // A double click is a click, then the second press.
    QTest::mouseClick(rig.view()->viewport(), Qt::LeftButton, {}, rig.centreOf(2));
    QTest::mouseDClick(rig.view()->viewport(), Qt::LeftButton, {}, rig.centreOf(2));
    QCOMPARE(rig.ran, (QStringList{command_ids::ListLoadAndRead, command_ids::ListLoadAndRead}));
    QCOMPARE(rig.list->list().selectedRow(), 2);
}

// Clicking row 1 shows its name, progress and path, but loads nothing until the option command
// turns single-click loading on. After that, clicking row 3 loads "/d/4.txt". While reading is in
// progress, clicking row 0 loads nothing, so loads stays 1.
void ReadingListPanelTest::selectingShowsProgressAndMayLoad()
{
    Rig rig;
    QTest::mouseClick(rig.view()->viewport(), Qt::LeftButton, {}, rig.centreOf(1));
    QCOMPARE(rig.status.last(),
             QStringLiteral("文件：2.txt [ 已读进度：0% ] （按回车键，即可朗读此文件！）文件路径：/d/2.txt"));
    QCOMPARE(rig.document.loads, 0);
    rig.commands.trigger(command_ids::ListSingleClickLoads);
    QTest::mouseClick(rig.view()->viewport(), Qt::LeftButton, {}, rig.centreOf(3));
    QCOMPARE(rig.document.open, QStringLiteral("/d/4.txt"));
    rig.document.reading = true;
    QTest::mouseClick(rig.view()->viewport(), Qt::LeftButton, {}, rig.centreOf(0));
    QCOMPARE(rig.document.loads, 1);
}

// The category menu must hold every listed caption, in any order, while the order menu must hold
// exactly these four in order. Each of the four buttons forwards just its own command id.
void ReadingListPanelTest::menusHoldTheirItems()
{
    Rig rig;
    QStringList items;
    for (QAction *action : rig.panel->categoryMenu()->actions())
        if (!action->isSeparator())
            items << action->text();
    for (const char *text : {"添加文件", "删除", "删除（包括文件）", "删除分类", "清空列表", "删除所有无效文件",
                             "新增本地目录分类", "新增分类", "修改分类名称", "用记事本单独打开文件", "打开文件所在目录",
                             "载入文件", "载入文件并朗读", "允许单击载入选中文件"})
        QVERIFY2(items.contains(QString::fromUtf8(text)), text);
    QCOMPARE(rig.panel->categoryMenu()->objectName(), QStringLiteral("分类菜单操作"));
    QStringList orders;
    for (QAction *action : rig.panel->orderMenu()->actions())
        orders << action->text();
    QCOMPARE(orders, (QStringList{QStringLiteral("手动调节"), QStringLiteral("按顺序朗读"), QStringLiteral("单篇循环朗读"),
                                  QStringLiteral("列表循环朗读")}));
    for (const auto &[name, id] : {std::pair{"添加键", command_ids::ListAddFiles}, {"删除键", command_ids::ListDelete},
                                   {"朗读列表下一篇键", command_ids::ListNextArticle},
                                   {"朗读列表上一篇键", command_ids::ListPreviousArticle}}) {
        rig.ran.clear();
        rig.panel->findChild<QPushButton *>(QString::fromUtf8(name))->click();
        QCOMPARE(rig.ran, QStringList{id});
    }
}

// Entering the category box shows a hint. For the folder category the hint and the refresh
// button's hint both add the folder path.
void ReadingListPanelTest::hoverTellsTheCategoryFolder()
{
    Rig rig;
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(rig.panel->categoryBox(), &enter);
    QCOMPARE(rig.status.last(), QStringLiteral("选择分类目录"));
    rig.list->showCategory(1);
    QApplication::sendEvent(rig.panel->categoryBox(), &enter);
    QCOMPARE(rig.status.last(), QStringLiteral("选择分类目录 - 本地目录：/home/u/书"));
    QApplication::sendEvent(rig.panel->findChild<QPushButton *>(QStringLiteral("刷新目录下的文件")), &enter);
    QCOMPARE(rig.status.last(), QStringLiteral("刷新-重新载入目录下的所有文件 - 本地目录：/home/u/书"));
}

QTEST_MAIN(ReadingListPanelTest)
#include "tst_readinglistpanel.moc"
