/*
 * Builds the music tool window around a tab widget holding the insertion page and the background
 * page. When no file dialogs or failure notifier are passed in, it creates desktop ones itself.
 * The window title follows the insertion model's caption, and the model's markerInserted is passed
 * on as the window's own signal. toggle asks musicWindowToggle what to do from the window's
 * visibility, minimized state and current tab, then carries that out.
 */
#include "gui/audio/MusicSettingsWindow.h"

#include "gui/audio/AudioDialogs.h"
#include "gui/audio/BackgroundMusicPage.h"
#include "gui/audio/MusicInsertionPage.h"
#include "gui/shell/MessageBoxFailureNotifier.h"
#include "gui/shell/NamedControl.h"

#include "core/audio/music/MusicInsertion.h"
#include "core/audio/music/MusicWindowToggle.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vellora {

MusicSettingsWindow::MusicSettingsWindow(MusicInsertion &insertion, BackgroundMusic &music, MusicPlaylist &playlist,
                                         ReadingMusicCompanion &companion, QWidget *parent,
                                         MusicFileDialogs *dialogs, FailureNotifier *failures)
    : QWidget(parent, Qt::Tool), m_insertion(insertion), m_tabs(named(new QTabWidget(this), "选择夹1"))
{
    // Owned fallbacks live in the unique_ptr members; objects passed in stay owned by the caller
    // and must outlive the window.
    if (!dialogs) {
        m_ownDialogs = std::make_unique<DesktopMusicFileDialogs>();
        dialogs = m_ownDialogs.get();
    }
    if (!failures) {
        m_ownFailures = std::make_unique<MessageBoxFailureNotifier>(this);
        failures = m_ownFailures.get();
    }
    auto *insertPage = named(new MusicInsertionPage(insertion, companion, *dialogs, m_tabs), "插入音乐页");
    m_backgroundPage = named(new BackgroundMusicPage(music, playlist, companion, *dialogs, *failures, m_tabs),
                             "设置背景音乐页");
    m_tabs->addTab(insertPage, QStringLiteral("插入音乐"));
    // Tooltips are set by index, so each must follow its addTab, and InsertTab and BackgroundTab
    // must match the order the tabs are added.
    m_tabs->setTabToolTip(InsertTab, QStringLiteral("将音乐插入朗读内容中"));
    m_tabs->addTab(m_backgroundPage, QStringLiteral("设置背景音乐"));
    m_tabs->setTabToolTip(BackgroundTab, QStringLiteral("设置朗读时自动播放的通用背景音乐"));

    auto *note = named(new QLabel(QStringLiteral("朗读音乐只在朗读时有效，文本转声音文件：不支持背景音乐！"), this),
                       "标签朗读音乐提示");
    note->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(note);
    layout->addWidget(m_tabs, 1);

    setWindowTitle(m_insertion.caption());
    connect(&m_insertion, &MusicInsertion::captionChanged, this, [this] { setWindowTitle(m_insertion.caption()); });
    connect(&m_insertion, &MusicInsertion::markerInserted, this, &MusicSettingsWindow::markerInserted);
    resize(460, 520);
}

// Defined here, where the owned dialog and notifier types are complete, because the header only
// declares them and unique_ptr needs the full type to delete.
MusicSettingsWindow::~MusicSettingsWindow() = default;

int MusicSettingsWindow::currentTab() const
{
    return m_tabs->currentIndex();
}

void MusicSettingsWindow::toggle(int tab)
{
    const MusicWindowState state{true, isVisible(), isMinimized(), currentTab()};
    switch (musicWindowToggle(state, tab)) {
    case MusicWindowAction::ShowOnTab:
        m_tabs->setCurrentIndex(tab);
        show();
        raise();
        activateWindow();
        break;
    case MusicWindowAction::Restore:
        // Only the minimized flag is cleared, so a window that was maximized comes back maximized.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        raise();
        activateWindow();
        break;
    case MusicWindowAction::SwitchTab:
        m_tabs->setCurrentIndex(tab);
        break;
    case MusicWindowAction::Hide:
        hide();
        break;
    }
}

} // namespace vellora
