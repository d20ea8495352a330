/*
 * Builds the reading list panel over a ReadingListController and a CommandRegistry, and mirrors
 * the controller: its signals redraw the category box, the rows and the selection. The user's
 * choices go back to the controller as calls such as showCategory, moveRow and rowSelectedByUser.
 * Buttons, menus, a double click and Enter go to the registry as triggered commands. m_showing
 * marks redraws, so the selection changes they cause are not taken for the user's. Each row holds
 * three columns (file name, path and record), and only the name is visible. The panel also filters
 * events of the combo box, its drop-down, the refresh key and the view, for keys, status texts and
 * focus.
 */
#include "gui/library/ReadingListPanel.h"

#include "gui/shell/ListDragReorder.h"

#include "core/commands/CommandTable.h"
#include "core/library/ReadingListController.h"
#include "gui/shell/CommandAction.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vellora {

namespace {

enum Column { FileNameColumn = 0, PathColumn = 1, RecordColumn = 2 };

QPushButton *key(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Keys take no focus, so clicking one leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    // A narrow panel shortens its keys instead of pushing the editor aside.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    button->setMinimumWidth(24);
    return button;
}

} // namespace

ReadingListPanel::ReadingListPanel(ReadingListController &list, CommandRegistry &commands, QWidget *parent)
    : QWidget(parent), m_list(list), m_commands(commands)
{
    setObjectName(QStringLiteral("朗读列表"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto *top = new QHBoxLayout;
    m_categories = new QComboBox(this);
    m_categories->setObjectName(QStringLiteral("朗读列表分类组合框"));
    m_categories->setMaxVisibleItems(20);
    m_categories->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_categories->setMinimumContentsLength(6);
    // The filter shows status texts while the pointer is over the box, and the drop-down hiding
    // sends the focus back to the list view.
    m_categories->installEventFilter(this);
    m_categories->view()->installEventFilter(this); // the drop-down closing
    top->addWidget(m_categories, 1);
    m_refresh = key(QStringLiteral("刷新"), QStringLiteral("刷新目录下的文件"), this);
    m_refresh->setToolTip(commands.text(command_ids::ListRefreshFolder));
    // Unlike the other keys, the refresh key keeps its full width.
    m_refresh->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_refresh->installEventFilter(this);
    top->addWidget(m_refresh);
    layout->addLayout(top);

    m_view = new QTreeWidget(this);
    m_view->setObjectName(QStringLiteral("超级列表框"));
    m_view->setColumnCount(3);
    m_view->setHeaderHidden(true);
    m_view->setRootIsDecorated(false);
    m_view->setUniformRowHeights(true);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    // Path and record ride along with each row, out of sight; the name takes the width.
    m_view->setColumnHidden(PathColumn, true);
    m_view->setColumnHidden(RecordColumn, true);
    m_view->header()->setStretchLastSection(false);
    m_view->header()->setSectionResizeMode(FileNameColumn, QHeaderView::Stretch);
    m_view->installEventFilter(this);
    // Rows are reordered by dragging them.
    m_drag = new ListDragReorder(m_view);
    // Drags report the source and target row to the controller's moveRow.
    connect(m_drag, &ListDragReorder::rowMoved, this, [this](int from, int to) { m_list.moveRow(from, to); });
    layout->addWidget(m_view, 1);

    auto *bottom = new QHBoxLayout;
    QPushButton *add = key(QStringLiteral("添加"), QStringLiteral("添加键"), this);
    QPushButton *remove = key(QStringLiteral("删除"), QStringLiteral("删除键"), this);
    QPushButton *order = key(QStringLiteral("顺序"), QStringLiteral("顺序键"), this);
    QPushButton *previous = key(QStringLiteral("上一篇"), QStringLiteral("朗读列表上一篇键"), this);
    QPushButton *next = key(QStringLiteral("下一篇"), QStringLiteral("朗读列表下一篇键"), this);
    previous->setToolTip(commands.text(command_ids::ListPreviousArticle));
    next->setToolTip(commands.text(command_ids::ListNextArticle));
    for (QPushButton *button : {add, remove, order, previous, next})
        bottom->addWidget(button);
    layout->addLayout(bottom);

    m_categoryMenu = new QMenu(this);
    m_categoryMenu->setObjectName(QStringLiteral("分类菜单操作"));
    using namespace command_ids;
    const QList<QStringList> groups = {
        {ListLoad, ListLoadAndRead},
        {ListAddFiles, ListDelete, ListDeleteWithFile, ListClear, ListRemoveMissing},
        {ListAddCategory, ListAddFolderCategory, ListRenameCategory, ListDeleteCategory},
        {ListOpenInEditor, ListShowInFolder},
        {ListSingleClickLoads},
    };
    for (const QStringList &group : groups) {
        // A separator goes only between groups, never before the first group.
        if (!m_categoryMenu->isEmpty())
            m_categoryMenu->addSeparator();
        for (const QString &id : group)
            CommandAction::addTo(m_categoryMenu, commands, id);
    }
    m_orderMenu = new QMenu(this);
    m_orderMenu->setObjectName(QStringLiteral("朗读顺序"));
    for (const QString &id : {OrderManual, OrderSequential, OrderRepeatDocument, OrderRepeatList})
        CommandAction::addTo(m_orderMenu, commands, id);

    connect(add, &QPushButton::clicked, this, [this] { m_commands.trigger(command_ids::ListAddFiles); });
    connect(remove, &QPushButton::clicked, this, [this] { m_commands.trigger(command_ids::ListDelete); });
    connect(previous, &QPushButton::clicked, this, [this] { m_commands.trigger(command_ids::ListPreviousArticle); });
    connect(next, &QPushButton::clicked, this, [this] { m_commands.trigger(command_ids::ListNextArticle); });
    connect(m_refresh, &QPushButton::clicked, this, [this] { m_commands.trigger(command_ids::ListRefreshFolder); });
    connect(order, &QPushButton::clicked, this,
            [this, order] { m_orderMenu->popup(order->mapToGlobal(QPoint(0, order->height()))); });
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_categoryMenu->popup(m_view->viewport()->mapToGlobal(at)); });
    connect(m_view, &QTreeWidget::itemDoubleClicked, this,
            [this] { m_commands.trigger(command_ids::ListLoadAndRead); });
    connect(m_view, &QTreeWidget::itemSelectionChanged, this, &ReadingListPanel::userSelectionChanged);
    // activated comes only from the user, not from setCurrentIndex in showCategories, so redraws
    // need no guard here.
    connect(m_categories, &QComboBox::activated, this, [this](int index) {
        m_view->setFocus();
        m_list.showCategory(index);
    });

    connect(&m_list, &ReadingListController::categoriesChanged, this, &ReadingListPanel::showCategories);
    connect(&m_list, &ReadingListController::categoryShown, this, &ReadingListPanel::showCategory);
    connect(&m_list, &ReadingListController::rowsChanged, this, &ReadingListPanel::showRows);
    connect(&m_list, &ReadingListController::rowUpdated, this, &ReadingListPanel::showRow);
    connect(&m_list, &ReadingListController::selectionChanged, this, &ReadingListPanel::showSelection);
    // Brings the widgets up to the controller's current state: the names first, then the shown
    // category (which also sets whether the refresh key is visible), then the rows and their
    // selection.
    showCategories();
    showCategory(m_list.list().shownIndex());
    showRows();
}

QSize ReadingListPanel::sizeHint() const
{
    // The preferred width is fixed at 220, while the height is the layout's own.
    return {220, QWidget::sizeHint().height()};
}

void ReadingListPanel::showCategories()
{
    m_showing = true;
    m_categories->clear();
    m_categories->addItems(m_list.list().categoryNames());
    m_categories->setCurrentIndex(m_list.list().shownIndex());
    m_showing = false;
}

void ReadingListPanel::showCategory(int index)
{
    m_categories->setCurrentIndex(index);
    // The refresh key is visible only for a category that mirrors a folder.
    m_refresh->setVisible(m_list.list().shown().mirrorsFolder());
}

void ReadingListPanel::showRows()
{
    m_showing = true;
    const ReadingList &list = m_list.list();
    // The rows are rebuilt in one batch, and the guard keeps the clearing and filling from
    // reaching the controller as a user selection.
    m_view->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(list.rowCount());
    for (int row = 0; row < list.rowCount(); ++row)
        items << new QTreeWidgetItem(QStringList{list.rowFileName(row), list.rowPath(row), list.rows()[row]});
    m_view->addTopLevelItems(items);
    // The controller's selected row is put back after the rebuild.
    showSelection(list.selectedRow());
    m_showing = false;
}

void ReadingListPanel::showRow(int row)
{
    QTreeWidgetItem *item = m_view->topLevelItem(row);
    // A row with no item changes nothing.
    if (!item)
        return;
    const ReadingList &list = m_list.list();
    item->setText(FileNameColumn, list.rowFileName(row));
    item->setText(PathColumn, list.rowPath(row));
    item->setText(RecordColumn, list.rows()[row]);
}

void ReadingListPanel::showSelection(int row)
{
    // The flag is saved and restored rather than cleared, because showRows calls this with the
    // guard already raised and needs it kept until it ends.
    const bool wasShowing = m_showing;
    m_showing = true;
    QTreeWidgetItem *item = m_view->topLevelItem(row);
    if (item) {
        m_view->setCurrentItem(item);
        m_view->scrollToItem(item);
    } else {
        // A row of -1, or one out of range, clears the selection.
        m_view->clearSelection();
    }
    m_showing = wasShowing;
}

void ReadingListPanel::userSelectionChanged()
{
    // Selection changes caused by a redraw or by a drag in progress are not the user's choice of a
    // row.
    if (m_showing || m_drag->dragging())
        return;
    const QList<QTreeWidgetItem *> selected = m_view->selectedItems();
    // No selection is reported as -1.
    m_list.rowSelectedByUser(selected.isEmpty() ? -1 : m_view->indexOfTopLevelItem(selected.first()));
}

bool ReadingListPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const int keyCode = static_cast<QKeyEvent *>(event)->key();
        if (keyCode == Qt::Key_Return || keyCode == Qt::Key_Enter) {
            m_commands.trigger(command_ids::ListLoadAndRead);
            // Enter and Return load and read the file and are consumed, while other keys go on to
            // the view.
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::Enter) {
        const ReadingListCategory &shown = m_list.list().shown();
        // The refresh key's status always names the directory, because that key is visible only
        // for folder categories.
        if (watched == m_categories)
            emit statusMessage(shown.mirrorsFolder() ? QStringLiteral("选择分类目录 - 本地目录：") + shown.directory
                                                     : QStringLiteral("选择分类目录"));
        else if (watched == m_refresh)
            emit statusMessage(QStringLiteral("刷新-重新载入目录下的所有文件 - 本地目录：") + shown.directory);
    }
    if (watched == m_categories->view() && event->type() == QEvent::Hide)
        m_view->setFocus();
    // No event is consumed here except the view's Enter and Return.
    return false;
}

} // namespace vellora
