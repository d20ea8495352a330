#include "core/reading/speech/SentenceSpeaker.h"

#include "core/reading/control/ReadingPorts.h"

namespace vellora {

namespace {

const VoiceApplier NoVoiceApplier;

SpeechLabel labelOf(SpeechPurpose purpose)
{
    switch (purpose) {
    case SpeechPurpose::Sentence: return SpeechLabel::Sentence;
    case SpeechPurpose::SingleSentence: return SpeechLabel::SingleSentence;
    case SpeechPurpose::Notice: return SpeechLabel::Notice;
    }
    return SpeechLabel::Sentence;
}

bool isReadingLabel(SpeechLabel label)
{
    return label == SpeechLabel::Sentence || label == SpeechLabel::SingleSentence;
}

} // namespace

SentenceSpeaker::SentenceSpeaker(SpeechEngine &mainEngine, SpeechEngine &secondEngine, QObject *parent)
    : QObject(parent), m_main(mainEngine), m_second(secondEngine), m_voice(&NoVoiceApplier)
{
    connect(&m_main, &SpeechEngine::notified, this, &SentenceSpeaker::onNotified);
    if (&m_second != &m_main)
        connect(&m_second, &SpeechEngine::notified, this, &SentenceSpeaker::onNotified);
}

QString SentenceSpeaker::voiceName() const
{
    return m_voice->readingVoiceName();
}

bool SentenceSpeaker::speak(const QString &text, SpeechPurpose purpose)
{
    const SpeechLabel label = labelOf(purpose);
    const QString voice = voiceName();
    QString spoken = text;
    if (voice == QLatin1String(TraditionalVoice))
        spoken = m_voice->toTraditional(spoken);
    spoken.remove(QStringLiteral("\r\n"));
    spoken.remove(QLatin1Char('\n'));
    spoken.remove(QChar(0x2029)); // a paragraph separator is the editor's own line break

    if (isReadingLabel(label))
        m_awaitingStart = true;
    if (voice == QLatin1String(SecondEngineVoice))
        return m_second.speak(spoken + QLatin1Char(' '), label);
    return m_main.speak(spoken, label);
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

void SentenceSpeaker::onNotified(SpeechLabel label, int eventId)
{
    if (isReadingLabel(label)) {
        if (eventId == SpeechStarted) {
            m_awaitingStart = false;
            return;
        }
        if (eventId != SpeechEnded || m_awaitingStart)
            return;
        emit finished(label == SpeechLabel::Sentence ? SpeechPurpose::Sentence : SpeechPurpose::SingleSentence);
        return;
    }
    if (label == SpeechLabel::Notice && eventId == SpeechEnded)
        emit finished(SpeechPurpose::Notice);
}

} // namespace vellora
