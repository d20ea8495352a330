/*
 * Creates and connects the reading parts on the main window. The panel widget goes on the reading
 * page, its progress bar goes under the editor, and the scroll settings go on the settings page;
 * the views, controller, commands, menus and navigator are built around them. Construction follows
 * dependencies: the views come before the controller, and the controller comes before everything
 * that takes it. Panel signals go to the controller or the navigator, and editor text and
 * selection changes go to the controller. A right click shows the menu ReadingMenus chooses, and a
 * viewport filter turns a double click into a queued read from the sentence under the pointer.
 */
#include "gui/reading/ReadingUi.h"

#include "core/reading/control/ReadingCommands.h"
#include "core/reading/control/ReadingController.h"
#include "core/reading/position/ReadingNavigator.h"
#include "core/shell/Settings.h"
#include "gui/reading/EditorReadingView.h"
#include "gui/reading/MainReadingPanel.h"
#include "gui/reading/ReadingMenus.h"
#include "gui/reading/ReadingPanelWidget.h"
#include "gui/reading/ScrollSettingsPanel.h"
#include "gui/shell/MainWindow.h"

#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

namespace vellora {

namespace {
// The position of the character under a point of the editor's viewport. The nearest
// caret place lies after the character when the point is on its right half, and
// after the end of the line when the point is right of it.
int characterAt(const QPlainTextEdit &editor, const QPoint &at)
{
    // Example for a line "abc" starting at position 10. A click on the right half of b puts the
    // caret at 12, whose rect starts right of the click, giving 11 (b). A click on the left half
    // of c also gives 12 but keeps it (c). A click past the end gives 13 at the block end, which
    // yields 12.
    const QTextCursor cursor = editor.cursorForPosition(at);
    const int position = cursor.position();
    // At a block start there is no character before the caret in this block, so the caret position
    // is used; this also covers empty lines.
    if (position == cursor.block().position())
        return position;
    if (cursor.atBlockEnd() || editor.cursorRect(cursor).left() > at.x())
        return position - 1;
    return position;
}
} // namespace

ReadingUi::ReadingUi(MainWindow &window, WindowState &windowState, Settings &settings, const PauseSymbolTable &table,
                     SpeechEngine &mainEngine, SpeechEngine &secondEngine, TimerFactory &timers,
                     CommandRegistry &commands, QObject *parent)
    : QObject(parent), m_window(window), m_settings(settings)
{
    m_panel = new ReadingPanelWidget(window.tabs()->widget(MainWindow::ReadingPage));
    // Adding the progress bar to the editor panel's layout reparents it there, away from the panel
    // widget.
    window.pageLayout(MainWindow::ReadingPage)->addWidget(m_panel);
    window.editorPanelLayout()->addWidget(m_panel->progressBar());

    m_editorView = std::make_unique<EditorReadingView>(window.editor(), settings);
    m_panelView = std::make_unique<MainReadingPanel>(window, *m_panel);
    m_controller = std::make_unique<ReadingController>(*m_editorView, *m_panelView, windowState, settings, table,
                                                       mainEngine, secondEngine, timers);
    m_commands = std::make_unique<ReadingCommands>(*m_controller, *m_editorView, *m_panelView, windowState);
    m_menus = std::make_unique<ReadingMenus>(window, *m_controller, commands);
    m_navigator = std::make_unique<ReadingNavigator>(*m_controller);
    // This needs both the controller's scroller and the menus' scrolling item, so it comes after
    // both are created.
    m_scrollSettings = new ScrollSettingsPanel(m_controller->scroller(), m_menus->scrollingItem(),
                                               window.tabs()->widget(MainWindow::SettingsPage));
    window.pageLayout(MainWindow::SettingsPage)->addWidget(m_scrollSettings);

    ReadingController *reading = m_controller.get();
    connect(m_panel, &ReadingPanelWidget::startPressed, reading, &ReadingController::startReading);
    connect(m_panel, &ReadingPanelWidget::pausePressed, reading, &ReadingController::togglePause);
    connect(m_panel, &ReadingPanelWidget::stopPressed, reading, &ReadingController::stopReading);
    // After a choice, and whenever the list closes, the focus goes on to the
    // voice-refresh key, as after a voice choice.
    const auto focusRefreshKey = [&window] {
        if (auto *refresh = window.findChild<QWidget *>(QStringLiteral("刷新语音库键")))
            refresh->setFocus();
    };
    // With the controller as context, the connection ends when the controller is destroyed.
    connect(m_panel, &ReadingPanelWidget::modeChosen, reading, [reading, focusRefreshKey](int index) {
        reading->chooseMode(index);
        focusRefreshKey();
    });
    connect(m_panel, &ReadingPanelWidget::modeListClosed, this, focusRefreshKey);
    connect(m_panel, &ReadingPanelWidget::repeatEdited, reading,
            [reading](const QString &text) { reading->modes().editRepeatText(text); });
    connect(m_panel, &ReadingPanelWidget::repeatEditingFinished, reading,
            [reading] { reading->modes().finishRepeatEdit(); });
    connect(m_panel, &ReadingPanelWidget::statusMessage, &window, &MainWindow::showStatus);
    ReadingNavigator *navigator = m_navigator.get();
    connect(m_panel, &ReadingPanelWidget::nextSentencePressed, navigator, &ReadingNavigator::nextSentence);
    connect(m_panel, &ReadingPanelWidget::previousSentencePressed, navigator, &ReadingNavigator::previousSentence);
    connect(m_panel, &ReadingPanelWidget::progressMoved, navigator, &ReadingNavigator::progressMoved);
    // The panel reports button-less moves; the navigator decides whether a pending restart is due.
    connect(m_panel, &ReadingPanelWidget::mouseMovedOver, navigator, &ReadingNavigator::restartIfPending);

    QPlainTextEdit *editor = window.editor();
    // Mouse events of a QPlainTextEdit arrive at its viewport, not at the editor itself.
    editor->viewport()->installEventFilter(this);
    // Every change of the text reaches reading before anything reads the text again.
    connect(editor->document(), &QTextDocument::contentsChange, reading, &ReadingController::editorTextChanged);
    connect(editor, &QPlainTextEdit::selectionChanged, reading, &ReadingController::showSelectionStatus);
    connect(editor, &QPlainTextEdit::cursorPositionChanged, reading, &ReadingController::showSelectionStatus);
    // With a custom policy the editor shows no menu of its own. For a scroll area, the requested
    // point is in viewport coordinates, hence the mapping through the viewport.
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor, &QPlainTextEdit::customContextMenuRequested, this, [this, editor](const QPoint &at) {
        m_menus->contextMenuForEditor()->popup(editor->viewport()->mapToGlobal(at));
    });
}

ReadingUi::~ReadingUi() = default;

void ReadingUi::resetProgress()
{
    m_controller->resetProgress();
}

void ReadingUi::applySettings()
{
    // Modes and scroller load first, so the scroll panel then shows the freshly loaded values.
    m_controller->modes().loadFromSettings();
    m_controller->scroller().loadFromSettings();
    m_scrollSettings->showSettings();
}

void ReadingUi::addTrayItems(QMenu *trayMenu)
{
    m_menus->addTrayItems(trayMenu);
}

bool ReadingUi::eventFilter(QObject *watched, QEvent *event)
{
    // A double click reads from the start of the sentence under it. The editor's own
    // double click (selecting the word) comes first; the caret then goes to that start.
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_window.editor()->viewport() &&
        m_settings.flag(QStringLiteral("双击内容从光标处开始朗读"))) {
        // The position is taken now, while the event point is valid. The setting is read on every
        // double click, so changing it takes effect at once.
        const int position = characterAt(*m_window.editor(), static_cast<QMouseEvent *>(event)->position().toPoint());
        QMetaObject::invokeMethod(
            this, [this, position] { m_commands->readFromSentenceAt(position); }, Qt::QueuedConnection);
    }
    // The event is not consumed, so the editor's own double click still runs before the queued
    // read.
    return QObject::eventFilter(watched, event);
}

} // namespace vellora
