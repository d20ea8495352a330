/*
 * Connects the find window's boxes and buttons to FindReplace and ReplaceAll. Each button reads
 * the current box text when clicked and forwards it, so the window keeps no search state of its
 * own. Results come back through signals: captionChanged sets the title, busyChanged turns "替换全部"
 * on or off and closes the progress dialog, and progressChanged creates or updates that dialog.
 * Each box has its own context menu, built anew on every request.
 */
#include "gui/editing/FindReplaceWindow.h"

#include "core/editing/FindReplace.h"
#include "core/editing/ReplaceAll.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>

namespace vellora {

namespace {

// Tab moves focus instead of typing a tab. The custom policy routes right-clicks to showBoxMenu in
// place of the built-in menu.
QPlainTextEdit *makeBox(const QString &name, QWidget *parent)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setTabChangesFocus(true);
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    return box;
}

QPushButton *makeButton(const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(caption);
    // The caption is also the object name. No button becomes an auto-default one.
    button->setAutoDefault(false);
    return button;
}

} // namespace

FindReplaceWindow::FindReplaceWindow(FindReplace &find, ReplaceAll &replaceAll, QWidget *parent)
    : QWidget(parent, Qt::Window), m_find(find), m_replaceAll(replaceAll)
{
    setObjectName(QStringLiteral("查找和替换"));
    // Starts with the current caption; the captionChanged connection keeps it up to date.
    setWindowTitle(m_find.caption());
    resize(519, 186);

    m_findBox = makeBox(QStringLiteral("超级编辑框1"), this);
    m_replaceBox = makeBox(QStringLiteral("超级编辑框2"), this);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("查找："), this), 0, 0, Qt::AlignTop);
    grid->addWidget(m_findBox, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("替换："), this), 1, 0, Qt::AlignTop);
    grid->addWidget(m_replaceBox, 1, 1);
    auto *buttons = new QHBoxLayout;
    QPushButton *previous = makeButton(QStringLiteral("查找上一个"), this);
    QPushButton *next = makeButton(QStringLiteral("查找下一个"), this);
    QPushButton *replaceButton = makeButton(QStringLiteral("替换"), this);
    m_replaceAllButton = makeButton(QStringLiteral("替换全部"), this);
    buttons->addStretch();
    for (QPushButton *button : {previous, next, replaceButton, m_replaceAllButton})
        buttons->addWidget(button);
    grid->addLayout(buttons, 2, 0, 1, 2);

    connect(previous, &QPushButton::clicked, this, &FindReplaceWindow::findPrevious);
    connect(next, &QPushButton::clicked, this, &FindReplaceWindow::findNext);
    connect(replaceButton, &QPushButton::clicked, this, &FindReplaceWindow::replace);
    connect(m_replaceAllButton, &QPushButton::clicked, this, &FindReplaceWindow::replaceAll);
    for (QPlainTextEdit *box : {m_findBox, m_replaceBox})
        connect(box, &QWidget::customContextMenuRequested, this,
                [this, box](const QPoint &at) { showBoxMenu(box, at); });
    connect(&m_find, &FindReplace::captionChanged, this, &QWidget::setWindowTitle);
    connect(&m_replaceAll, &ReplaceAll::busyChanged, this, &FindReplaceWindow::busyChanged);
    connect(&m_replaceAll, &ReplaceAll::progressChanged, this, &FindReplaceWindow::showProgress);
}

QString FindReplaceWindow::findText() const
{
    return m_findBox->toPlainText();
}

QString FindReplaceWindow::replaceText() const
{
    return m_replaceBox->toPlainText();
}

void FindReplaceWindow::setFindText(const QString &text)
{
    m_findBox->setPlainText(text);
}

// An empty selection leaves the find box's previous text in place.
void FindReplaceWindow::open()
{
    const QString selected = m_find.selectionForFindBox();
    if (!selected.isEmpty())
        setFindText(selected);
    show();
    raise();
    activateWindow();
}

void FindReplaceWindow::findPrevious()
{
    m_find.findPrevious(findText());
}

void FindReplaceWindow::findNext()
{
    m_find.findNext(findText());
}

void FindReplaceWindow::replace()
{
    m_find.replace(findText(), replaceText());
}

void FindReplaceWindow::replaceAll()
{
    // Busy state and progress come back through ReplaceAll's signals, not through this call.
    m_replaceAll.run(findText(), replaceText());
}

// Parented to the box, so it is deleted with it. The enabled flags are worked out once, when the
// menu is built.
QMenu *FindReplaceWindow::createBoxMenu(QPlainTextEdit *box)
{
    auto *menu = new QMenu(box);
    menu->setObjectName(QStringLiteral("找与替菜单"));
    const auto add = [menu](const QString &caption, auto slot, bool enabled) {
        QAction *action = menu->addAction(caption, slot);
        action->setObjectName(caption);
        action->setEnabled(enabled);
    };
    const bool selected = box->textCursor().hasSelection();
    add(QStringLiteral("撤销"), [box] { box->undo(); }, box->document()->isUndoAvailable());
    add(QStringLiteral("重做"), [box] { box->redo(); }, box->document()->isRedoAvailable());
    menu->addSeparator();
    add(QStringLiteral("剪切"), [box] { box->cut(); }, selected);
    add(QStringLiteral("复制"), [box] { box->copy(); }, selected);
    add(QStringLiteral("粘贴"), [box] { box->paste(); }, box->canPaste());
    // removeSelectedText on this cursor copy still edits the box's document.
    add(QStringLiteral("删除"), [box] { box->textCursor().removeSelectedText(); }, selected);
    menu->addSeparator();
    add(QStringLiteral("全选"), [box] { box->selectAll(); }, !box->document()->isEmpty());
    return menu;
}

void FindReplaceWindow::showBoxMenu(QPlainTextEdit *box, const QPoint &at)
{
    QMenu *menu = createBoxMenu(box);
    // popup does not block; WA_DeleteOnClose frees the menu once it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(box->mapToGlobal(at));
}

void FindReplaceWindow::busyChanged(bool busy)
{
    m_replaceAllButton->setEnabled(!busy);
    // After deleteLater, m_progress becomes null once the dialog is destroyed, so the next run
    // creates a new one.
    if (!busy && m_progress) {
        m_progress->close();
        m_progress->deleteLater();
    }
}

void FindReplaceWindow::showProgress(int percent)
{
    // Progress that arrives when no run is busy is dropped, so a late signal cannot recreate the
    // dialog.
    if (!m_replaceAll.isBusy())
        return;
    if (!m_progress) {
        // Modal, so that nothing edits the document while its whole text is replaced.
        m_progress = new QProgressDialog(QStringLiteral("正在替换全部……"), QStringLiteral("取消"), 0, 100, this);
        m_progress->setObjectName(QStringLiteral("替换全部进度"));
        m_progress->setWindowTitle(windowTitle());
        m_progress->setWindowModality(Qt::ApplicationModal);
        // The dialog shows at once. With autoClose and autoReset off, reaching 100 neither hides
        // nor resets it; only busyChanged(false) closes it.
        m_progress->setMinimumDuration(0);
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
        // The dialog's "取消" cancels the running replacement.
        connect(m_progress, &QProgressDialog::canceled, &m_replaceAll, &ReplaceAll::cancel);
    }
    m_progress->setValue(percent);
}

} // namespace vellora
