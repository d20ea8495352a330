#pragma once

#include "core/reading/control/ReadingModeControl.h"
#include "core/reading/control/ReadingPorts.h"
#include "core/reading/control/ReadingRun.h"
#include "core/reading/position/ReadingPosition.h"
#include "core/reading/speech/SentenceSpeaker.h"

#include <QObject>
#include <chrono>
#include <memory>
#include <optional>

namespace vellora {

class PauseSymbolTable;
class ReadingEditor;
class ReadingPanel;
class Settings;
class SpeechEngine;
class Timer;
class TimerFactory;
class WindowState;

// What a stop does to the run.
enum class StopKind {
    User, // the run ends: the stop key, its last pass, a mode choice, a new text
    Jump, // a step, a drag or the repeat of a pass: the run stays (its passes, its limit,
          // the mode to bring back, its task caption) and may start again
};

// The reading control: reads the main editor sentence by sentence, driven by the
// engines' end events and two one-shot timers (朗读时钟 for the pause after a
// sentence, 重复朗读时钟 for the pause between passes); nothing blocks. How a run
// reads (the whole text, one sentence, from the caret, the selection) is its
// ReadingRun, chosen from the mode when the run starts.
//
// For other parts of the program:
//  - isReading() is true exactly while the start key is disabled, isPaused() exactly
//    while the pause key's tip is "恢复朗读"; readingChanged/pausedChanged follow them.
//  - startReading()/stopReading()/togglePause() are what the keys do.
//  - A document that replaces the editor text calls resetForNewDocument() (after
//    stopping reading) and then resetProgress() once the new text is in.
//  - At the end of a page reading asks the page turner hasLaterPage(); when true it
//    calls turnToNextPage() and does not end the pass; the page view then calls
//    pageTurned(), which goes on at the top of the new page.
class ReadingController : public QObject, private ReadingLoop {
    Q_OBJECT
public:
    // The caption while a scheduled text ("@朗读指定内容") is read.
    static QString taskCaption();

    ReadingController(ReadingEditor &editor, ReadingPanel &panel, WindowState &window, Settings &settings,
                      const PauseSymbolTable &table, SpeechEngine &mainEngine, SpeechEngine &secondEngine,
                      TimerFactory &timers, QObject *parent = nullptr);
    ~ReadingController() override;

    // The other parts reading asks things of; each is "nothing there" until set.
    void setVoiceApplier(VoiceApplier &voice);
    void setDocument(ReadingDocument &document) { m_document = &document; }
    void setPageTurner(PageTurner &pages) { m_position.setPageTurner(pages); }
    void setGate(ReadingGate &gate) { m_gate = &gate; }
    // How role reading reads; without it the role page reads as the normal page does.
    void setRoleRun(ReadingRun &run) { m_roleRun = &run; }
    // The music markers and the background playlist; none: markers are passed over.
    void setMusic(ReadingMusic *music) { m_music = music ? music : &m_noMusic; }
    // The main tab page chose the reading kind; the next run reads that way.
    void setKind(ReadingKind kind) { m_kind = kind; }

    // --- runs ---
    void startReading();
    void stopReading() { stop(StopKind::User); }
    void stop(StopKind kind);
    void togglePause();
    // A choice in the mode box: a run in progress ends first.
    void chooseMode(int index);
    // A temporary mode: index comes back in the mode box when the run about to start
    // really stops.
    void setModeAfterRun(int index) { m_modeAfterRun = index; }
    // Brings that mode back now (the run did not start); nothing when none waits.
    void restoreModeAfterRun();
    // The run just started reads a task: its real stop gives the caption back.
    void markTaskRun() { m_taskRun = true; }
    // The page being read was replaced by the next one (the automatic page turn): a
    // run that reads on to the end of the document goes on at the top of the new
    // page; any other run ends instead of hanging with nothing left to speak.
    void pageTurned();
    void speakNotice(const QString &text);
    // Text spoken without showing it (the clipboard reader's hidden reading): normal
    // reading in the first mode, the reading voice applied afresh, and the keys showing
    // reading, so that the stop key ends it; unshownTextSpoken() follows its end unless
    // reading was stopped first.
    void speakUnshown(const QString &text);
    // The spoken time: in the reading voice applied afresh, with nothing shown and
    // nothing following its end. The caller makes sure no reading runs.
    void speakAnnouncement(const QString &text);
    void unhighlightSentence() { m_position.unhighlight(); }
    // Replaces the document with a new empty one (the document part's, when there is
    // one) and resets reading for it.
    void startNewDocument();

    // --- music that reading waited for (see ReadingMusic) ---
    // A marker's music that reading waited for is over: the next sentence follows.
    void readOnAfterMusic();
    // The music of a marker read on its own is over: the pass ends.
    void endPassAfterMusic();
    // The end of the text that the music held is over: reading stops as at any end.
    void finishHeldEnd();

    // --- moving the reading position by hand ---
    // Positions (and highlights) the sentence after the reading position, speaking it
    // only while a run reads on; true when the text ended there and with it the pass.
    bool positionNextSentence() override;
    // Positions the sentence before the one at the reading position.
    void positionPreviousSentence();
    // Role reading steps by role lines, only in "单句朗读": reading stops and starts again
    // at the next line (forward) or at the line before the one just read.
    void stepRoleLine(bool forward);
    // "单句朗读": the positioned sentence is read on its own.
    void readPositionedSentence();
    // The user put the reading position at value: the caret goes there, and the
    // sentence there counts as not read yet.
    void moveReadingPosition(int value);
    // The page view shows a later page: it turns to it (true), else nothing.
    bool turnToLaterPage() { return m_position.turnToLaterPage(); }
    // The page view shows an earlier page: it turns back to it and the reading
    // position goes to its end (true), else nothing.
    bool turnBackToEarlierPage();
    // The sentence at the reading position is the last of the page ...
    bool onLastSentenceOfPage() const { return m_position.onLastSentenceOfPage(); }
    // ... or of the run (the text, or the selection being read).
    bool onLastSentenceOfRun() const { return m_position.onLastSentenceOfRun(runLimit(), runEndRule()); }

    // --- position and text ---
    bool hasText() const { return m_position.hasText(); }
    // ResetProgress: caret to the end of the text, maximum := its length, value := 0.
    void resetProgress();
    // CheckTextLength: the text length changed: reset the bar and keep its value.
    void checkTextLength();
    // A new document: highlight gone, bar at 0 of 1, the sentence list forgotten.
    void resetForNewDocument();
    // The editor text changed at position: removed positions gave way to added ones
    // (as the editor reports it). The bar's maximum follows the text; the reading
    // position moves with the text (to the start of its sentence when the change
    // reached it, to 0 when the whole text was replaced); while reading, the sentence
    // being spoken ends as it is and reading goes on with the text as it is now.
    void editorTextChanged(int position, int removed, int added);
    // Where the sentence that holds position begins, by the sentence symbols.
    int sentenceStartAt(int position) const { return m_position.sentenceStartAt(position); }
    void followReading() { m_position.follow(); }
    void jumpToReadingPosition() { m_position.jump(); }
    // The status line on every selection change of the editor: selection, position, line, file.
    void showSelectionStatus();

    // The reading position: the progress bar's value.
    int progressValue() const { return m_position.value(); }
    void setProgressValue(int value) { m_position.setValue(value); }
    int progressMaximum() const { return m_position.maximum(); }
    bool progressAtEnd() const { return m_position.atEnd(); }

    bool isReading() const { return m_reading; }
    bool isPaused() const { return m_paused; }
    ReadMode mode() const override { return m_modes.mode(); }
    ReadingKind kind() const { return m_kind; }
    // Reading, or waiting between two passes of the run (start key enabled, 重复朗读时钟 armed).
    bool runInProgress() const { return m_reading || repeatTimerArmed(); }
    // A run in progress or a pause holding the engines: nothing else may speak now.
    bool isBusy() const { return runInProgress() || m_paused; }
    // What is given to the engines, for observers (utteranceGiven); not for steering.
    const SentenceSpeaker &speaker() const { return m_speaker; }
    bool sentenceTimerArmed() const;
    bool repeatTimerArmed() const;
    ReadingModeControl &modes() { return m_modes; }
    ReadingScroller &scroller() { return m_position.scroller(); }

signals:
    void readingChanged(bool reading);
    void pausedChanged(bool paused);
    void newDocumentStarted();
    // A sentence was positioned and given to the engine: its editor range and text.
    void sentenceStarted(int start, int length, const QString &text);
    // A pass of the run began reading; repeat: it repeats the pass before.
    void passStarted(bool repeat);
    // The pause key was pressed: reading paused (true) or resumed.
    void pauseToggled(bool paused);
    // The run ended for real (not a jump nor the repeat of a pass).
    void runStopped();
    // Reading left its place other than by reading on: a step, a move by hand, a
    // sentence read on its own. Music of a marker there ends.
    void readingMovedOn();
    // A pass of the run ended; passesDone counts them in this run.
    void passEnded(int passesDone);
    // A run ended after its last pass: what follows a finished document comes next.
    void documentFinished();
    // A stop or a page change left the reading position where it should be remembered.
    void progressSettled();
    // The page being read was replaced by the next one (pageTurned).
    void readingPageReplaced();
    // Text given to speakUnshown() has been spoken to its end.
    void unshownTextSpoken();

private:
    // ReadingLoop, for the runs.
    const ReadingEditor &editor() const override { return m_editor; }
    int readingPosition() const override { return m_position.value(); }
    void readOn(std::optional<int> from) override;
    bool positionedSentenceEmpty() const override { return m_position.track().current().length == 0; }
    bool positionFollowingSentence() override { return advance(); }
    void readSentenceAlone() override;
    void speakSentence() override;
    void placeAt(int start, int length) override;

    void beginPass(PassStart how);
    // SpeakNextSentence: positions the next sentence (cutting the next chunk when one
    // is used up) and lets the run speak it; true when the pass ended instead.
    bool advance();
    // Speaks a sentence whole, or run by run in mixed reading.
    void speakSentenceText(const QString &text, SpeechPurpose purpose, const SpeakOptions &options);
    // A music segment takes the place of a sentence: the music part plays it, and
    // reading goes on now or when the music part says so.
    void takeMusicSegment(bool alone);
    // The positioned sentence was heard to its end; `carried`: a pause still owed from
    // before it (an empty sentence is passed over, and its predecessor's pause with it).
    void sentenceEnded(std::chrono::milliseconds carried = std::chrono::milliseconds(0));
    void endOfPass();
    // What a real stop ends besides the speech.
    void endRun();
    int runLimit() const;
    ChunkEnd runEndRule() const;
    void setReading(bool reading);
    void setPaused(bool paused);
    void applyReadingVoice();
    // Status-line text, with the two leading blanks of the status line.
    void showStatus(const QString &text);
    void showPauseStatus(double seconds);

    ReadingEditor &m_editor;
    ReadingPanel &m_panel;
    WindowState &m_window;
    Settings &m_settings;
    ReadingPosition m_position;
    SentenceSpeaker m_speaker;
    ReadingModeControl m_modes;
    ReadingRuns m_runs;
    std::unique_ptr<Timer> m_sentenceTimer; // 朗读时钟
    std::unique_ptr<Timer> m_repeatTimer;   // 重复朗读时钟
    VoiceApplier m_noVoice;
    VoiceApplier *m_voice;
    ReadingDocument m_noDocument;
    ReadingDocument *m_document;
    ReadingGate m_noGate;
    ReadingGate *m_gate;
    ReadingMusic m_noMusic;
    ReadingMusic *m_music;
    // Reading waited for the last marker's music and it is over, so music right after
    // it is played too; music that plays on beside reading is not cut off by the next.
    bool m_musicWaitedOut = false;
    ReadingRun *m_roleRun = nullptr;
    // The voice a run put on the engines for the sentence about to be spoken (role
    // reading); none while the reading voice speaks.
    std::optional<QString> m_runVoice;

    bool m_reading = false;
    bool m_paused = false;
    ReadingKind m_kind = ReadingKind::Normal;
    // The run from its start to its real stop (kept between passes and after a jump):
    // its limit holds while it is there; none means the whole text.
    ReadingRun *m_run = nullptr;
    int m_passCount = 0; // passes finished in this run
    std::optional<int> m_modeAfterRun;
    bool m_taskRun = false; // the caption tells a task run until its real stop
    // The sentence about to be spoken follows the one that just ended after this pause.
    std::optional<std::chrono::milliseconds> m_followGap;
};

} // namespace vellora
