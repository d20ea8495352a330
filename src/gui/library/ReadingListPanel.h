#pragma once

#include <QWidget>

class QComboBox;
class QMenu;
class QPushButton;
class QTreeWidget;

namespace vellora {

class ListDragReorder;

class CommandRegistry;
class ReadingListController;

// The reading list on the main window: the category box 朗读列表分类组合框 with the
// refresh key of a folder category, the list view 超级列表框 (file name; path and
// record in columns of width 0), the keys below it, the category menu 分类菜单操作 and
// the order menu 朗读顺序. Shows the controller's state and forwards the user's acts:
// clicks and keys to the controller, menu items and keys to the commands.
class ReadingListPanel : public QWidget {
    Q_OBJECT
public:
    ReadingListPanel(ReadingListController &list, CommandRegistry &commands, QWidget *parent = nullptr);

    QComboBox *categoryBox() const { return m_categories; }
    QTreeWidget *listView() const { return m_view; }
    QMenu *categoryMenu() const { return m_categoryMenu; }
    QMenu *orderMenu() const { return m_orderMenu; }
    QSize sizeHint() const override;

signals:
    void statusMessage(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showCategories();
    void showCategory(int index);
    void showRows();
    void showRow(int row);
    void showSelection(int row);
    void userSelectionChanged();
    // Drag reordering of the list view.

    ReadingListController &m_list;
    CommandRegistry &m_commands;
    QComboBox *m_categories = nullptr;
    QPushButton *m_refresh = nullptr;
    QTreeWidget *m_view = nullptr;
    QMenu *m_categoryMenu = nullptr;
    QMenu *m_orderMenu = nullptr;
    bool m_showing = false; // the view is being filled, not changed by the user
    // The drag: no source until the first move with the left button held.
    ListDragReorder *m_drag = nullptr;
};

} // namespace vellora
