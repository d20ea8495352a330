/*
 * Builds the main window: four menus, a tab widget of five pages, a splitter row holding the
 * editor panel and an optional side panel, and a status label. Other code fills the pages through
 * pageLayout and addPageKey, adds the side panel and the exit items, and ties the title and file
 * menu to a WindowState through follow. fitToCurrentPage shows the editor row only on the two
 * reading pages and caps the tabs' height there. layOut switches between this layout and a full
 * screen one in which the editor alone covers its panel. Leaving full screen is requested through
 * leaveFullScreenRequested, from the menu item or from Escape.
 */
#include "gui/shell/MainWindow.h"

#include <QHBoxLayout>
#include <QScrollArea>

#include "core/commands/CommandTable.h"
#include "core/shell/WindowState.h"
#include "core/common/ProgramVersion.h"

#include "gui/shell/CommandAction.h"
#include "gui/shell/ElidingLabel.h"
#include "gui/shell/ProgramIcon.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vellora {

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(programTitle());
    setWindowIcon(programIcon());

    // Each menu's object name is its title; CommandAction looks up a command's text by that object
    // name.
    m_fileMenu = menuBar()->addMenu(QStringLiteral("文件"));
    m_fileMenu->setObjectName(QStringLiteral("文件"));
    m_readingMenu = menuBar()->addMenu(QStringLiteral("朗读"));
    m_readingMenu->setObjectName(QStringLiteral("朗读"));
    m_editMenu = menuBar()->addMenu(QStringLiteral("编辑"));
    m_editMenu->setObjectName(QStringLiteral("编辑"));
    m_otherMenu = menuBar()->addMenu(QStringLiteral("其他"));
    m_otherMenu->setObjectName(QStringLiteral("其他"));

    m_autostartAction = m_otherMenu->addAction(QStringLiteral("开机自动运行"));
    m_autostartAction->setObjectName(QStringLiteral("开机自动运行"));

    auto *base = new QWidget(this);
    base->setObjectName(QStringLiteral("底盘图片框"));
    auto *baseLayout = new QVBoxLayout(base);
    baseLayout->setContentsMargins(4, 4, 4, 2);
    baseLayout->setSpacing(2);

    m_tabs = new QTabWidget(base);
    m_tabs->setObjectName(QStringLiteral("高级选择夹"));
    const QStringList pageTitles = {QStringLiteral("朗读"), QStringLiteral("角色朗读"), QStringLiteral("定时朗读"),
                                    QStringLiteral("设置"), QStringLiteral("帮助")};
    for (const QString &title : pageTitles) {
        auto *page = new QWidget(m_tabs);
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->setAlignment(Qt::AlignTop);
        m_pages.append(page);
        // The page's position in pageTitles is compared with the Page values, so the titles must
        // keep their order.
        const int index = int(m_pages.size()) - 1;
        if (index == ReadingPage || index == RolePage) {
            m_tabs->addTab(page, title);
            continue;
        }
        // The other pages hold many settings: they scroll, so the window never grows past
        // the screen to show them.
        auto *scroll = new QScrollArea(m_tabs);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // The scroll area holds the page while m_pages keeps the page itself, so pageLayout
        // reaches the same layout either way.
        scroll->setWidget(page);
        m_tabs->addTab(scroll, title);
    }
    baseLayout->addWidget(m_tabs);
    connect(m_tabs, &QTabWidget::currentChanged, this, &MainWindow::fitToCurrentPage);

    m_editorRow = new QSplitter(Qt::Horizontal, base);
    m_editorRow->setObjectName(QStringLiteral("编辑区"));
    // Neither the editor nor the side panel can be dragged down to nothing.
    m_editorRow->setChildrenCollapsible(false);
    m_editorPanel = new QWidget(m_editorRow);
    m_editorPanel->setObjectName(QStringLiteral("王朝图片框"));
    m_editorPanelLayout = new QVBoxLayout(m_editorPanel);
    m_editorPanelLayout->setContentsMargins(0, 0, 0, 0);
    m_editorPanelLayout->setSpacing(2);
    m_editor = new QPlainTextEdit(m_editorPanel);
    m_editor->setObjectName(QStringLiteral("超级编辑框朗读"));
    m_editorPanelLayout->addWidget(m_editor, 1);
    m_editorRow->addWidget(m_editorPanel);
    m_editorRow->setStretchFactor(0, 1);
    baseLayout->addWidget(m_editorRow, 1);

    // A long status text (a hover hint, a long file name) is cut, never widens the window.
    m_statusLabel = new ElidingLabel(base);
    m_statusLabel->setObjectName(QStringLiteral("透明状态标签"));
    baseLayout->addWidget(m_statusLabel);

    setCentralWidget(base);
    resize(700, 451);

    m_exitFullScreenAction = new QAction(QStringLiteral("退出全屏显示"), this);
    m_exitFullScreenAction->setObjectName(QStringLiteral("退出全屏显示"));
    // Hidden until layOut enters full screen.
    m_exitFullScreenAction->setVisible(false);
    connect(m_exitFullScreenAction, &QAction::triggered, this, [this] {
        // Ignored outside the full screen layout.
        if (m_fullScreenLayout)
            emit leaveFullScreenRequested();
    });
    // The editor filter catches Escape in full screen; the panel filter keeps the editor sized to
    // the panel there.
    m_editor->installEventFilter(this);
    m_editorPanel->installEventFilter(this);
}

int MainWindow::currentPage() const
{
    return m_tabs->currentIndex();
}

bool MainWindow::isMaximised() const
{
    return windowState().testFlag(Qt::WindowMaximized);
}

void MainWindow::maximise()
{
    setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::restore()
{
    setWindowState(windowState() & ~Qt::WindowMaximized);
}

bool MainWindow::isAlwaysOnTop() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void MainWindow::setAlwaysOnTop(bool on)
{
    // Without a change there is no flag reset and no alwaysOnTopChanged signal.
    if (isAlwaysOnTop() == on)
        return;
    // Changing a window flag hides the window; it comes back in the state it had.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown)
        show();
    emit alwaysOnTopChanged(on);
}

void MainWindow::setPlainFrameShown(bool shown)
{
    // "朗读" stays: it holds the item that leaves full screen.
    for (QMenu *menu : {m_fileMenu, m_editMenu, m_otherMenu})
        menu->menuAction()->setVisible(shown);
}

void MainWindow::layOut(bool fullScreen)
{
    // A repeated call for the current mode does nothing, so m_editorSlot and m_sidePanelWasShown
    // are not overwritten.
    if (fullScreen == m_fullScreenLayout)
        return;
    m_fullScreenLayout = fullScreen;
    m_exitFullScreenAction->setVisible(fullScreen);
    auto *baseLayout = centralWidget()->layout();
    if (fullScreen) {
        // Remembered so that leaving full screen restores the side panel as it was.
        m_sidePanelWasShown = m_sidePanel && m_sidePanel->isVisible();
        m_tabs->hide();
        m_statusLabel->hide();
        if (m_sidePanel)
            m_sidePanel->hide();
        baseLayout->setContentsMargins(0, 0, 0, 0);
        // The editor covers its panel (and the page bar and panels laid out in it) whole.
        m_editorSlot = m_editorPanelLayout->indexOf(m_editor);
        m_editorPanelLayout->removeWidget(m_editor);
        // Outside the layout the editor no longer follows the panel, so it is placed by hand here
        // and again on each panel resize.
        m_editor->setGeometry(m_editorPanel->rect());
        m_editor->raise();
        // A border-less window over the whole screen, task bar included.
        setWindowState(windowState() | Qt::WindowFullScreen);
        return;
    }
    // The steps are undone in turn: window state, margins, editor back into its slot, then the
    // tabs and the status label.
    setWindowState(windowState() & ~Qt::WindowFullScreen);
    baseLayout->setContentsMargins(4, 4, 4, 2);
    m_editorPanelLayout->insertWidget(m_editorSlot, m_editor, 1);
    m_tabs->show();
    m_statusLabel->show();
    // fitToCurrentPage shows or hides the side panel by page; the remembered state is applied
    // after it and wins.
    fitToCurrentPage();
    if (m_sidePanel)
        m_sidePanel->setVisible(m_sidePanelWasShown);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only in full screen, while the editor sits outside the panel's layout.
    if (watched == m_editorPanel && event->type() == QEvent::Resize && m_fullScreenLayout)
        m_editor->setGeometry(m_editorPanel->rect());
    // Acts on Escape's release, and only in full screen.
    if (watched == m_editor && event->type() == QEvent::KeyRelease && m_fullScreenLayout
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        emit leaveFullScreenRequested();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::fitToCurrentPage()
{
    const int index = m_tabs->currentIndex();
    const bool readsEditor = index == ReadingPage || index == RolePage;
    m_editorPanel->setVisible(readsEditor);
    if (m_sidePanel)
        m_sidePanel->setVisible(readsEditor);
    // The other pages take the editor's room instead of leaving it empty.
    m_editorRow->setVisible(readsEditor);
    if (!readsEditor) {
        // No cap, so the tabs take the room the hidden editor row frees.
        m_tabs->setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    // The reading pages keep to their own height so the editor gets the rest.
    const QWidget *page = m_tabs->currentWidget();
    // The frame width on both sides plus 4: with a frame width of 2 this is 8 pixels.
    const int frame = 2 * m_tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_tabs) + 4;
    // Example: a 24 px tab bar, a 120 px page and an 8 px frame cap the tabs at 152 px.
    m_tabs->setMaximumHeight(m_tabs->tabBar()->sizeHint().height() + page->sizeHint().height() + frame);
}

void MainWindow::showEvent(QShowEvent *event)
{
    // Fitted before the window shows, so its first layout already has the right height.
    fitToCurrentPage();
    QMainWindow::showEvent(event);
}

void MainWindow::follow(const WindowState &state)
{
    const auto showCaption = [this](const QString &caption) { setWindowTitle(caption); };
    // The file menu's title is set from state.fileKeyText and set again on each
    // documentModifiedChanged.
    const auto showModified = [this, &state] { m_fileMenu->setTitle(state.fileKeyText()); };
    showCaption(state.caption());
    showModified();
    // The connections use the window as context, so they end when the window goes.
    connect(&state, &WindowState::captionChanged, this, showCaption);
    connect(&state, &WindowState::documentModifiedChanged, this, showModified);
}

void MainWindow::addExitItems(CommandRegistry &commands)
{
    // Kept as members so that moveExitActionsToEnd can move the separator and both items together.
    m_exitSeparator = m_fileMenu->addSeparator();
    m_restartAction = CommandAction::addTo(m_fileMenu, commands, command_ids::AppRestart);
    m_exitAction = CommandAction::addTo(m_fileMenu, commands, command_ids::AppExit);
}

void MainWindow::moveExitActionsToEnd()
{
    // Nothing to move before addExitItems has run.
    if (!m_exitAction)
        return;
    // Removing and re-adding each in turn puts the separator, restart and exit last, after any
    // items added since.
    for (QAction *action : {m_exitSeparator, m_restartAction, m_exitAction}) {
        m_fileMenu->removeAction(action);
        m_fileMenu->addAction(action);
    }
}

void MainWindow::setSidePanel(QWidget *panel)
{
    m_sidePanel = panel;
    // The panel becomes the splitter's second widget, after the editor panel, so index 1 below is
    // the panel.
    m_editorRow->addWidget(panel);
    // The panel keeps its own width when the window grows; the editor takes the rest.
    m_editorRow->setStretchFactor(1, 0);
    fitToCurrentPage();
}

QVBoxLayout *MainWindow::pageLayout(Page page) const
{
    // The page's own QVBoxLayout, whether or not the page sits in a scroll area.
    return qobject_cast<QVBoxLayout *>(m_pages.at(page)->layout());
}

void MainWindow::addPageKey(Page page, QWidget *key)
{
    // One key row per page, made on first use with a trailing stretch.
    QHBoxLayout *&row = m_keyRows[page];
    if (!row) {
        row = new QHBoxLayout;
        row->addStretch(1);
        pageLayout(page)->addLayout(row);
    }
    // Inserted before the stretch, so the keys line up on the left in the order they were added.
    row->insertWidget(row->count() - 1, key);
    // A widget added to an already visible parent stays hidden until it is shown.
    key->show();
}

void MainWindow::showStatus(const QString &text)
{
    if (m_statusLabel->text() != text)
        m_statusLabel->setText(text);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Whoever handles closeRequested sets the flag; with no handler, or one that leaves it false,
    // the close is ignored.
    bool accept = false;
    emit closeRequested(&accept);
    if (accept)
        event->accept();
    else
        event->ignore();
}

} // namespace vellora
