#include "fakes/FakeSpeechEngine.h"

#include "fakes/FakeClock.h"

#include "core/reading/speech/SpeechWaveWriter.h"

#include <algorithm>
#include <vector>

namespace vellora::test {

FakeSpeechEngine::FakeSpeechEngine(TimerFactory &timers, const Clock &clock, QObject *parent)
    : SpeechEngine(parent), m_clock(clock), m_timer(timers.createTimer())
{
    m_timer->setSingleShot(true);
    m_timer->setCallback([this] { onTimer(); });
}

FakeSpeechEngine::FakeSpeechEngine(FakeClock &clock, QObject *parent)
    : FakeSpeechEngine(static_cast<TimerFactory &>(clock), static_cast<const Clock &>(clock), parent)
{
}

FakeSpeechEngine::~FakeSpeechEngine() = default;

QList<FakeSpeechCall> FakeSpeechEngine::callsOf(FakeSpeechCall::Kind kind) const
{
    QList<FakeSpeechCall> result;
    for (const FakeSpeechCall &call : m_calls)
        if (call.kind == kind)
            result.append(call);
    return result;
}

QStringList FakeSpeechEngine::spokenTexts() const
{
    QStringList texts;
    for (const FakeSpeechCall &call : m_calls)
        if (call.kind == FakeSpeechCall::Speak && call.result)
            texts.append(call.text);
    return texts;
}

bool FakeSpeechEngine::record(FakeSpeechCall call)
{
    m_calls.append(call);
    return call.result;
}

bool FakeSpeechEngine::create()
{
    m_ready = m_createSucceeds;
    if (m_ready && m_voice.isEmpty()) {
        for (const QString &voice : m_voices) {
            if (voice.contains(QLatin1String("chinese"), Qt::CaseInsensitive) || voice.contains(QStringLiteral("中文"))) {
                m_voice = voice;
                break;
            }
        }
    }
    return record({FakeSpeechCall::Create, {}, SpeechLabel::Keep, 0, {}, m_ready});
}

void FakeSpeechEngine::destroy()
{
    m_queue.clear();
    m_current.reset();
    m_pendingEnds.clear();
    m_paused = false;
    m_ready = false;
    m_timer->stop();
    record({FakeSpeechCall::Destroy, {}, SpeechLabel::Keep, 0, {}, true});
}

bool FakeSpeechEngine::selectVoice(const QString &name)
{
    const bool found = m_ready && m_voices.contains(name);
    if (found)
        m_voice = name;
    return record({FakeSpeechCall::SelectVoice, name, SpeechLabel::Keep, 0, {}, found});
}

bool FakeSpeechEngine::speak(const QString &text, SpeechLabel label)
{
    if (!m_ready)
        return record({FakeSpeechCall::Speak, text, label, 0, {}, false});
    if (label != SpeechLabel::Keep)
        m_label = label;
    m_queue.push_back({text, m_label, durationOf(text)});
    scheduleNextStart();
    return record({FakeSpeechCall::Speak, text, label, 0, {}, true});
}

bool FakeSpeechEngine::speakToWave(int kind, const QString &text, const QString &path)
{
    bool ok = m_ready && m_waveResult;
    if (ok && m_waveSamplesPerChar > 0) {
        SpeechWaveWriter writer;
        std::vector<qint16> samples(size_t(m_waveSamplesPerChar) * size_t(text.size()));
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = qint16((i % 50) * 400 - 10000); // a buzz, so the file is not silent
        ok = writer.open(path) && writer.write(samples.data(), qsizetype(samples.size())) && writer.finish();
    }
    return record({FakeSpeechCall::SpeakToWave, text, SpeechLabel::Keep, kind, path, ok});
}

bool FakeSpeechEngine::stop()
{
    if (!m_ready)
        return record({FakeSpeechCall::Stop, {}, SpeechLabel::Keep, 0, {}, false});
    m_queue.clear();
    if (m_current && m_endAfterStop)
        m_pendingEnds.push_back(m_current->label);
    m_current.reset();
    scheduleNextStart();
    return record({FakeSpeechCall::Stop, {}, SpeechLabel::Keep, 0, {}, true});
}

bool FakeSpeechEngine::pause()
{
    if (!m_ready)
        return record({FakeSpeechCall::Pause, {}, SpeechLabel::Keep, 0, {}, false});
    if (!m_paused) {
        m_paused = true;
        if (m_current)
            m_remaining = std::max<qint64>(0, m_deadline - m_clock.elapsedMs());
        scheduleNextStart();
    }
    return record({FakeSpeechCall::Pause, {}, SpeechLabel::Keep, 0, {}, true});
}

bool FakeSpeechEngine::resume()
{
    if (!m_ready)
        return record({FakeSpeechCall::Resume, {}, SpeechLabel::Keep, 0, {}, false});
    if (m_paused) {
        m_paused = false;
        if (m_current)
            m_deadline = m_clock.elapsedMs() + m_remaining;
        scheduleNextStart();
    }
    return record({FakeSpeechCall::Resume, {}, SpeechLabel::Keep, 0, {}, true});
}

bool FakeSpeechEngine::setVolume(int volume)
{
    const bool ok = m_ready && volume >= 0 && volume <= 100;
    if (ok)
        m_volume = volume;
    return record({FakeSpeechCall::SetVolume, {}, SpeechLabel::Keep, volume, {}, ok});
}

bool FakeSpeechEngine::setRate(int rate)
{
    const bool ok = m_ready && rate >= -10 && rate <= 10;
    if (ok)
        m_rate = rate;
    return record({FakeSpeechCall::SetRate, {}, SpeechLabel::Keep, rate, {}, ok});
}

// Arms the single timer for whatever is due next: an owed end, the end of the
// sounding utterance, or the start of the next queued one.
void FakeSpeechEngine::scheduleNextStart()
{
    if (!m_pendingEnds.empty())
        m_timer->start(0);
    else if (m_paused)
        m_timer->stop();
    else if (m_current)
        m_timer->start(int(std::max<qint64>(0, m_deadline - m_clock.elapsedMs())));
    else if (!m_queue.empty())
        m_timer->start(0);
    else
        m_timer->stop();
}

void FakeSpeechEngine::onTimer()
{
    if (!m_pendingEnds.empty()) {
        const SpeechLabel label = m_pendingEnds.front();
        m_pendingEnds.pop_front();
        scheduleNextStart();
        emit notified(label, SpeechEnded);
        return;
    }
    if (m_paused)
        return;
    if (m_current) {
        if (m_clock.elapsedMs() >= m_deadline)
            finishCurrent();
        else
            scheduleNextStart();
        return;
    }
    if (!m_queue.empty())
        startNext();
}

void FakeSpeechEngine::startNext()
{
    m_current = std::make_unique<Utterance>(m_queue.front());
    m_queue.pop_front();
    m_deadline = m_clock.elapsedMs() + m_current->durationMs;
    const SpeechLabel label = m_current->label;
    scheduleNextStart();
    emit notified(label, SpeechStarted);
}

void FakeSpeechEngine::finishCurrent()
{
    const SpeechLabel label = m_current->label;
    m_current.reset();
    scheduleNextStart();
    emit notified(label, SpeechEnded);
}

} // namespace vellora::test
