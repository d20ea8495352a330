#include "core/reading/control/ReadingController.h"

#include "core/common/Timer.h"
#include "core/reading/segmentation/PauseSymbolTable.h"
#include "core/reading/control/ReadingEditor.h"
#include "core/reading/control/ReadingPanel.h"
#include "core/reading/position/SelectionStatus.h"
#include "core/shell/Settings.h"


namespace vellora {

ReadingController::ReadingController(ReadingEditor &editor, ReadingPanel &panel, Settings &settings,
                                     const PauseSymbolTable &table, SpeechEngine &mainEngine,
                                     SpeechEngine &secondEngine, TimerFactory &timers, QObject *parent)
    : QObject(parent),
      m_editor(editor),
      m_panel(panel),
      m_settings(settings),
      m_walker(table),
      m_speaker(mainEngine, secondEngine),
      m_progress(panel),
      m_modes(settings, panel),
      m_scroller(editor, settings),
      m_sentenceTimer(timers.createTimer()),
      m_repeatTimer(timers.createTimer()),
      m_voice(&m_noVoice),
      m_document(&m_noDocument),
      m_pages(&m_noPages),
      m_gate(&m_noGate)
{
    m_sentenceTimer->setSingleShot(true);
    m_sentenceTimer->setCallback([this] { onSentenceTimer(); });
    m_repeatTimer->setSingleShot(true);
    m_repeatTimer->setCallback([this] { onRepeatTimer(); });

    // The end events count only while the stop key is enabled.
    connect(&m_speaker, &SentenceSpeaker::finished, this, [this](SpeechPurpose purpose) {
        switch (purpose) {
        case SpeechPurpose::Sentence:
            if (m_state.reading)
                sentenceEnded();
            break;
        case SpeechPurpose::SingleSentence:
            if (m_state.reading)
                endOfPass();
            break;
        case SpeechPurpose::Notice:
            m_panel.showSpeaking(false);
            break;
        }
    });
    // Between passes the run is still going on, though the start key is enabled.
    m_modes.stopIfReading = [this] {
        if (runInProgress())
            stopReading();
    };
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

int ReadingController::runLimit() const
{
    return m_state.selectionRun ? m_state.selectionEnd : m_editor.textLength();
}

ChunkEnd ReadingController::runEndRule() const
{
    return m_state.selectionRun ? ChunkEnd::SelectionEnd : ChunkEnd::TextEnd;
}

bool ReadingController::includeTail() const
{
    return m_settings.flag(QStringLiteral("朗读时包含尾部符号"));
}

void ReadingController::setVoiceApplier(VoiceApplier &voice)
{
    m_voice = &voice;
    m_speaker.setVoiceApplier(voice);
}

void ReadingController::applyReadingVoice()
{
    m_voice->applyReadingVoice();
}

void ReadingController::setReading(bool reading)
{
    m_state.reading = reading;
    m_panel.showReading(reading);
    emit readingChanged(reading);
}

void ReadingController::setPaused(bool paused)
{
    m_state.paused = paused;
    m_panel.showPaused(paused);
    emit pausedChanged(paused);
}

void ReadingController::startReading()
{
    if (m_repeatTimer->isActive()) {
        // A start while a repeat waits takes the repeat's place, as its tick would.
        m_repeatTimer->stop();
        beginRun();
        m_state.passMarker = PassMarker::None;
        return;
    }
    beginRun();
}

void ReadingController::beginRun()
{
    m_voice->forgetAppliedVoices();
    // The engines may have been paused from the editor menu while nothing was read.
    if (m_state.paused)
        m_speaker.resumeAll();
    setPaused(false);

    if (m_gate->generationWindowOpen())
        return;

    if (m_editor.textLength() == 0) {
        const QString notFound = QLatin1String(Caption) + QStringLiteral("  [ 找不到文件：") + m_document->fileName() + QStringLiteral(" ]");
        speakNotice(m_document->fileMissing() ? notFound : QString());
        return;
    }
    if (mode() == ReadMode::SelectionOnly && m_editor.selectionLength() == 0) {
        const QString notice = QString::fromUtf8(NoSelectionNotice);
        m_panel.setCaption(notice);
        speakNotice(notice);
        return;
    }
    if (m_editor.hasFocus())
        m_editor.moveFocusAway();
    // Role reading joins here when it exists; until then every run is normal reading.
    startNormal();
}

void ReadingController::startNormal()
{
    m_state.kind = ReadingKind::Normal;
    m_state.selectionRun = mode() == ReadMode::SelectionOnly;
    // An empty count box means once, in every mode (read as a number it would be 0,
    // without end).
    m_modes.fillEmptyRepeat();
    if (mode() == ReadMode::SingleSentence) {
        startSingleSentence();
        finishStart();
        return;
    }
    m_state.sentenceIndex = 0;

    const bool fromCursor = mode() == ReadMode::FromCursor || mode() == ReadMode::SelectionOnly;
    if (fromCursor) {
        m_state.cursorStart = m_editor.selectionStart();
        if (mode() == ReadMode::SelectionOnly)
            m_state.selectionEnd = m_state.cursorStart + m_editor.selectionLength();
    }

    const int length = m_editor.textLength();
    if (m_progress.maximum() != length) {
        checkTextLength();
    } else if (m_progress.value() == length && mode() == ReadMode::Normal) {
        // The last run reached the end: go on with the next page, or begin again.
        if (m_pages->hasLaterPage()) {
            m_pages->turnToNextPage();
            return;
        }
        m_progress.setValue(0);
    }
    if (fromCursor)
        m_progress.setValue(m_state.cursorStart);

    setReading(true);
    m_editor.setSelectionShown(false);
    m_walker.cutAt(m_editor, m_progress.value(), runLimit(), runEndRule());
    speakNextSentence();
    if (m_scroller.scrollingAllowed())
        followReading();
    else
        jumpToReadingPosition();
    finishStart();
}

void ReadingController::finishStart()
{
    if (!m_state.reading)
        return; // the run already ended inside the start
    m_panel.setRolePageEnabled(false);
    m_panel.showSpeaking(true);
}

void ReadingController::speakNextSentence()
{
    applyReadingVoice();
    const SentenceList &list = m_walker.list();
    if (m_state.sentenceIndex + 1 >= list.boundaryCount()) {
        if (!m_walker.lastChunk()) {
            // The next chunk begins where the last sentence of this one ended.
            const int next = list.boundaryCount() > 0 ? list.boundary(list.boundaryCount() - 1).offset
                                                      : m_state.currentStart + m_state.currentLength;
            m_progress.setValue(next);
            m_walker.cutAt(m_editor, m_progress.value(), runLimit(), runEndRule());
            m_state.sentenceIndex = 0;
            speakNextSentence();
            followReading();
            return;
        }
        if (m_state.selectionRun) {
            m_progress.setValue(m_state.selectionEnd);
        } else {
            m_progress.setValue(m_progress.maximum());
            if (m_pages->hasLaterPage()) {
                m_pages->turnToNextPage();
                return;
            }
        }
        endOfPass();
        return;
    }

    unhighlightSentence();
    const int k = m_state.sentenceIndex;
    const SentenceRange range = list.sentence(k, includeTail());
    if (m_editor.hasFocus())
        m_editor.moveFocusAway();

    m_progress.setValue(range.start);
    m_editor.select(range.start, range.spokenLength);
    m_state.sentenceIndex += 1;
    m_state.currentStart = range.start;
    m_state.currentLength = range.length;
    m_state.currentPause = list.closingBoundary(k).pauseSeconds;
    m_state.currentValid = true;

    m_editor.highlight(range.start, range.spokenLength);
    m_state.sentenceText = m_editor.textRange(range.start, range.spokenLength);

    if (m_state.reading && mode() != ReadMode::SingleSentence) {
        m_state.musicHandled = false;
        m_speaker.speak(m_state.sentenceText, SpeechPurpose::Sentence);
    }
    // While paused the new sentence waits in the engine.
    if (m_state.paused) {
        m_speaker.resumeAll();
        m_speaker.pauseAll();
    }
    followReading();
}

void ReadingController::sentenceEnded()
{
    const double pause = m_state.currentPause;
    if (qAbs(pause) > 0.0000001) {
        m_sentenceTimer->start(pauseMsOf(pause));
        showStatus(QStringLiteral("正在执行，符号停顿时间：") + QString::number(pause) + QStringLiteral(" 秒"));
        return;
    }
    speakNextSentence();
}

void ReadingController::onSentenceTimer()
{
    m_sentenceTimer->stop();
    speakNextSentence();
}

void ReadingController::positionNextSentence()
{
    if (m_state.sentenceIndex > 1) {
        speakNextSentence();
        return;
    }
    // The sentence at the reading position has been read when it is the one last
    // positioned; after a drag of the bar, a new text or the end of a run nothing has
    // been read there yet (nor when the last one was the empty sentence that closes a
    // selection), and the sentence at the position is the one wanted.
    const int value = m_progress.value();
    const bool readAtValue = m_state.currentValid && m_state.currentStart == value && m_state.currentLength > 0;
    m_walker.cutAt(m_editor, value, runLimit(), runEndRule());
    m_state.sentenceIndex = 0;
    const int passes = m_passesEnded;
    speakNextSentence();
    if (readAtValue && passes == m_passesEnded)
        speakNextSentence();
}

void ReadingController::startSingleSentence()
{
    if (m_state.passMarker != PassMarker::SameSentence) {
        const int passes = m_passesEnded;
        positionNextSentence();
        if (passes != m_passesEnded)
            return; // the text ended while positioning: that pass is over
    }
    speakSingleSentence();
}

void ReadingController::speakSingleSentence()
{
    setReading(true);
    m_editor.setSelectionShown(false);
    m_speaker.mainEngine().stop();
    applyReadingVoice();
    m_state.musicHandled = false;
    m_speaker.speak(m_state.sentenceText, SpeechPurpose::SingleSentence);
}

void ReadingController::endOfPass()
{
    ++m_passesEnded;
    m_state.passCount += 1;
    const int count = m_modes.repeatCount();
    if (m_state.passCount >= count && count != 0) {
        stopReading();
        emit documentFinished();
        return;
    }

    m_state.repeatPause = m_state.currentPause;
    stopInternally();

    switch (mode()) {
    case ReadMode::SingleSentence:
        m_state.passMarker = PassMarker::SameSentence;
        break;
    case ReadMode::FromCursor:
        // The next pass takes its start from the caret again.
        m_progress.setValue(m_state.cursorStart);
        m_editor.select(m_state.cursorStart, 0);
        break;
    case ReadMode::SelectionOnly:
        m_progress.setValue(m_state.cursorStart);
        m_editor.select(m_state.cursorStart, m_state.selectionEnd - m_state.cursorStart);
        break;
    case ReadMode::Normal:
        break; // at the end of the text: the next start begins at 0
    }

    const double pause = m_state.repeatPause;
    m_state.repeatPause = 0;
    if (pause != 0) {
        m_repeatTimer->start(pauseMsOf(pause));
        showStatus(QStringLiteral("正在执行，符号停顿时间：") + QString::number(pause) + QStringLiteral(" 秒"));
    } else {
        startReading();
        m_state.passMarker = PassMarker::None;
    }
}

void ReadingController::onRepeatTimer()
{
    m_repeatTimer->stop();
    startReading();
    m_state.passMarker = PassMarker::None;
}

void ReadingController::stopInternally()
{
    // A jump between passes replaces the pending repeat (a repeat arms it afresh after this).
    m_repeatTimer->stop();
    m_state.passMarker = PassMarker::Stopping;
    stopReading();
    m_state.passMarker = PassMarker::None;
}

void ReadingController::stopReading()
{
    // A stop also ends a pause wait: nothing is positioned after it.
    m_sentenceTimer->stop();
    setReading(false);
    if (m_state.paused)
        m_speaker.resumeAll();
    setPaused(false);

    if (mode() != ReadMode::SingleSentence) {
        m_editor.setSelectionShown(true);
        m_state.sentenceIndex = 0;
    }

    if (m_state.passMarker != PassMarker::Stopping) {
        m_repeatTimer->stop();
        m_state.passCount = 0;
        m_state.selectionRun = false;
        unhighlightSentence();
        m_panel.showSpeaking(false);
        if (m_progress.atEnd()) {
            // The run reached the end: the next one begins at the start of the text.
            m_progress.setValue(0);
            m_state.sentenceIndex = 0;
            m_state.currentValid = false;
        }
        if (m_panel.caption() == QString::fromUtf8(TaskCaption))
            m_panel.setCaption(QString::fromUtf8(Caption));
        if (!m_state.savedMode.isEmpty()) {
            const int saved = m_state.savedMode.toInt();
            m_state.savedMode.clear();
            m_modes.choose(saved);
        }
    }

    m_panel.setRolePageEnabled(true);
    m_speaker.stopAll();
    emit progressSettled();
    followReading();
    // The status line told the pass being read; after a real stop it tells the
    // selection again, though the selection itself did not change.
    if (m_state.passMarker != PassMarker::Stopping)
        showSelectionStatus();
}

void ReadingController::togglePause()
{
    if (m_state.paused) {
        m_panel.showSpeaking(true);
        setPaused(false);
        m_speaker.resumeAll();
    } else {
        m_panel.showSpeaking(false);
        setPaused(true);
        m_speaker.pauseAll();
    }
}

void ReadingController::speakNotice(const QString &text)
{
    m_panel.setCaption(text.isEmpty() ? QStringLiteral("^-^没有可朗读内容！") : text);
    if (m_state.kind == ReadingKind::Normal) {
        m_panel.showSpeaking(true);
        m_voice->forgetAppliedVoices();
        applyReadingVoice();
        showStatus(QStringLiteral("提示：你所要朗读的文件(或文本)是空白的！"));
    }

    QString words;
    if (!text.isEmpty()) {
        words = text;
        showStatus(text);
    } else if (m_document->hasPath()) {
        words = QStringLiteral("没有可朗读内容！");
    } else if (m_settings.flag(QStringLiteral("按某键朗读选中文本"))) {
        words = QStringLiteral("请先选中一段你希望朗读的文字，再按下") + m_settings.text(QStringLiteral("朗读选中文本热键")) +
                QStringLiteral(",键即可朗读!");
    } else if (m_settings.flag(QStringLiteral("显示朗读浮标"))) {
        words = QStringLiteral("请先选中一段你希望朗读的文字，再按下朗读键即可朗读!");
    } else {
        words = QStringLiteral("没有可朗读内容！");
    }
    m_speaker.speak(words, SpeechPurpose::Notice);
}

void ReadingController::unhighlightSentence()
{
    m_editor.clearHighlight();
}

void ReadingController::resetProgress()
{
    const int length = m_editor.textLength();
    // The new maximum must be in place before the caret move reports the selection.
    m_progress.reset(length);
    m_editor.select(length, 0);
    showSelectionStatus();
}

void ReadingController::checkTextLength()
{
    if (m_editor.textLength() == m_progress.maximum())
        return;
    const int kept = m_progress.value();
    resetProgress();
    m_progress.setValue(kept);
}

void ReadingController::resetForNewDocument()
{
    // A repeat still waiting belongs to the old text: the run ends here.
    if (m_repeatTimer->isActive())
        stopReading();
    unhighlightSentence();
    m_progress.reset(0);
    m_state.selectionRun = false;
    m_state.sentenceIndex = 0;
    m_state.currentStart = 0;
    m_state.currentLength = 0;
    m_state.currentValid = false;
    m_state.sentenceText.clear();
    m_walker.clear();
    emit newDocumentStarted();
}

void ReadingController::pageTurned()
{
    if (runInProgress()) {
        if (mode() == ReadMode::Normal || mode() == ReadMode::FromCursor)
            startReading();
        else
            stopReading();
    }
    followReading();
}

void ReadingController::followReading()
{
    m_scroller.follow(m_progress.value(), m_editor.selectionLength());
}

void ReadingController::jumpToReadingPosition()
{
    m_scroller.jumpTo(m_progress.value(), m_editor.selectionLength());
}

void ReadingController::showSelectionStatus()
{
    SelectionFacts facts;
    facts.selected = m_editor.selectionLength();
    facts.start = m_editor.selectionStart();
    facts.maximum = m_progress.maximum();
    facts.line = m_editor.lineOfPosition(facts.start);
    facts.fileName = m_document->fileName();
    facts.category = m_document->category();
    facts.reading = m_state.reading;
    facts.repeatCount = m_modes.repeatCount();
    facts.passCount = m_state.passCount;
    m_panel.showStatus(selectionStatusText(facts));
}

} // namespace vellora
