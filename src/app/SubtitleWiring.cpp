/*
 * Connects the desktop subtitle to reading and to the editor. It fills in a default clock, timer
 * factory, compositing probe and dialogs, follows spoken words from both engines, and opens or
 * closes a SubtitleHighlight and SubtitleWindow pair from the SubtitleDesktop command. While that
 * pair exists, each started sentence is shown and each marked word is moved to an offset inside
 * that sentence. Stopping reading clears the marks, and pause and resume are passed on. While
 * nothing is read, the editor's first line can be shown as a still preview. startUp must run after
 * the settings are loaded.
 */
#include "app/SubtitleWiring.h"

#include "core/commands/CommandRegistry.h"
#include "core/commands/CommandTable.h"
#include "core/common/Clock.h"
#include "core/common/Timer.h"
#include "core/reading/control/ReadingController.h"
#include "core/reading/position/SpokenWordMark.h"
#include "core/reading/speech/SentenceSpeaker.h"
#include "core/reading/voices/VoiceSettings.h"
#include "core/shell/Settings.h"
#include "core/subtitle/CompositingProbe.h"
#include "core/subtitle/SubtitleHighlight.h"
#include "core/subtitle/SubtitleStyle.h"
#include "core/subtitle/SubtitleTexts.h"
#include "gui/shell/CommandAction.h"
#include "gui/shell/MainWindow.h"
#include "gui/subtitle/SubtitleDialogs.h"
#include "gui/subtitle/SubtitleWindow.h"
#include "platform/x11/X11CompositingProbe.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace vellora {

SubtitleWiring::SubtitleWiring(Parts parts, Clock *clock, TimerFactory *timers,
                               std::unique_ptr<CompositingProbe> compositing, std::unique_ptr<SubtitleDialogs> dialogs,
                               QObject *parent)
    : QObject(parent), m_parts(parts), m_compositing(std::move(compositing)), m_dialogs(std::move(dialogs))
{
    // A null clock or timer factory is replaced by a system one that this object owns, so m_clock
    // and m_timers always point at an object once the constructor ends; open() relies on both.
    if (!clock) {
        m_ownClock = std::make_unique<SystemClock>();
        clock = m_ownClock.get();
    }
    if (!timers) {
        m_ownTimers = std::make_unique<QtTimerFactory>();
        timers = m_ownTimers.get();
    }
    m_clock = clock;
    m_timers = timers;
    if (!m_compositing) {
        // On the X11 (xcb) platform an X11 probe is used, and anywhere else the base
        // CompositingProbe.
        if (QGuiApplication::platformName() == QStringLiteral("xcb"))
            m_compositing = std::make_unique<X11CompositingProbe>();
        else
            m_compositing = std::make_unique<CompositingProbe>();
    }
    if (!m_dialogs)
        m_dialogs = std::make_unique<StandardSubtitleDialogs>();
    m_settings = std::make_unique<SubtitleSettings>(m_parts.settings);
    m_preview = std::make_unique<SubtitleEditorPreview>();

    // The words heard, placed in the sentence shown: the read part follows them.
    m_words = std::make_unique<SpokenWordMark>();
    m_words->setEnabled(true);
    m_words->follow(m_parts.mainEngine);
    m_words->follow(m_parts.secondEngine);
    ReadingController &reading = m_parts.reading;
    connect(&reading.speaker(), &SentenceSpeaker::utteranceGiven, m_words.get(), &SpokenWordMark::utteranceGiven);
    connect(&reading, &ReadingController::sentenceStarted, m_words.get(), &SpokenWordMark::sentenceStarted);
    // Word marks arrive as document offsets; subtracting the stored sentence start makes them
    // sentence-relative. For example, a word at 105 in a sentence starting at 100 is reported at
    // 5. Marks are dropped while the subtitle is closed.
    connect(m_words.get(), &SpokenWordMark::wordMarked, this, [this](int start, int length) {
        if (m_highlight)
            m_highlight->wordReached(start - m_sentenceStart, length);
    });

    connect(&reading, &ReadingController::sentenceStarted, this,
            [this](int start, int, const QString &text) { sentenceStarted(start, text); });
    connect(&reading, &ReadingController::readingChanged, this, [this](bool on) {
        // Only the change to not reading clears anything; a new reading fills the highlight at its
        // next sentenceStarted.
        if (!on) {
            m_words->clear();
            if (m_highlight)
                m_highlight->clear();
        }
    });
    connect(&reading, &ReadingController::pausedChanged, this, [this](bool paused) {
        if (!m_highlight)
            return;
        if (paused)
            m_highlight->pause();
        else
            m_highlight->resume();
    });
    connect(m_parts.window.editor(), &QPlainTextEdit::textChanged, this, &SubtitleWiring::editorTextChanged);

    CommandRegistry &commands = m_parts.commands;
    // The handler captures this, which is why the destructor disables the command again.
    commands.setHandler(command_ids::SubtitleDesktop, [this] { toggle(); });
    commands.setEnabled(command_ids::SubtitleDesktop, true);
    // Both menus: the display group, which full screen joins.
    for (QMenu *menu : {m_parts.window.readingMenu(), m_parts.window.editMenu()}) {
        menu->addSeparator();
        CommandAction::addTo(menu, commands, command_ids::SubtitleDesktop, CommandAction::Naming::Unnamed);
    }
}

SubtitleWiring::~SubtitleWiring()
{
    m_parts.commands.setEnabled(command_ids::SubtitleDesktop, false);
}

void SubtitleWiring::startUp()
{
    // Read now, not when made: the settings are loaded in between.
    if (m_parts.settings.get(keys::DesktopSubtitles))
        open();
}

void SubtitleWiring::toggle()
{
    if (m_window)
        close();
    else
        open();
}

void SubtitleWiring::open()
{
    // The setting and the check mark are updated even when the window is already open, and only
    // the window creation is skipped.
    m_settings->setOpenAtStart(true);
    m_parts.commands.setChecked(command_ids::SubtitleDesktop, true);
    if (m_window)
        return;
    // The highlight is made first because the window keeps a reference to it; the piece width is
    // taken from the primary screen as it is at the moment of opening.
    m_highlight = std::make_unique<SubtitleHighlight>(*m_clock, *m_timers,
                                                      SubtitleWindow::pieceWidthFor(QGuiApplication::primaryScreen()));
    m_window = std::make_unique<SubtitleWindow>(*m_settings, *m_highlight, *m_timers, *m_compositing, *m_dialogs);
    // Queued, because close() destroys the window that emits closeRequested; a direct call would
    // delete it while its own signal is still running.
    connect(m_window.get(), &SubtitleWindow::closeRequested, this, &SubtitleWiring::close, Qt::QueuedConnection);
    // The window learns at opening whether reading is already under way.
    m_window->open(m_parts.reading.isReading());
    // The subtitle never takes the focus: typing goes on in the editor.
    m_parts.window.editor()->setFocus();
}

void SubtitleWiring::close()
{
    m_settings->setOpenAtStart(false);
    m_parts.commands.setChecked(command_ids::SubtitleDesktop, false);
    // The window goes before the highlight it refers to.
    m_window.reset();
    m_highlight.reset();
}

void SubtitleWiring::sentenceStarted(int start, const QString &text)
{
    if (!m_highlight)
        return;
    // Kept for the word-mark handler, which turns document offsets into offsets inside this
    // sentence; it is not updated while the subtitle is closed.
    m_sentenceStart = start;
    const SubtitleStyle &style = m_settings->style();
    m_highlight->showSentence(text, m_parts.voice.subtitlePace, style.fontSize, style.wholeSentence);
}

void SubtitleWiring::editorTextChanged()
{
    // Nothing happens while the subtitle is closed or while reading, so editing never replaces the
    // sentence being read.
    if (!m_highlight || m_parts.reading.isReading())
        return;
    // Only the first line is shown: it is taken without copying the whole text.
    const QString firstLine = m_parts.window.editor()->document()->firstBlock().text();
    // When the preview gives no line, the subtitle keeps what it already shows.
    if (const std::optional<QString> line = m_preview->lineToShow(firstLine))
        m_highlight->showStill(*line, m_settings->style().fontSize);
}

} // namespace vellora
