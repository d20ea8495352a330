#include "core/reading/speech/SentenceSpeaker.h"

#include "core/reading/control/ReadingPorts.h"

namespace vellora {

namespace {

const VoiceApplier NoVoiceApplier;

constexpr SpeechPurpose AllPurposes[] = {SpeechPurpose::Sentence, SpeechPurpose::SingleSentence, SpeechPurpose::Notice};

} // namespace

SentenceSpeaker::SentenceSpeaker(SpeechEngine &mainEngine, SpeechEngine &secondEngine, QObject *parent)
    : QObject(parent), m_main(mainEngine), m_second(secondEngine), m_voice(&NoVoiceApplier)
{
    connect(&m_main, &SpeechEngine::utteranceFinished, this, [this](UtteranceId id) { onFinished(m_main, id); });
    if (&m_second != &m_main)
        connect(&m_second, &SpeechEngine::utteranceFinished, this, [this](UtteranceId id) { onFinished(m_second, id); });
}

QString SentenceSpeaker::voiceName() const
{
    return m_voice->readingVoiceName();
}

SpeechEngine &SentenceSpeaker::engineFor(const QString &voice) const
{
    return voice == QLatin1String(SecondEngineVoice) ? m_second : m_main;
}

std::chrono::milliseconds SentenceSpeaker::followLead() const
{
    return engineFor(voiceName()).followLead();
}

bool SentenceSpeaker::speak(const QString &text, SpeechPurpose purpose, const SpeakOptions &options)
{
    const QString voice = voiceName();
    QString spoken = text;
    if (voice == QLatin1String(TraditionalVoice))
        spoken = m_voice->toTraditional(spoken);
    spoken.remove(QStringLiteral("\r\n"));
    spoken.remove(QLatin1Char('\n'));
    spoken.remove(QChar(0x2029)); // a paragraph separator is the editor's own line break

    if (voice == QLatin1String(SecondEngineVoice))
        spoken += QLatin1Char(' ');
    SpeechEngine &engine = engineFor(voice);
    const UtteranceId id = engine.speak(spoken, options);
    m_given[size_t(purpose)] = id == NoUtterance ? Given{} : Given{&engine, id};
    if (id == NoUtterance)
        return false;
    emit utteranceGiven(purpose, &engine, id, spoken);
    return true;
}

void SentenceSpeaker::stopAll()
{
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
    for (SpeechPurpose purpose : AllPurposes) {
        Given &given = m_given[size_t(purpose)];
        if (given.engine == &engine && given.id == id) {
            given = {};
            emit finished(purpose);
            return;
        }
    }
}

} // namespace vellora
