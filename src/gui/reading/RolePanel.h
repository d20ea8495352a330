#pragma once

#include <QList>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QVBoxLayout;

namespace vellora {

class RoleBook;

// The role rows of the role page, in a scrolled panel 角色图片框 (scroll bar
// 多功能条角色定位, the wheel scrolls it), one row per role: radio button 角色单选框,
// quick-input key 超级快速输入键 (caption = the name), boxes 角色名称框, 角色语音库框,
// 角色音量框 and 角色语速框. Every row control carries its row number in the property
// "row". Above the rows: the role count box 编辑框角色数量 and the switch
// 选择框自动保存角色信息. Shows the book's state and forwards the user's edits to it.
class RolePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr const char *RowProperty = "row";

    explicit RolePanel(RoleBook &book, QWidget *parent = nullptr);

    QScrollArea *scrollArea() const { return m_scroll; }

signals:
    // A quick-input key was clicked: the text to put in place of the editor's selection.
    void insertRequested(const QString &marker);
    // Hints for the status line.
    void statusMessage(const QString &text);
    // A message box is due (a name that cannot be stored).
    void refusalShown(const QString &message);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Row {
        QWidget *frame = nullptr;
        QRadioButton *radio = nullptr;
        QPushButton *key = nullptr;
        QLineEdit *name = nullptr;
        QLineEdit *voice = nullptr;
        QLineEdit *volume = nullptr;
        QLineEdit *rate = nullptr;
    };
    void makeRows();
    void showRow(int number);
    void showSelection();
    Row makeRow(int number);

    RoleBook &m_book;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_rowsPanel = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QLineEdit *m_count = nullptr;
    QCheckBox *m_autoSave = nullptr;
    QMenu *m_keyMenu = nullptr;
    QList<Row> m_rows;
};

} // namespace vellora
