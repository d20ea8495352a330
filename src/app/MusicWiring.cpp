/*
 * Builds the music heard while reading. Three players on the shared mixer serve markers, the
 * background playlist and previews, and the playlist is loaded from the data folder. The
 * background, marker, companion and insertion models are built on top of these. The companion
 * becomes reading's music part, with signals joined both ways. The settings window is made on
 * first demand, either by a toggle or by the first reading pass, and is held by a QPointer;
 * markers picked there are typed into the editor.
 */
#include "app/MusicWiring.h"

#include "core/audio/music/BackgroundMusic.h"
#include "core/audio/music/MusicInsertion.h"
#include "core/audio/music/MusicMarkerHandler.h"
#include "core/audio/music/MusicPlaylist.h"
#include "core/audio/music/ReadingMusicCompanion.h"
#include "core/commands/CommandRegistry.h"
#include "core/commands/CommandTable.h"
#include "core/common/Timer.h"
#include "core/reading/control/ReadingController.h"
#include "gui/audio/MusicSettingsWindow.h"
#include "gui/shell/CommandAction.h"
#include "gui/shell/MainWindow.h"
#include "gui/shell/TrayIcon.h"
#include "platform/music/MixerMusicPlayer.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vellora {

MusicWiring::MusicWiring(MainWindow &window, Settings &settings, CommandRegistry &commands, const QString &dataDir,
                         AudioMixer &mixer, ReadingController &reading, FailureNotifier *failures, QObject *parent)
    : QObject(parent),
      m_window(window),
      m_commands(commands),
      m_reading(reading),
      m_failures(failures),
      m_timers(std::make_unique<QtTimerFactory>()),
      m_markerPlayer(std::make_unique<MixerMusicPlayer>(mixer)),
      m_playlistPlayer(std::make_unique<MixerMusicPlayer>(mixer)),
      m_previewPlayer(std::make_unique<MixerMusicPlayer>(mixer)),
      m_playlist(std::make_unique<MusicPlaylist>(dataDir)),
      m_key(new QPushButton(QStringLiteral("设置朗读音乐"), &window))
{
    // The playlist first: the entry last played is selected again when the playback is made.
    m_playlist->load();
    // Built in the body rather than the initializer list, after the playlist has loaded, from the
    // player and timers made above.
    m_background = std::make_unique<BackgroundMusic>(settings, *m_playlist, *m_playlistPlayer, *m_timers);
    m_markers = std::make_unique<MusicMarkerHandler>(*m_markerPlayer);
    // The companion takes the marker handler and the background music, so it must come after both.
    m_companion = std::make_unique<ReadingMusicCompanion>(settings, *m_markers, *m_background);
    m_insertion = std::make_unique<MusicInsertion>(settings, *m_previewPlayer);
    // connectReading needs m_companion, so reading can only be joined from here on.
    connectReading(reading);
    // The window is there from the first reading on, as the playlist's controls follow it.
    connect(&reading, &ReadingController::passStarted, this, [this] { ensureWindow(); });
    connect(m_companion.get(), &ReadingMusicCompanion::statusMessage, &window, &MainWindow::showStatus);

    // Tab 0 is the insertion tab and tab 1 the background playlist. The Edit menu gets only the
    // insertion item; the background item goes on the tray in addTrayItems.
    commands.setHandler(command_ids::MusicInsert, [this] { toggleWindow(0); });
    commands.setHandler(command_ids::MusicBackground, [this] { toggleWindow(1); });
    window.editMenu()->addSeparator();
    CommandAction::addTo(window.editMenu(), commands, command_ids::MusicInsert);

    // A click opens the insertion tab, a right click the background playlist.
    m_key->setObjectName(QStringLiteral("背景音乐设置键"));
    m_key->setToolTip(QStringLiteral("插入音乐（右击：设置背景音乐）"));
    // With CustomContextMenu a right click emits customContextMenuRequested instead of showing a
    // default menu, so it can open tab 1.
    m_key->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_key, &QPushButton::clicked, this, [this] { toggleWindow(0); });
    connect(m_key, &QPushButton::customContextMenuRequested, this, [this] { toggleWindow(1); });
    window.addPageKey(MainWindow::ReadingPage, m_key);
}

MusicWiring::~MusicWiring()
{
    // The window shows the models below: it goes first; reading forgets the music part.
    delete m_musicWindow.data();
    // The members, the companion among them, are destroyed after this body, so reading must not
    // keep its pointer past this point.
    m_reading.setMusic(nullptr);
}

void MusicWiring::toggleWindow(int tab)
{
    ensureWindow().toggle(tab);
}

MusicSettingsWindow &MusicWiring::ensureWindow()
{
    // A QPointer turns null once its window is deleted, so a deleted window is made again here.
    if (!m_musicWindow) {
        m_musicWindow = new MusicSettingsWindow(*m_insertion, *m_background, *m_playlist, *m_companion, &m_window,
                                                nullptr, m_failures);
        // Connected only when the window is made, so repeated toggles add no duplicate connection.
        connect(m_musicWindow, &MusicSettingsWindow::markerInserted, this, &MusicWiring::insertMarker);
    }
    return *m_musicWindow;
}

void MusicWiring::connectReading(ReadingController &reading)
{
    reading.setMusic(m_companion.get());
    ReadingMusicCompanion *music = m_companion.get();
    // The first three connections run from the companion to reading and let reading go on once
    // music is done. The rest run the other way, so the companion follows start, progress, pause,
    // stop and moving on.
    connect(music, &ReadingMusicCompanion::readOnAfterMusic, &reading, &ReadingController::readOnAfterMusic);
    connect(music, &ReadingMusicCompanion::endPassAfterMusic, &reading, &ReadingController::endPassAfterMusic);
    connect(music, &ReadingMusicCompanion::finishHeldEnd, &reading, &ReadingController::finishHeldEnd);
    connect(&reading, &ReadingController::passStarted, music, &ReadingMusicCompanion::readingStarted);
    connect(&reading, &ReadingController::readingChanged, music, &ReadingMusicCompanion::setReadingInProgress);
    connect(&reading, &ReadingController::pauseToggled, music, &ReadingMusicCompanion::readingPaused);
    connect(&reading, &ReadingController::runStopped, music, &ReadingMusicCompanion::readingStopped);
    connect(&reading, &ReadingController::readingMovedOn, music, &ReadingMusicCompanion::closeMarkerMusic);
}

void MusicWiring::addTrayItems(TrayIcon &tray)
{
    CommandAction::addTo(tray.menu(), m_commands, command_ids::MusicBackground);
}

void MusicWiring::insertMarker(const QString &text)
{
    // Typed at the editor's cursor, replacing any selected text. Focus then returns to the editor
    // so typing goes on there.
    QPlainTextEdit *editor = m_window.editor();
    editor->textCursor().insertText(text);
    editor->setFocus();
}
} // namespace vellora
