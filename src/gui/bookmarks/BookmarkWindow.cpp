/*
 * Shows a BookmarkController's rows in a four-column tree and sends the user's acts to the
 * controller; the controller's signals then redraw the view. Two flags guard against re-entry.
 * m_showing marks fills done by code, so the selection and item-change handlers ignore them.
 * m_committingEdit stops showRows from clearing the tree while a rename commit is running inside
 * the view. Placement is manual: layOut runs on every resize.
 */
#include "gui/bookmarks/BookmarkWindow.h"

#include "core/bookmarks/BookmarkController.h"
#include "gui/shell/ListDragReorder.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

namespace vellora {

namespace {

// ColumnCount is 4 and is used for the column count and loop bounds.
enum Column { NameColumn = 0, PageColumn, StartColumn, LengthColumn, ColumnCount };

// The name takes the list's width less this; the three number columns share it.
constexpr int NumberColumnsWidth = 181;
// The width of each of the page, start and length columns.
constexpr int NumberColumnWidth = 55;
// The left offset of the label, list and first button.
constexpr int Margin = 15;

QPushButton *button(const QString &text, const QString &name, QWidget *parent)
{
    auto *key = new QPushButton(text, parent);
    key->setObjectName(name);
    return key;
}

// The action's object name is its own text.
QAction *menuItem(QMenu *menu, const QString &text)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(text);
    return action;
}

} // namespace

BookmarkWindow::BookmarkWindow(BookmarkController &controller, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_controller(controller)
{
    setObjectName(QStringLiteral("书签"));
    setWindowTitle(m_controller.caption());

    m_label = new QLabel(QStringLiteral("书签名称："), this);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("编辑框1"));

    m_view = new QTreeWidget(this);
    m_view->setObjectName(QStringLiteral("超级列表框"));
    m_view->setColumnCount(ColumnCount);
    m_view->setHeaderLabels(
        {QStringLiteral("书签名称"), QStringLiteral("页"), QStringLiteral("起点"), QStringLiteral("长度")});
    m_view->setRootIsDecorated(false);
    m_view->setUniformRowHeights(true);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Names are edited only through "修改书签名称"; a double click means "定位到".
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    // With the last column not stretching, the name column's width set in layOut decides how the
    // space is shared.
    m_view->header()->setStretchLastSection(false);
    for (int column = PageColumn; column < ColumnCount; ++column)
        m_view->setColumnWidth(column, NumberColumnWidth);
    // The drag helper's rowMoved goes straight to the controller's moveRow.
    m_drag = new ListDragReorder(m_view);

    m_add = button(QStringLiteral("添加"), QStringLiteral("按钮添加"), this);
    m_remove = button(QStringLiteral("删除"), QStringLiteral("按钮删除"), this);
    m_goTo = button(QStringLiteral("定位到"), QStringLiteral("按钮定位"), this);
    // Add stays disabled until the name box has text (see the textChanged link below).
    m_add->setEnabled(false);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("书签菜单"));
    QAction *rename = menuItem(m_menu, QStringLiteral("修改书签名称"));
    m_saveChanges = menuItem(m_menu, QStringLiteral("保存修改"));
    m_menu->addSeparator();
    QAction *remove = menuItem(m_menu, QStringLiteral("删除"));
    m_menu->addSeparator();
    QAction *removeAll = menuItem(m_menu, QStringLiteral("全部删除"));
    // Starts from the controller's state, then follows unsavedChanged.
    m_saveChanges->setEnabled(m_controller.hasUnsavedChanges());

    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) { m_add->setEnabled(!text.isEmpty()); });
    connect(m_add, &QPushButton::clicked, this, &BookmarkWindow::addFromNameBox);
    connect(m_remove, &QPushButton::clicked, &m_controller, &BookmarkController::removeSelected);
    connect(m_goTo, &QPushButton::clicked, &m_controller, &BookmarkController::goToSelected);
    connect(m_view, &QTreeWidget::itemDoubleClicked, &m_controller, &BookmarkController::goToSelected);
    connect(m_view, &QTreeWidget::itemSelectionChanged, this, &BookmarkWindow::userSelectionChanged);
    connect(m_view, &QTreeWidget::itemChanged, this, &BookmarkWindow::itemEdited);
    // The request position is in viewport coordinates, so it is mapped from the viewport to place
    // the menu.
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_menu->popup(m_view->viewport()->mapToGlobal(at)); });
    connect(m_drag, &ListDragReorder::rowMoved, &m_controller, &BookmarkController::moveRow);
    connect(rename, &QAction::triggered, this, &BookmarkWindow::renameSelected);
    connect(m_saveChanges, &QAction::triggered, &m_controller, &BookmarkController::save);
    connect(remove, &QAction::triggered, &m_controller, &BookmarkController::removeSelected);
    connect(removeAll, &QAction::triggered, &m_controller, &BookmarkController::removeAll);

    connect(&m_controller, &BookmarkController::rowsChanged, this, &BookmarkWindow::showRows);
    connect(&m_controller, &BookmarkController::selectionChanged, this, &BookmarkWindow::showSelection);
    connect(&m_controller, &BookmarkController::unsavedChanged, m_saveChanges, &QAction::setEnabled);
    connect(&m_controller, &BookmarkController::captionChanged, this, &QWidget::setWindowTitle);
    connect(&m_controller, &BookmarkController::hideRequested, this, &QWidget::hide);

    resize(420, 320);
    // Fills the list and the controller's selection before the first show.
    showRows();
}

void BookmarkWindow::openForAdding()
{
    // The controller is asked first, and its proposal is put in the name box after the window is
    // up. A maximized window is only shown; any other window is restored with showNormal.
    const QString proposal = m_controller.openForAdding();
    if (isMaximized())
        show();
    else
        showNormal();
    raise();
    activateWindow();
    m_name->setText(proposal);
}

void BookmarkWindow::addFromNameBox()
{
    // The name box is cleared only when the controller accepts the name.
    if (m_controller.add(m_name->text()))
        m_name->clear();
}

void BookmarkWindow::showRows()
{
    // While a rename commits, the view keeps its items. Clearing it here would delete the item
    // still being edited.
    if (m_committingEdit)
        return;
    m_showing = true;
    m_view->clear();
    for (const Bookmark &row : m_controller.rows()) {
        auto *item = new QTreeWidgetItem(
            m_view, {row.name, QString::number(row.page), QString::number(row.start), QString::number(row.length)});
        // Rows are made editable so that editItem can open the editor, even though edit triggers
        // are off.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    showSelection(m_controller.selectedRow());
    m_showing = false;
}

// Saves and restores m_showing, so it works both nested inside showRows and alone from the
// controller's selectionChanged. A row out of range, such as -1, finds no item and clears the
// selection.
void BookmarkWindow::showSelection(int row)
{
    const bool wasShowing = m_showing;
    m_showing = true;
    if (QTreeWidgetItem *item = m_view->topLevelItem(row)) {
        m_view->setCurrentItem(item);
        m_view->scrollToItem(item);
    } else {
        m_view->clearSelection();
    }
    m_showing = wasShowing;
}

void BookmarkWindow::userSelectionChanged()
{
    // Ignores selection changes made while filling and those made by a drag, which moves the
    // current item as it goes.
    if (m_showing || m_drag->dragging())
        return;
    const QList<QTreeWidgetItem *> selected = m_view->selectedItems();
    // An empty selection is reported as row -1.
    m_controller.selectRow(selected.isEmpty() ? -1 : m_view->indexOfTopLevelItem(selected.first()));
}

void BookmarkWindow::renameSelected()
{
    // Does nothing when the controller's selected row has no item. The controller hears
    // renameStarted before the editor opens.
    QTreeWidgetItem *item = m_view->topLevelItem(m_controller.selectedRow());
    if (!item)
        return;
    m_controller.renameStarted();
    m_view->editItem(item, NameColumn);
}

void BookmarkWindow::itemEdited(QTreeWidgetItem *item, int column)
{
    // Ignores changes made while filling and changes to the number columns.
    if (m_showing || column != NameColumn)
        return;
    const int row = m_view->indexOfTopLevelItem(item);
    // The view is inside the edit's commit: it keeps its items, only the name is shown
    // as the list holds it (an emptied name keeps the old one).
    m_committingEdit = true;
    m_controller.rename(row, item->text(NameColumn));
    m_committingEdit = false;
    // The bounds check keeps row inside the controller's rows before indexing. m_showing is set so
    // that this setText's own itemChanged returns early.
    if (row >= 0 && row < m_controller.rows().size()) {
        m_showing = true;
        item->setText(NameColumn, m_controller.rows()[row].name);
        m_showing = false;
    }
}

void BookmarkWindow::closeEvent(QCloseEvent *event)
{
    // Closing only hides: the list stays for the next opening.
    event->ignore();
    hide();
    // The controller hears of the close only after the window is hidden.
    m_controller.windowClosed();
}

void BookmarkWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

// The name box reaches to 30 pixels from the right edge; the list fills the width less
// 30 pixels and the height less its top, the button height and 60 pixels; the buttons
// sit 10 pixels below it.
void BookmarkWindow::layOut()
{
    // For example, with a 22-pixel box, listTop is 42. At the starting 420 by 320, the list is 390
    // wide and the name column max(40, 390 - 181) = 209.
    const int boxHeight = m_name->sizeHint().height();
    const QSize labelSize = m_label->sizeHint();
    // Centers the label vertically on the name box.
    m_label->setGeometry(Margin, 10 + (boxHeight - labelSize.height()) / 2, labelSize.width(), labelSize.height());
    const int boxLeft = Margin + labelSize.width() + 4;
    m_name->setGeometry(boxLeft, 10, std::max(0, width() - 30 - boxLeft), boxHeight);

    const int listTop = 10 + boxHeight + 10;
    const int buttonHeight = m_add->sizeHint().height();
    const int listWidth = std::max(0, width() - 30);
    const int listHeight = std::max(0, height() - listTop - buttonHeight - 60);
    m_view->setGeometry(Margin, listTop, listWidth, listHeight);
    m_view->setColumnWidth(NameColumn, std::max(40, listWidth - NumberColumnsWidth));

    int left = Margin;
    for (QPushButton *key : {m_add, m_remove, m_goTo}) {
        // Each button is at least 75 pixels wide, with a 10-pixel gap before the next.
        const int keyWidth = std::max(75, key->sizeHint().width());
        key->setGeometry(left, listTop + listHeight + 10, keyWidth, buttonHeight);
        left += keyWidth + 10;
    }
}

} // namespace vellora
