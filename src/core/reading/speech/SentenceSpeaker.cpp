/*
 * Speaks reading text on one of two engines and turns their end events into one finished signal
 * per purpose. speak and speakInVoice hand over a whole text at once. speakRuns stores a
 * RunsInProgress in m_runs and gives its runs one at a time: from onStarted when the next run
 * stays on the same engine, and from onFinished when it switches engines. m_given holds, for each
 * purpose, the engine and id whose end counts.
 */
#include "core/reading/speech/SentenceSpeaker.h"

#include "core/reading/control/ReadingPorts.h"

namespace vellora {

namespace {

// m_voice points here until setVoiceApplier is called, so it is never null.
VoiceApplier NoVoiceApplier;

// Line breaks are not spoken; a paragraph separator is the editor's own line break.
QString withoutLineBreaks(QString text)
{
    // CRLF is removed first as a pair; a lone '\r' is kept.
    text.remove(QStringLiteral("\r\n"));
    text.remove(QLatin1Char('\n'));
    text.remove(QChar(0x2029));
    return text;
}

constexpr SpeechPurpose AllPurposes[] = {SpeechPurpose::Sentence, SpeechPurpose::SingleSentence, SpeechPurpose::Notice,
                                         SpeechPurpose::Unshown, SpeechPurpose::Announcement};

} // namespace

SentenceSpeaker::SentenceSpeaker(SpeechEngine &mainEngine, SpeechEngine &secondEngine, QObject *parent)
    : QObject(parent), m_main(mainEngine), m_second(secondEngine), m_voice(&NoVoiceApplier)
{
    connect(&m_main, &SpeechEngine::utteranceStarted, this, [this](UtteranceId id) { onStarted(m_main, id); });
    connect(&m_main, &SpeechEngine::utteranceFinished, this, [this](UtteranceId id) { onFinished(m_main, id); });
    // When one engine sits behind both references, a second connection would deliver every event
    // twice.
    if (&m_second != &m_main) {
        connect(&m_second, &SpeechEngine::utteranceStarted, this, [this](UtteranceId id) { onStarted(m_second, id); });
        connect(&m_second, &SpeechEngine::utteranceFinished, this, [this](UtteranceId id) { onFinished(m_second, id); });
    }
}

QString SentenceSpeaker::voiceName() const
{
    return m_voice->readingVoiceName();
}

SpeechEngine &SentenceSpeaker::engineFor(const QString &voice) const
{
    // Only SecondEngineVoice selects the second engine; any other name, even an empty one, uses
    // the main engine.
    return voice == QLatin1String(SecondEngineVoice) ? m_second : m_main;
}

std::chrono::milliseconds SentenceSpeaker::followLead() const
{
    return engineFor(voiceName()).followLead();
}

bool SentenceSpeaker::speak(const QString &text, SpeechPurpose purpose, const SpeakOptions &options)
{
    return speakInVoice(voiceName(), text, purpose, options);
}

bool SentenceSpeaker::speakInVoice(const QString &voice, const QString &text, SpeechPurpose purpose,
                                   const SpeakOptions &options)
{
    QString spoken = text;
    if (voice == QLatin1String(TraditionalVoice))
        spoken = m_voice->toTraditional(spoken);
    spoken = withoutLineBreaks(spoken);

    // A whole sentence of this purpose replaces one being spoken run by run.
    if (m_runs && m_runs->purpose == purpose)
        m_runs.reset();
    if (voice == QLatin1String(SecondEngineVoice))
        spoken += QLatin1Char(' ');
    SpeechEngine &engine = engineFor(voice);
    const UtteranceId id = engine.speak(spoken, options);
    // When the engine refuses the text, the record is cleared, so the end of earlier speech for
    // this purpose no longer emits finished.
    m_given[size_t(purpose)] = id == NoUtterance ? Given{} : Given{&engine, id};
    if (id == NoUtterance)
        return false;
    emit utteranceGiven(purpose, &engine, id, spoken);
    return true;
}

bool SentenceSpeaker::speakRuns(const RunList &runs, const MixedReading &mixed, SpeechPurpose purpose,
                                const SpeakOptions &options)
{
    // The purpose is recorded again only when the last run is given, so the ends of earlier runs
    // never count as the sentence's end.
    m_given[size_t(purpose)] = {};
    // An empty sentence still ends through its engine, as a whole one would.
    m_runs.emplace();
    // An empty list becomes one default Run, so cursor 0 is always valid.
    m_runs->runs = runs.isEmpty() ? RunList{Run{}} : runs;
    m_runs->mixed = mixed;
    m_runs->purpose = purpose;
    m_runs->closesSentence = options.closesSentence;
    return giveNextRun(applyVoiceOfNextRun(), options.afterPrevious);
}

SpeechEngine &SentenceSpeaker::applyVoiceOfNextRun()
{
    const Run &run = m_runs->runs.at(m_runs->cursor);
    if (m_runs->mixed.backgroundReads(run.kind))
        m_voice->applyBackgroundVoice();
    else
        m_voice->applyReadingVoice();
    return m_voice->secondEngineSelected() ? m_second : m_main;
}

bool SentenceSpeaker::giveNextRun(SpeechEngine &engine, const std::optional<std::chrono::milliseconds> &afterPrevious)
{
    RunsInProgress &runs = *m_runs;
    const Run &run = runs.runs.at(runs.cursor);
    const bool background = runs.mixed.backgroundReads(run.kind);
    // last holds once cursor reaches the size: with three runs, the third call moves cursor from 2
    // to 3.
    ++runs.cursor;
    const bool last = runs.cursor == runs.runs.size();

    // The traditional-character voice is the reading voice's rule, also for runs the
    // background voice reads.
    QString spoken = run.text;
    if (voiceName() == QLatin1String(TraditionalVoice))
        spoken = m_voice->toTraditional(spoken);
    spoken = withoutLineBreaks(spoken);
    // voiceName still names the reading voice while a background voice is applied, so the space is
    // added when either voice is SecondEngineVoice.
    if (voiceName() == QLatin1String(SecondEngineVoice) || m_voice->backgroundVoiceName() == QLatin1String(SecondEngineVoice))
        spoken += QLatin1Char(' ');

    SpeakOptions options;
    options.afterPrevious = afterPrevious;
    options.closesSentence = last && runs.closesSentence;
    // Mixed reading chose the voice of every run itself.
    options.lettersToPartnerVoice = false;
    const UtteranceId id = engine.speak(spoken, options);
    // The engines keep the reading voice between sentences and for everything else.
    if (background)
        m_voice->applyReadingVoice();

    if (id == NoUtterance) {
        m_runs.reset(); // the sentence never ends by itself, as a whole one would not
        return false;
    }
    runs.playing = {&engine, id};
    runs.waitForEnd = false;
    // runs refers into m_runs, so purpose is copied before the reset. Resetting before the signal
    // lets a slot start new speech without finding this sentence still in progress.
    if (last) {
        m_given[size_t(runs.purpose)] = runs.playing;
        const SpeechPurpose purpose = runs.purpose;
        m_runs.reset();
        emit utteranceGiven(purpose, &engine, id, spoken);
    } else {
        emit utteranceGiven(runs.purpose, &engine, id, spoken);
    }
    return true;
}

void SentenceSpeaker::onStarted(const SpeechEngine &engine, UtteranceId id)
{
    if (!m_runs || m_runs->playing.engine != &engine || m_runs->playing.id != id)
        return;
    SpeechEngine &next = applyVoiceOfNextRun();
    // Speech on two engines is not ordered: the next run waits for this one's end there.
    if (&next == &engine) {
        giveNextRun(next, std::nullopt);
    } else {
        // The next run is given in onFinished when this one ends; until then the reading voice is
        // put back.
        m_runs->waitForEnd = true;
        m_voice->applyReadingVoice();
    }
}

void SentenceSpeaker::stopAll()
{
    // Once m_runs is gone, no later start or end event can give another run.
    m_runs.reset();
    m_main.stop();
    if (&m_second != &m_main)
        m_second.stop();
}

void SentenceSpeaker::pauseAll()
{
    m_main.pause();
    if (&m_second != &m_main)
        m_second.pause();
}

void SentenceSpeaker::resumeAll()
{
    m_main.resume();
    if (&m_second != &m_main)
        m_second.resume();
}

void SentenceSpeaker::onFinished(const SpeechEngine &engine, UtteranceId id)
{
    // This end belongs to a run that has a successor, not to the purpose, so finished is not
    // emitted.
    if (m_runs && m_runs->waitForEnd && m_runs->playing.engine == &engine && m_runs->playing.id == id) {
        giveNextRun(applyVoiceOfNextRun(), std::nullopt);
        return;
    }
    for (SpeechPurpose purpose : AllPurposes) {
        Given &given = m_given[size_t(purpose)];
        // The record is cleared so that a repeated end cannot emit finished twice.
        if (given.engine == &engine && given.id == id) {
            given = {};
            emit finished(purpose);
            return;
        }
    }
}

} // namespace vellora
