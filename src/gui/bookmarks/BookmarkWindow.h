#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vellora {

class BookmarkController;
class ListDragReorder;

// The bookmark window "书签": the name box 编辑框1, the list view 超级列表框 (name,
// page, start, length), the buttons 按钮添加, 按钮删除 and 按钮定位, and the list's
// pop-up menu. A tool window above the others that only hides when closed. Shows the
// controller's state and forwards the user's acts to it.
class BookmarkWindow : public QWidget {
    Q_OBJECT
public:
    explicit BookmarkWindow(BookmarkController &controller, QWidget *parent = nullptr);

    // "书签...添加/打开", the editor's "添加到书签" and F5: the window shows, the name
    // box proposes the selected text.
    void openForAdding();

    QLineEdit *nameBox() const { return m_name; }
    QTreeWidget *listView() const { return m_view; }
    QMenu *popupMenu() const { return m_menu; }
    QAction *saveChangesAction() const { return m_saveChanges; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showRows();
    void showSelection(int row);
    void userSelectionChanged();
    void itemEdited(QTreeWidgetItem *item, int column);
    void renameSelected();
    void addFromNameBox();
    void layOut();

    BookmarkController &m_controller;
    QLabel *m_label = nullptr;
    QLineEdit *m_name = nullptr;
    QTreeWidget *m_view = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_goTo = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_saveChanges = nullptr;
    ListDragReorder *m_drag = nullptr;
    bool m_showing = false; // the view is being filled, not changed by the user
    bool m_committingEdit = false;
};

} // namespace vellora
