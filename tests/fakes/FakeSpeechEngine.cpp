/*
 * Fakes a speech engine on the test's clock. speak queues an utterance whose length comes from
 * durationOf. One single-shot timer, armed by scheduleNext, starts the queue front and later ends
 * it, and the start and finish signals are emitted only from its callback. pause keeps the time
 * left of the sounding utterance, and resume turns that back into a deadline. Every public call is
 * appended through record, whose result is what the call returns. File jobs are separate objects
 * that write one piece per timer tick, or fail at once when the engine is not ready.
 */
#include "fakes/FakeSpeechEngine.h"

#include "fakes/FakeClock.h"

#include "core/reading/speech/SpeechWaveWriter.h"
#include "core/soundfile/Mp3Encoder.h"

#include <algorithm>
#include <vector>

namespace vellora::test {

namespace {

// Writes one piece per tick of the test's time.
class FakeSpeechFileJob final : public SpeechFileJob {
public:
    // Copied from the engine at job start, so later engine settings do not change a running job.
    struct Setup {
        int samplesPerChar;
        int msPerPiece;
        bool failing;
    };

    // The timer starts here, so the first piece is written msPerPiece after creation, not at once.
    FakeSpeechFileJob(TimerFactory &timers, const QList<SpeechFilePiece> &pieces, const QString &path, PcmSink *tap,
                      Setup setup)
        : SpeechFileJob(path, int(pieces.size())), m_pieces(pieces), m_setup(setup), m_tap(tap), m_timer(timers.createTimer())
    {
        m_timer->setSingleShot(true);
        m_timer->setCallback([this] { step(); });
        m_timer->start(m_setup.msPerPiece);
    }

    // Destroying an unfinished job discards its partial file.
    ~FakeSpeechFileJob() override
    {
        if (m_writer.isOpen())
            m_writer.discard();
    }

private:
    // Rearming with 0 makes the next step, which checks cancelRequested, run on the next tick
    // instead of after msPerPiece.
    void requestCancel() override { m_timer->start(0); }

    void fail(const QString &error)
    {
        m_writer.discard();
        noteFinished(false, error);
    }

    void step()
    {
        if (cancelRequested())
            return fail(cancelledError());
        // The writer is opened on the first step, not in the constructor.
        if (!m_writer.isOpen() && !m_writer.open(path()))
            return fail(QStringLiteral("the file cannot be opened for writing"));
        if (m_next < m_pieces.size()) {
            // The offset is in samples, at 2 bytes each: after two 3-character pieces at 100
            // samples per character, 1200 bytes gives offset 600.
            const qint64 offset = m_writer.dataBytes() / 2;
            // Text of length zero gives no samples, but the piece is still counted and noted.
            std::vector<qint16> samples(size_t(m_setup.samplesPerChar) * size_t(m_pieces[m_next].text.size()));
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = qint16((i % 50) * 400 - 10000); // a buzz, so the file is not silent
            if (!m_writer.write(samples.data(), qsizetype(samples.size())))
                return fail(QStringLiteral("writing failed"));
            // A failing tap is dropped for the rest of the job; it does not fail the job.
            if (m_tap && !m_tap->write(samples.data(), qsizetype(samples.size())))
                m_tap = nullptr;
            ++m_next;
            notePieceWritten(offset);
            // With failing set, the job ends after its first piece.
            if (m_setup.failing)
                return fail(QStringLiteral("writing failed"));
        }
        if (m_next < m_pieces.size()) {
            m_timer->start(m_setup.msPerPiece);
            return;
        }
        // The last piece is followed by finish in the same step; with no pieces, the first step
        // opens and finishes the file.
        if (!m_writer.finish())
            return fail(QStringLiteral("the file could not be completed"));
        noteFinished(true, QString());
    }

    const QList<SpeechFilePiece> m_pieces;
    const Setup m_setup;
    PcmSink *m_tap;
    std::unique_ptr<Timer> m_timer;
    SpeechWaveWriter m_writer;
    qsizetype m_next = 0;
};

// A job for an engine that is not ready.
class RefusedFileJob final : public SpeechFileJob {
public:
    RefusedFileJob(const QString &path, int pieceCount) : SpeechFileJob(path, pieceCount)
    {
        failSoon(QStringLiteral("the speech engine is not ready"));
    }

private:
    // Nothing runs, so there is nothing to cancel.
    void requestCancel() override {}
};

} // namespace

FakeSpeechEngine::FakeSpeechEngine(TimerFactory &timers, const Clock &clock, QObject *parent)
    : SpeechEngine(parent), m_timers(timers), m_clock(clock), m_timer(timers.createTimer())
{
    m_timer->setSingleShot(true);
    m_timer->setCallback([this] { onTimer(); });
}

// FakeClock serves as both the timer factory and the clock; the casts pick the two interfaces.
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
    // Readiness follows setCreateSucceeds on every create. A voice is chosen only if none is set
    // yet: the first listed voice matching either marker. With no match, it stays empty.
    m_ready = m_createSucceeds;
    if (m_ready && m_voice.isEmpty()) {
        for (const QString &voice : m_voices) {
            if (voice.contains(QLatin1String("chinese"), Qt::CaseInsensitive) || voice.contains(QStringLiteral("中文"))) {
                m_voice = voice;
                break;
            }
        }
    }
    return record({FakeSpeechCall::Create, {}, NoUtterance, 0, {}, {}, m_ready, {}});
}

void FakeSpeechEngine::destroy()
{
    // Queued and sounding speech are dropped without any finish signal.
    m_queue.clear();
    m_current.reset();
    m_paused = false;
    m_ready = false;
    m_timer->stop();
    record({FakeSpeechCall::Destroy, {}, NoUtterance, 0, {}, {}, true, {}});
}

bool FakeSpeechEngine::selectVoice(const QString &name)
{
    // An unready engine or an unlisted name leaves the voice unchanged and records false.
    const bool found = m_ready && m_voices.contains(name);
    if (found)
        m_voice = name;
    return record({FakeSpeechCall::SelectVoice, name, NoUtterance, 0, {}, {}, found, {}});
}

UtteranceId FakeSpeechEngine::speak(const QString &text, const SpeakOptions &options)
{
    if (!m_ready) {
        // A refused speak is still logged, with result false and no utterance id.
        record({FakeSpeechCall::Speak, text, NoUtterance, 0, {}, {}, false, options});
        return NoUtterance;
    }
    // Ids keep growing across stop and destroy, so no id is reused.
    const UtteranceId id = ++m_lastId;
    std::optional<qint64> after;
    // Without afterPrevious, the utterance is due at time 0, that is, as soon as nothing sounds.
    if (options.afterPrevious)
        after = options.afterPrevious->count();
    m_queue.push_back({id, text, durationOf(text), after});
    // This only arms the timer; no signal can be emitted inside speak.
    scheduleNext();
    record({FakeSpeechCall::Speak, text, id, 0, {}, {}, true, options});
    return id;
}

std::unique_ptr<SpeechFileJob> FakeSpeechEngine::startFileJob(const QList<SpeechFilePiece> &pieces, const QString &path,
                                                              PcmSink *tap)
{
    // Logged even when refused, with result telling whether the job was taken.
    record({FakeSpeechCall::StartFileJob, {}, NoUtterance, 0, path, pieces, m_ready, {}});
    if (!m_ready)
        return std::make_unique<RefusedFileJob>(path, int(pieces.size()));
    return std::make_unique<FakeSpeechFileJob>(m_timers, pieces, path, tap,
                                               FakeSpeechFileJob::Setup{m_waveSamplesPerChar, m_fileMsPerPiece, m_fileJobsFail});
}

bool FakeSpeechEngine::stop()
{
    if (!m_ready)
        return record({FakeSpeechCall::Stop, {}, NoUtterance, 0, {}, {}, false, {}});
    // Purged speech is forgotten at once, so none of its events can follow.
    m_queue.clear();
    m_current.reset();
    // m_lastEndMs is not touched, so a later afterPrevious counts from the last utterance that
    // really finished.
    scheduleNext();
    return record({FakeSpeechCall::Stop, {}, NoUtterance, 0, {}, {}, true, {}});
}

bool FakeSpeechEngine::pause()
{
    if (!m_ready)
        return record({FakeSpeechCall::Pause, {}, NoUtterance, 0, {}, {}, false, {}});
    if (!m_paused) {
        m_paused = true;
        // Clamped at 0 when the deadline has already passed.
        if (m_current)
            m_remaining = std::max<qint64>(0, m_deadline - m_clock.elapsedMs());
        scheduleNext();
    }
    return record({FakeSpeechCall::Pause, {}, NoUtterance, 0, {}, {}, true, {}});
}

bool FakeSpeechEngine::resume()
{
    if (!m_ready)
        return record({FakeSpeechCall::Resume, {}, NoUtterance, 0, {}, {}, false, {}});
    if (m_paused) {
        m_paused = false;
        // The deadline moves by the paused time: 300 ms left and a resume at 5000 gives 5300.
        if (m_current)
            m_deadline = m_clock.elapsedMs() + m_remaining;
        scheduleNext();
    }
    return record({FakeSpeechCall::Resume, {}, NoUtterance, 0, {}, {}, true, {}});
}

bool FakeSpeechEngine::setVolume(int volume)
{
    // A rejected value is still logged in the call's value field.
    const bool ok = m_ready && volume >= 0 && volume <= 100;
    if (ok)
        m_volume = volume;
    return record({FakeSpeechCall::SetVolume, {}, NoUtterance, volume, {}, {}, ok, {}});
}

bool FakeSpeechEngine::setRate(int rate)
{
    const bool ok = m_ready && rate >= -10 && rate <= 10;
    if (ok)
        m_rate = rate;
    return record({FakeSpeechCall::SetRate, {}, NoUtterance, rate, {}, {}, ok, {}});
}

// Arms the single timer for whatever is due next: the end of the sounding
// utterance, or the start of the next queued one.
void FakeSpeechEngine::scheduleNext()
{
    // A pause takes precedence, so the queue is held as well as the sounding utterance.
    if (m_paused)
        m_timer->stop();
    else if (m_current)
        m_timer->start(int(std::max<qint64>(0, m_deadline - m_clock.elapsedMs())));
    else if (!m_queue.empty())
        m_timer->start(int(std::max<qint64>(0, nextStartMs() - m_clock.elapsedMs())));
    else
        m_timer->stop();
}

qint64 FakeSpeechEngine::nextStartMs() const
{
    // The caller must ensure the queue is not empty. A last end at 1000 and afterPrevious 200 give
    // 1200.
    const Utterance &next = m_queue.front();
    return next.afterPreviousMs ? m_lastEndMs + *next.afterPreviousMs : 0;
}

void FakeSpeechEngine::onTimer()
{
    if (m_paused)
        return;
    if (m_current) {
        // The clock is checked again; if the deadline is not yet due, the timer is rearmed for the
        // rest.
        if (m_clock.elapsedMs() >= m_deadline)
            finishCurrent();
        else
            scheduleNext();
        return;
    }
    if (!m_queue.empty()) {
        if (m_clock.elapsedMs() >= nextStartMs())
            startNext();
        else
            scheduleNext();
    }
}

void FakeSpeechEngine::startNext()
{
    m_current = std::make_unique<Utterance>(m_queue.front());
    m_queue.pop_front();
    m_deadline = m_clock.elapsedMs() + m_current->durationMs;
    const UtteranceId id = m_current->id;
    // The timer is set before emitting, so a handler that calls stop or pause sees a consistent
    // state.
    scheduleNext();
    emit utteranceStarted(id);
}

bool FakeSpeechEngine::reachWord(int position, int length)
{
    if (!m_current || m_paused)
        return false;
    // A 500 ms utterance with 200 ms left has sounded 300 ms, which gives 300 * 22050 / 1000 =
    // 6615 samples.
    const qint64 soundedMs = m_current->durationMs - (m_deadline - m_clock.elapsedMs());
    emit wordReached(m_current->id, position, length, soundedMs * 22050 / 1000);
    return true;
}

void FakeSpeechEngine::finishCurrent()
{
    const UtteranceId id = m_current->id;
    m_current.reset();
    // The end time is the base for the next afterPrevious delay.
    m_lastEndMs = m_clock.elapsedMs();
    scheduleNext();
    // State is cleared before the signal, so a handler may speak again at once.
    emit utteranceFinished(id);
}

} // namespace vellora::test
