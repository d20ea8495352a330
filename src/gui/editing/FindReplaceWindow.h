#pragma once

#include <QPointer>
#include <QWidget>

class QMenu;
class QPlainTextEdit;
class QProgressDialog;
class QPushButton;

namespace vellora {

class FindReplace;
class ReplaceAll;

// "查找和替换": the find box 超级编辑框1, the replace box 超级编辑框2 and the four buttons. The caption
// is the state of the last search (FindReplace); the buttons forward to FindReplace and
// ReplaceAll. "替换全部" is disabled while it runs; a run on a paged document shows its
// progress in a dialog that can cancel it.
class FindReplaceWindow : public QWidget {
    Q_OBJECT
public:
    FindReplaceWindow(FindReplace &find, ReplaceAll &replaceAll, QWidget *parent = nullptr);

    QString findText() const;
    QString replaceText() const;
    void setFindText(const QString &text);

    // "查找", "替换", and before their search "查找上一个" and "查找下一个": the find box takes the
    // editor's selection (when there is one); the window is shown.
    void open();

    void findPrevious();
    void findNext();
    void replace();
    void replaceAll();

    // The pop-up menu "找与替菜单" of a box, acting on that box.
    QMenu *createBoxMenu(QPlainTextEdit *box);

private:
    void showBoxMenu(QPlainTextEdit *box, const QPoint &at);
    void showProgress(int percent);
    void busyChanged(bool busy);

    FindReplace &m_find;
    ReplaceAll &m_replaceAll;
    QPlainTextEdit *m_findBox = nullptr;
    QPlainTextEdit *m_replaceBox = nullptr;
    QPushButton *m_replaceAllButton = nullptr;
    QPointer<QProgressDialog> m_progress;
};

} // namespace vellora
