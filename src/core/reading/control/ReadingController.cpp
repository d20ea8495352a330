#include "core/reading/control/ReadingController.h"

#include "core/common/ProgramVersion.h"
#include "core/common/Timer.h"
#include "core/reading/control/ReadingEditor.h"
#include "core/reading/control/ReadingNotice.h"
#include "core/reading/control/ReadingPanel.h"
#include "core/reading/mixed/MixedReading.h"
#include "core/reading/position/SelectionStatus.h"
#include "core/reading/segmentation/PauseSymbolTable.h"
#include "core/shell/WindowState.h"

#include <QtGlobal>
#include <utility>

namespace vellora {

QString ReadingController::taskCaption()
{
    return programTitle() + QStringLiteral("  [ 执行朗读任务：@朗读指定内容！ ]");
}

ReadingController::ReadingController(ReadingEditor &editor, ReadingPanel &panel, WindowState &window,
                                     Settings &settings, const PauseSymbolTable &table, SpeechEngine &mainEngine,
                                     SpeechEngine &secondEngine, TimerFactory &timers, QObject *parent)
    : QObject(parent),
      m_editor(editor),
      m_panel(panel),
      m_window(window),
      m_settings(settings),
      m_position(editor, panel, settings, table),
      m_speaker(mainEngine, secondEngine),
      m_modes(settings, panel),
      m_sentenceTimer(timers.createTimer()),
      m_repeatTimer(timers.createTimer()),
      m_voice(&m_noVoice),
      m_document(&m_noDocument),
      m_gate(&m_noGate),
      m_music(&m_noMusic)
{
    m_sentenceTimer->setSingleShot(true);
    m_sentenceTimer->setCallback([this] {
        m_sentenceTimer->stop();
        advance();
    });
    m_repeatTimer->setSingleShot(true);
    m_repeatTimer->setCallback([this] {
        m_repeatTimer->stop();
        beginPass(PassStart::Repeat);
    });

    // The end events count only while the stop key is enabled.
    connect(&m_speaker, &SentenceSpeaker::finished, this, [this](SpeechPurpose purpose) {
        switch (purpose) {
        case SpeechPurpose::Sentence:
            if (m_reading)
                sentenceEnded();
            break;
        case SpeechPurpose::SingleSentence:
            if (m_reading)
                endOfPass();
            break;
        case SpeechPurpose::Notice:
            m_panel.showSpeaking(false);
            break;
        case SpeechPurpose::Unshown:
            if (m_reading)
                emit unshownTextSpoken();
            break;
        case SpeechPurpose::Announcement:
            break;
        }
    });
}

ReadingController::~ReadingController() = default;

bool ReadingController::sentenceTimerArmed() const
{
    return m_sentenceTimer->isActive();
}

bool ReadingController::repeatTimerArmed() const
{
    return m_repeatTimer->isActive();
}

void ReadingController::showStatus(const QString &text)
{
    m_panel.showStatus(QStringLiteral("  ") + text);
}

void ReadingController::showPauseStatus(double seconds)
{
    showStatus(QStringLiteral("正在执行，符号停顿时间：") + QString::number(seconds) + QStringLiteral(" 秒"));
}

int ReadingController::runLimit() const
{
    return m_run ? m_run->limit(m_editor.textLength()) : m_editor.textLength();
}

ChunkEnd ReadingController::runEndRule() const
{
    return m_run ? m_run->endRule() : ChunkEnd::TextEnd;
}

void ReadingController::setVoiceApplier(VoiceApplier &voice)
{
    m_voice = &voice;
    m_speaker.setVoiceApplier(voice);
}

void ReadingController::applyReadingVoice()
{
    if (m_run && m_kind == ReadingKind::Role) {
        if (std::optional<QString> voice = m_run->applyOwnVoice(m_speaker.mainEngine(), m_speaker.secondEngine())) {
            m_runVoice = std::move(voice);
            return;
        }
        if (m_runVoice)
            return; // nothing new to apply: the voice of the line before stays
    }
    m_runVoice.reset();
    m_voice->applyReadingVoice();
}

void ReadingController::setReading(bool reading)
{
    m_reading = reading;
    m_panel.showReading(reading);
    emit readingChanged(reading);
}

void ReadingController::setPaused(bool paused)
{
    m_paused = paused;
    m_panel.showPaused(paused);
    emit pausedChanged(paused);
}

void ReadingController::startReading()
{
    // A start while a repeat waits takes the repeat's place, as its tick would.
    const PassStart how = m_repeatTimer->isActive() ? PassStart::Repeat : PassStart::Afresh;
    m_repeatTimer->stop();
    beginPass(how);
}

void ReadingController::beginPass(PassStart how)
{
    m_voice->forgetAppliedVoices();
    // The engines may have been paused from the editor menu while nothing was read.
    if (m_paused)
        m_speaker.resumeAll();
    setPaused(false);

    if (m_gate->generationWindowOpen())
        return;
    if (!hasText()) {
        speakNotice(m_document->fileMissing() ? fileMissingNotice(m_document->fileName()) : QString());
        return;
    }
    const bool roles = m_kind == ReadingKind::Role && m_roleRun;
    ReadingRun &run = roles ? *m_roleRun : m_runs.forMode(mode());
    // A role run's repeat reads the line it kept, wherever the position is now.
    const bool checked = how == PassStart::Afresh || !roles;
    if (const QString refusal = checked ? run.refusal(*this) : QString(); !refusal.isEmpty()) {
        if (run.speaksRefusal()) {
            speakNotice(refusal);
        } else {
            m_window.setCaption(refusal);
            showStatus(refusal);
        }
        return;
    }
    if (m_editor.hasFocus())
        m_editor.moveFocusAway();

    if (roles) {
        m_taskRun = false;
        m_window.setCaption(m_document->hasPath() && !m_document->fileMissing()
                                ? programTitle() + QStringLiteral("  [ ") + m_document->fileName() + QStringLiteral(" ]")
                                : programTitle());
    }
    m_runVoice.reset();
    // An empty count box means once, in every mode (read as a number it would be 0,
    // without end).
    m_modes.fillEmptyRepeat();
    m_run = &run;
    run.start(*this, how);
    if (!m_reading)
        return; // the run already ended inside its start
    emit passStarted(how == PassStart::Repeat);
    // The page of the other reading kind cannot be chosen until the run stops.
    if (roles)
        m_panel.setReadingPageEnabled(false);
    else
        m_panel.setRolePageEnabled(false);
    m_panel.showSpeaking(true);
}

void ReadingController::readOn(std::optional<int> from)
{
    m_position.track().rewind();
    if (m_position.maximum() != m_editor.textLength()) {
        checkTextLength();
    } else if (!from && m_position.atEnd()) {
        // The last run reached the end: go on with the next page, or begin again.
        if (m_position.turnToLaterPage())
            return;
        m_position.setValue(0);
    }
    if (from)
        m_position.setValue(*from);

    setReading(true);
    m_editor.setSelectionShown(false);
    m_position.cutHere(runLimit(), runEndRule());
    advance();
    m_position.followOrJump();
}

bool ReadingController::advance()
{
    applyReadingVoice();
    switch (m_position.step(runLimit(), runEndRule())) {
    case ReadingPosition::Step::ChunkCut: {
        const bool passEnded = advance();
        followReading();
        return passEnded;
    }
    case ReadingPosition::Step::RunEnd:
        // Role reading goes on with the next role's line.
        if (m_reading && m_run && m_run->readsOnAtLimit(*this))
            return false;
        if (m_position.goToRunEnd(runLimit(), runEndRule()))
            return false; // on to the next page
        endOfPass();
        return true;
    case ReadingPosition::Step::Positioned:
        break;
    }
    if (m_reading && m_run)
        m_run->sentencePositioned(*this);
    // While paused the new sentence waits in the engine.
    if (m_paused) {
        m_speaker.resumeAll();
        m_speaker.pauseAll();
    }
    followReading();
    return false;
}

void ReadingController::speakSentence()
{
    const PositionedSentence &sentence = m_position.track().current();
    if (sentence.music) {
        takeMusicSegment(false);
        return;
    }
    m_position.track().setMusicHandled(false);
    if (sentence.length == 0) {
        // Nothing to say (between a symbol and a marker's opening tag): the engine is not
        // asked, which would cost a round trip through the sound device before what
        // follows; the pauses on both sides of it are kept.
        sentenceEnded(std::exchange(m_followGap, std::nullopt).value_or(std::chrono::milliseconds(0)));
        return;
    }
    SpeakOptions options;
    options.afterPrevious = std::exchange(m_followGap, std::nullopt);
    speakSentenceText(sentence.text, SpeechPurpose::Sentence, options);
    emit sentenceStarted(sentence.start, sentence.spokenLength, sentence.text);
}

void ReadingController::speakSentenceText(const QString &text, SpeechPurpose purpose, const SpeakOptions &options)
{
    // Mixed reading cuts normal reading's sentences into runs for two voices.
    const MixedReading mixed = MixedReading::fromSettings(m_settings);
    if (m_runVoice)
        m_speaker.speakInVoice(*m_runVoice, text, purpose, options);
    else if (mixed.on && m_kind == ReadingKind::Normal)
        m_speaker.speakRuns(splitIntoRuns(text, NumberRule::fromSettings(m_settings)), mixed, purpose, options);
    else
        m_speaker.speak(text, purpose, options);
}

void ReadingController::takeMusicSegment(bool alone)
{
    SentenceTrack &track = m_position.track();
    // Music right after a marker whose music plays on beside reading is passed over:
    // playing it would cut the first one off. It is never spoken.
    const bool handOver = !track.musicHandled() || m_musicWaitedOut;
    track.setMusicHandled(true);
    m_musicWaitedOut = false;
    const bool normalSingle = m_kind == ReadingKind::Normal && mode() == ReadMode::SingleSentence;
    const MusicStep step =
        handOver ? m_music->handleMusicSegment(track.current().text, normalSingle) : MusicStep::ReadOn;
    if (step == MusicStep::Wait)
        return;
    if (alone)
        endOfPass();
    else
        advance();
}

void ReadingController::readOnAfterMusic()
{
    if (!m_reading)
        return;
    // The music took the place of the pause: the next sentence starts at once.
    m_followGap.reset();
    m_musicWaitedOut = true;
    advance();
}

void ReadingController::endPassAfterMusic()
{
    if (m_reading)
        endOfPass();
}

void ReadingController::finishHeldEnd()
{
    if (!m_reading)
        return;
    stopReading();
    emit documentFinished();
}

void ReadingController::sentenceEnded(std::chrono::milliseconds carried)
{
    const double pause = m_position.track().current().pause;
    // The next sentence is heard exactly the pause after this one's end; the engine
    // times it on the sound, given its lead ahead.
    const std::chrono::milliseconds gap(pauseMsOf(pause));
    m_followGap = gap + carried;
    if (qAbs(pause) > 0.0000001) {
        const std::chrono::milliseconds early = std::max(gap - m_speaker.followLead(), std::chrono::milliseconds(0));
        m_sentenceTimer->start(int(early.count()));
        showPauseStatus(pause);
        return;
    }
    advance();
}

bool ReadingController::positionNextSentence()
{
    emit readingMovedOn();
    if (m_position.track().taken() > 1)
        return advance();
    // The sentence at the reading position has been read when it is the one last
    // positioned; after a drag of the bar, a new text or the end of a run nothing has
    // been read there yet, and the sentence at the position is the one wanted.
    const bool readThere = m_position.track().hasRead(m_position.value());
    m_position.cutHere(runLimit(), runEndRule());
    if (advance())
        return true;
    return readThere && advance();
}

void ReadingController::positionPreviousSentence()
{
    emit readingMovedOn();
    m_position.stepBack();
    advance();
}

void ReadingController::moveReadingPosition(int value)
{
    emit readingMovedOn();
    m_position.moveByHand(value, runInProgress());
}

void ReadingController::stepRoleLine(bool forward)
{
    if (!m_roleRun || mode() != ReadMode::SingleSentence)
        return;
    if (runInProgress())
        stopReading();
    if (!forward)
        m_position.setValue(m_roleRun->previousLineStart(*this).value_or(0));
    startReading();
}

void ReadingController::readPositionedSentence()
{
    m_run = &m_runs.forMode(ReadMode::SingleSentence);
    readSentenceAlone();
}

void ReadingController::readSentenceAlone()
{
    setReading(true);
    m_editor.setSelectionShown(false);
    m_speaker.mainEngine().stop();
    applyReadingVoice();
    emit readingMovedOn();
    const PositionedSentence &sentence = m_position.track().current();
    if (sentence.music) {
        takeMusicSegment(true);
        return;
    }
    m_position.track().setMusicHandled(false);
    speakSentenceText(sentence.text, SpeechPurpose::SingleSentence, {});
    emit sentenceStarted(sentence.start, sentence.spokenLength, sentence.text);
}

void ReadingController::placeAt(int start, int length)
{
    m_position.placeAt(start, length);
}

void ReadingController::endOfPass()
{
    m_passCount += 1;
    emit passEnded(m_passCount);
    const int count = m_modes.repeatCount();
    if (m_passCount >= count && count != 0) {
        // Music still playing may hold the end of the text; reading stays on until it is over.
        if (mode() != ReadMode::SingleSentence && m_music->holdsEndOfText())
            return;
        stopReading();
        emit documentFinished();
        return;
    }

    const double pause = m_position.track().current().pause;
    stop(StopKind::Jump);
    if (m_run)
        m_run->prepareNextPass(*this);
    if (pause != 0) {
        m_repeatTimer->start(pauseMsOf(pause));
        showPauseStatus(pause);
    } else {
        beginPass(PassStart::Repeat);
    }
}

void ReadingController::stop(StopKind kind)
{
    // A stop also ends a pause wait (nothing is positioned after it) and a repeat
    // that waits (a jump replaces it; a repeat arms it afresh after its stop).
    m_sentenceTimer->stop();
    m_repeatTimer->stop();
    m_followGap.reset();
    setReading(false);
    if (m_paused)
        m_speaker.resumeAll();
    setPaused(false);

    // "单句朗读" keeps its sentence, so the next start reads the one after it.
    if (mode() != ReadMode::SingleSentence) {
        m_editor.setSelectionShown(true);
        m_position.track().rewind();
    }
    if (kind == StopKind::User)
        endRun();

    m_panel.setRolePageEnabled(true);
    m_panel.setReadingPageEnabled(true);
    m_speaker.stopAll();
    emit progressSettled();
    followReading();
    // The status line told the pass being read; after a real stop it tells the
    // selection again, though the selection itself did not change.
    if (kind == StopKind::User)
        showSelectionStatus();
}

void ReadingController::endRun()
{
    m_run = nullptr;
    m_musicWaitedOut = false;
    m_passCount = 0;
    unhighlightSentence();
    m_panel.showSpeaking(false);
    // Role lines read one by one stay at the end, so that the step back finds the line
    // before the last one and the step forward says that no line is left.
    const bool stepsByLines = m_kind == ReadingKind::Role && mode() == ReadMode::SingleSentence;
    if (m_position.atEnd() && !stepsByLines) {
        // The run reached the end: the next one begins at the start of the text.
        m_position.setValue(0);
        m_position.track().markUnread();
    }
    if (m_taskRun) {
        m_taskRun = false;
        m_window.setCaption(programTitle());
    }
    restoreModeAfterRun();
    emit runStopped();
}

void ReadingController::restoreModeAfterRun()
{
    if (!m_modeAfterRun)
        return;
    const int index = *m_modeAfterRun;
    m_modeAfterRun.reset();
    m_modes.choose(index);
}

void ReadingController::chooseMode(int index)
{
    // Between passes the run is still going on, though the start key is enabled.
    if (runInProgress())
        stopReading();
    m_modes.choose(index);
}

void ReadingController::togglePause()
{
    m_panel.showSpeaking(m_paused);
    setPaused(!m_paused);
    if (m_paused)
        m_speaker.pauseAll();
    else
        m_speaker.resumeAll();
    emit pauseToggled(m_paused);
}

void ReadingController::speakNotice(const QString &text)
{
    // The caption tells the notice now, no longer a task.
    m_taskRun = false;
    m_window.setCaption(noticeCaption(text));
    if (m_kind == ReadingKind::Normal) {
        m_panel.showSpeaking(true);
        m_voice->forgetAppliedVoices();
        applyReadingVoice();
        showStatus(QStringLiteral("提示：你所要朗读的文件(或文本)是空白的！"));
    }
    if (!text.isEmpty())
        showStatus(text);
    m_speaker.speak(noticeWords(text, *m_document, m_settings), SpeechPurpose::Notice);
}

void ReadingController::speakUnshown(const QString &text)
{
    if (mode() != ReadMode::Normal)
        m_modes.choose(int(ReadMode::Normal));
    m_voice->forgetAppliedVoices();
    applyReadingVoice();
    // The keys show reading, so the stop key ends it like any reading.
    if (!m_reading)
        setReading(true);
    m_panel.showSpeaking(true);
    m_speaker.speak(text, SpeechPurpose::Unshown);
}

void ReadingController::speakAnnouncement(const QString &text)
{
    if (mode() != ReadMode::Normal)
        m_modes.choose(int(ReadMode::Normal));
    m_voice->forgetAppliedVoices();
    applyReadingVoice();
    m_speaker.speak(text, SpeechPurpose::Announcement);
}

bool ReadingController::turnBackToEarlierPage()
{
    if (!m_position.turnToEarlierPage())
        return false;
    checkTextLength();
    m_position.setValue(m_position.maximum());
    followReading();
    emit progressSettled();
    return true;
}

void ReadingController::resetProgress()
{
    m_position.reset();
    showSelectionStatus();
}

void ReadingController::checkTextLength()
{
    if (m_position.checkTextLength())
        showSelectionStatus();
}

void ReadingController::editorTextChanged(int position, int removed, int added)
{
    const TextEdit edit = TextEdit::fromReport(position, removed, added, m_editor.textLength());
    // Between passes the run keeps its places too; the next pass starts from them.
    if (m_run)
        m_run->textEdited(edit);
    m_position.textEdited(edit, m_reading, runLimit(), runEndRule());
    showSelectionStatus();
}

void ReadingController::startNewDocument()
{
    m_document->startNewDocument();
    resetForNewDocument();
}

void ReadingController::resetForNewDocument()
{
    // A repeat still waiting belongs to the old text: the run ends here.
    if (m_repeatTimer->isActive())
        stopReading();
    m_position.clear();
    // The old text's selection no longer limits anything, and its task caption is gone.
    m_run = nullptr;
    m_taskRun = false;
    emit newDocumentStarted();
}

void ReadingController::pageTurned()
{
    if (runInProgress()) {
        if (m_run && m_run->readsOnAfterPageTurn())
            startReading();
        else
            stopReading();
    }
    followReading();
    emit readingPageReplaced();
}

void ReadingController::showSelectionStatus()
{
    SelectionFacts facts;
    facts.selected = m_editor.selectionLength();
    facts.start = m_editor.selectionStart();
    facts.maximum = m_position.maximum();
    facts.line = m_editor.lineOfPosition(facts.start);
    facts.fileName = m_document->fileName();
    facts.category = m_document->category();
    facts.reading = m_reading;
    facts.repeatCount = m_modes.repeatCount();
    facts.passCount = m_passCount;
    m_panel.showStatus(selectionStatusText(facts));
}

} // namespace vellora
