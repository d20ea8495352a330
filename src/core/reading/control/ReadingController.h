#pragma once

#include "core/reading/control/ReadingModeControl.h"
#include "core/reading/control/ReadingPorts.h"
#include "core/reading/position/ReadingProgress.h"
#include "core/reading/position/ReadingScroller.h"
#include "core/reading/control/ReadingState.h"
#include "core/reading/segmentation/SentenceList.h"
#include "core/reading/speech/SentenceSpeaker.h"
#include "core/reading/segmentation/SentenceWalker.h"

#include <QObject>
#include <memory>

namespace vellora {

class PauseSymbolTable;
class ReadingEditor;
class ReadingPanel;
class Settings;
class SpeechEngine;
class Timer;
class TimerFactory;

// The reading control: reads the main editor sentence by sentence, driven by the
// engines' end events and two one-shot timers (朗读时钟 for the pause after a
// sentence, 重复朗读时钟 for the pause between passes); nothing blocks.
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
class ReadingController : public QObject {
    Q_OBJECT
public:
    static constexpr const char *Caption = "Vellora 5.9";
    static constexpr const char *TaskCaption = "Vellora 5.9  [ 执行朗读任务：@朗读指定内容！ ]";
    static constexpr const char *NoSelectionNotice =
        "^-^ 只朗读选中文本，只能朗读编辑器选中的文本，您没有选中任何文本，无法执行朗读！";

    ReadingController(ReadingEditor &editor, ReadingPanel &panel, Settings &settings, const PauseSymbolTable &table,
                      SpeechEngine &mainEngine, SpeechEngine &secondEngine, TimerFactory &timers,
                      QObject *parent = nullptr);
    ~ReadingController() override;

    // The other parts reading asks things of; each is "nothing there" until set.
    void setVoiceApplier(VoiceApplier &voice);
    void setDocument(ReadingDocument &document) { m_document = &document; }
    void setPageTurner(PageTurner &pages) { m_pages = &pages; }
    void setGate(ReadingGate &gate) { m_gate = &gate; }
    const ReadingDocument &document() const { return *m_document; }
    ReadingDocument &document() { return *m_document; }
    PageTurner &pageTurner() { return *m_pages; }

    // The page being read was replaced by the next one (the automatic page turn): a
    // run that reads on to the end of the document ("朗读", "从光标位置开始朗读") goes
    // on at the top of the new page; any other run ends instead of hanging in the
    // reading state with nothing left to speak.
    void pageTurned();
    // The reading position came to rest where it should be remembered.
    void settleProgress() { emit progressSettled(); }

    // --- the reading loop ---
    void startReading();
    void startNormal();
    void speakNextSentence();
    void sentenceEnded();
    void startSingleSentence();
    // Speaks the positioned sentence as one single sentence (on 标签2).
    void speakSingleSentence();
    void endOfPass();
    void stopReading();
    // A stop that belongs to a repeat or a jump: the run's context is kept.
    void stopInternally();
    void togglePause();
    void speakNotice(const QString &text);
    void unhighlightSentence();

    // Positions (and highlights) the sentence after the reading position without
    // speaking it when reading is not in progress.
    void positionNextSentence();

    // --- position and text ---
    // ResetProgress: caret to the end of the text, maximum := its length, value := 0.
    void resetProgress();
    // CheckTextLength: the text length changed: reset the bar and keep its value.
    void checkTextLength();
    // A new document: highlight gone, bar at 0 of 1, the sentence list forgotten.
    void resetForNewDocument();
    void followReading();
    void jumpToReadingPosition();
    // The status line on every selection change of the editor: selection, position, line, file.
    void showSelectionStatus();

    // The reading position: the progress bar's value.
    int progressValue() const { return m_progress.value(); }
    void setProgressValue(int value) { m_progress.setValue(value); }

    bool isReading() const { return m_state.reading; }
    bool isPaused() const { return m_state.paused; }
    ReadMode mode() const { return m_modes.mode(); }
    ReadingState &state() { return m_state; }
    const ReadingState &state() const { return m_state; }
    ReadingModeControl &modes() { return m_modes; }
    ReadingProgress &progress() { return m_progress; }
    ReadingScroller &scroller() { return m_scroller; }
    SentenceWalker &walker() { return m_walker; }
    SentenceSpeaker &speaker() { return m_speaker; }
    ReadingEditor &editor() { return m_editor; }
    ReadingPanel &panel() { return m_panel; }
    Settings &settings() { return m_settings; }
    bool sentenceTimerArmed() const;
    bool repeatTimerArmed() const;
    // Reading, or waiting between two passes of the run (start key enabled, 重复朗读时钟 armed).
    bool runInProgress() const { return m_state.reading || repeatTimerArmed(); }
    // Where the run ends: the selection's end in a run of "只朗读选中文本", else the text's end.
    int runLimit() const;

    // Status-line text, with the two leading blanks of the status line.
    void showStatus(const QString &text);

signals:
    void readingChanged(bool reading);
    void pausedChanged(bool paused);
    void newDocumentStarted();
    // A run ended after its last pass: what follows a finished document comes next.
    void documentFinished();
    // A stop or a page change left the reading position where it should be remembered.
    void progressSettled();

private:
    // StartReading's steps after a pending repeat is dealt with.
    void beginRun();
    ChunkEnd runEndRule() const;
    void setReading(bool reading);
    void setPaused(bool paused);
    void finishStart();
    void applyReadingVoice();
    bool includeTail() const;
    void onRepeatTimer();
    void onSentenceTimer();

    ReadingEditor &m_editor;
    ReadingPanel &m_panel;
    Settings &m_settings;
    ReadingState m_state;
    SentenceWalker m_walker;
    SentenceSpeaker m_speaker;
    ReadingProgress m_progress;
    ReadingModeControl m_modes;
    ReadingScroller m_scroller;
    std::unique_ptr<Timer> m_sentenceTimer; // 朗读时钟
    std::unique_ptr<Timer> m_repeatTimer;   // 重复朗读时钟
    VoiceApplier m_noVoice;
    VoiceApplier *m_voice;
    ReadingDocument m_noDocument;
    ReadingDocument *m_document;
    PageTurner m_noPages;
    PageTurner *m_pages;
    ReadingGate m_noGate;
    ReadingGate *m_gate;
    int m_passesEnded = 0;                  // EndOfPass calls, to see a pass end inside a step
};

} // namespace vellora
