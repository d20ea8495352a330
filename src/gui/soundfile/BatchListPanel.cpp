/*
 * Provides the batch file list panel of the generation window and the desktop dialogs it uses by
 * default. The panel draws its tree view from BatchList and sends user actions back: selection,
 * drag reordering, removing and clearing go to the list, while added files and the output folder
 * go through GenerationWindowModel. showList rebuilds the whole view on each BatchList::changed,
 * and the folder field follows the model's changed signal. Files arrive from the file dialog or by
 * dropping them on the view's viewport, where an event filter catches them.
 */
#include "gui/soundfile/BatchListPanel.h"

#include "gui/shell/ListDragReorder.h"

#include "gui/shell/NamedControl.h"

#include "core/soundfile/BatchList.h"
#include "core/soundfile/GenerationWindowModel.h"

#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace vellora {

QStringList DesktopBatchFileDialogs::chooseTextFiles(QWidget *parent, const QString &folder)
{
    return QFileDialog::getOpenFileNames(parent, QStringLiteral("请选择文件(可多选)"), folder,
                                         QStringLiteral("txt 文件 (*.txt)"));
}

QString DesktopBatchFileDialogs::chooseFolder(QWidget *parent, const QString &current)
{
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("浏览"), current);
}

void DesktopBatchFileDialogs::open(const QString &path)
{
    // Turns the local path into a file URL and leaves the choice of program to the desktop.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

BatchListPanel::BatchListPanel(GenerationWindowModel &model, BatchList &list, BatchFileDialogs &dialogs, QWidget *parent)
    : QWidget(parent), m_model(model), m_list(list), m_dialogs(dialogs),
      m_view(named(new QTreeWidget(this), "超级列表框1")), m_folder(named(new QLineEdit(this), "编辑框2")),
      m_menu(named(new QMenu(QStringLiteral("菜单操作"), this), "菜单操作"))
{
    m_view->setColumnCount(2);
    m_view->setHeaderLabels({QStringLiteral("文件名"), QStringLiteral("路径")});
    m_view->setRootIsDecorated(false);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->header()->resizeSection(0, 220);
    // Drops land on the viewport, so it must accept them too, and its events pass through
    // eventFilter.
    m_view->setAcceptDrops(true);
    m_view->viewport()->setAcceptDrops(true);
    m_view->viewport()->installEventFilter(this);
    m_view->viewport()->setObjectName(QStringLiteral("拖放对象1"));
    // Rows are reordered by dragging them.
    auto *drag = new ListDragReorder(m_view);
    // Only BatchList is told of the move; the view itself is rebuilt solely by showList on
    // BatchList::changed.
    connect(drag, &ListDragReorder::rowMoved, this, [this](int from, int to) { m_list.move(from, to); });

    auto *add = named(new QPushButton(QStringLiteral("添加文本文件"), this), "按钮添加");
    auto *remove = named(new QPushButton(QStringLiteral("删除"), this), "删除按钮");
    auto *browse = named(new QPushButton(QStringLiteral("浏览"), this), "按钮浏览");

    QAction *removeItem = m_menu->addAction(QStringLiteral("删除选中文件"));
    m_menu->addSeparator();
    QAction *addItem = m_menu->addAction(QStringLiteral("添加文件"));
    QAction *openItem = m_menu->addAction(QStringLiteral("用记事本打开选中文件"));
    m_menu->addSeparator();
    QAction *clearItem = m_menu->addAction(QStringLiteral("清空文件列表"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browse);
    layout->addLayout(folderRow);
    layout->addWidget(named(new QLabel(QStringLiteral("要生成文件列表↓"), this), "标签文件列表"));
    layout->addWidget(m_view, 1);
    auto *keys = new QHBoxLayout;
    keys->addWidget(add);
    keys->addWidget(remove);
    keys->addStretch(1);
    layout->addLayout(keys);

    connect(add, &QPushButton::clicked, this, &BatchListPanel::addFromDialog);
    connect(addItem, &QAction::triggered, this, &BatchListPanel::addFromDialog);
    connect(remove, &QPushButton::clicked, &m_list, &BatchList::removeSelected);
    connect(removeItem, &QAction::triggered, &m_list, &BatchList::removeSelected);
    connect(clearItem, &QAction::triggered, &m_list, &BatchList::clear);
    connect(openItem, &QAction::triggered, this, &BatchListPanel::openSelected);
    // Opens at the model's current folder; a cancelled dialog returns empty and leaves the folder
    // unchanged.
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString folder = m_dialogs.chooseFolder(this, m_model.folder());
        if (!folder.isEmpty())
            m_model.setFolder(folder);
    });
    // textEdited fires only for user typing, not for setText, so writing the model's folder back
    // into the field cannot loop.
    connect(m_folder, &QLineEdit::textEdited, &m_model, &GenerationWindowModel::setFolder);
    connect(m_view, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_menu->popup(m_view->viewport()->mapToGlobal(at)); });
    // item is null while the view is emptied; showList also blocks signals, so only the user's own
    // picks reach select.
    connect(m_view, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item)
            m_list.select(m_view->indexOfTopLevelItem(item));
    });
    connect(&m_list, &BatchList::changed, this, &BatchListPanel::showList);
    connect(&m_model, &GenerationWindowModel::changed, this, [this] {
        if (m_folder->text() != m_model.folder())
            m_folder->setText(m_model.folder());
    });
    m_folder->setText(m_model.folder());
    showList();
}

void BatchListPanel::showList()
{
    // Blocking signals keeps clear and setCurrentItem from reporting selections back into the
    // list.
    const QSignalBlocker blocker(m_view);
    m_view->clear();
    for (const BatchRow &row : m_list.rows())
        m_view->addTopLevelItem(new QTreeWidgetItem(QStringList{row.name, row.path}));
    // topLevelItem gives null for an index out of range, such as a negative one, so no row is
    // selected then.
    if (QTreeWidgetItem *selected = m_view->topLevelItem(m_list.selected())) {
        m_view->setCurrentItem(selected);
        m_view->scrollToItem(selected);
    }
}

void BatchListPanel::addFromDialog()
{
    addPaths(m_dialogs.chooseTextFiles(this, m_model.batchFolderToBrowse()));
}

void BatchListPanel::addPaths(const QStringList &paths)
{
    // An empty list, from a cancelled dialog or a drop without local files, adds nothing.
    if (paths.isEmpty())
        return;
    // The model returns a text, empty when it has nothing to report; any other text is shown in a
    // warning box.
    const QString refused = m_model.addBatchFiles(paths);
    if (!refused.isEmpty())
        QMessageBox::warning(this, QStringLiteral("请添加文件！"), refused);
}

void BatchListPanel::openSelected()
{
    // A negative index means no selected row, and nothing is opened then.
    if (m_list.selected() >= 0)
        m_dialogs.open(m_list.rows().at(m_list.selected()).path);
}

bool BatchListPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Only the viewport's events are handled here; everything else goes to the base class.
    if (watched != m_view->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        // Only drags carrying URLs are accepted and consumed; returning false otherwise leaves the
        // event to the view's own handling.
        if (drag->mimeData()->hasUrls()) {
            drag->acceptProposedAction();
            return true;
        }
        return false;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        QStringList paths;
        // Non-local URLs are skipped; the drop is accepted and consumed even when no path
        // remained.
        for (const QUrl &url : drop->mimeData()->urls())
            if (url.isLocalFile())
                paths.append(url.toLocalFile());
        addPaths(paths);
        drop->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

} // namespace vellora
