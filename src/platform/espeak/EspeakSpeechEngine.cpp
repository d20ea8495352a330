/*
 * Runs one speaking voice on the shared espeak-ng synthesizer. speak() opens a segment in the
 * engine's own stream, which is registered with the mixer, and builds the pieces from the current
 * settings. It then posts their synthesis to the synthesizer thread, where a StreamSink writes
 * samples and word marks into that segment. Playback events come back through the stream's
 * eventfd: a socket notifier runs deliverEvents on the owning thread, which turns them into
 * signals. Most calls do nothing and report failure until create() has set m_ready.
 */
#include "platform/espeak/EspeakSpeechEngine.h"

#include "core/reading/speech/SpeechMarkup.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SpeechStream.h"
#include "platform/espeak/EspeakFileJob.h"
#include "platform/espeak/EspeakSynthesizer.h"

#include <QSocketNotifier>

namespace vellora {

namespace {

// Feeds synthesized samples and the words they carry into one segment of an engine's stream.
class StreamSink final : public SampleSink {
public:
    // Only a reference is held; the posted job keeps the stream alive through its own shared_ptr
    // copy, and the sink lives inside that job.
    StreamSink(SpeechStream &stream, quint64 segment) : m_stream(stream), m_segment(segment) {}
    // A false result from append ends the synthesis at once, as the SampleSink contract says.
    bool accept(const qint16 *samples, int count) override { return m_stream.append(m_segment, samples, count); }
    bool silence(qint64 count) override { return m_stream.appendSilence(m_segment, count); }
    void word(int textPosition, int length, qint64 sample) override
    {
        m_stream.addWord(m_segment, textPosition, length, sample);
    }

private:
    SpeechStream &m_stream;
    quint64 m_segment;
};

} // namespace

// The notifier reads m_stream's eventfd, so m_stream must already exist here; the header declares
// it before m_events.
EspeakSpeechEngine::EspeakSpeechEngine(EspeakSynthesizer &synthesizer, AudioMixer &mixer, QObject *parent)
    : SpeechEngine(parent), m_synthesizer(synthesizer), m_mixer(mixer), m_stream(std::make_shared<SpeechStream>()),
      m_events(new QSocketNotifier(m_stream->eventFd(), QSocketNotifier::Read, this))
{
    connect(m_events, &QSocketNotifier::activated, this, &EspeakSpeechEngine::deliverEvents);
    m_mixer.addSource(m_stream);
}

EspeakSpeechEngine::~EspeakSpeechEngine()
{
    delete m_events; // before the stream, whose eventfd it watches, may go
    // Queued segments are dropped; jobs still on the synthesizer thread keep their own copy of the
    // stream.
    m_stream->flush();
    m_mixer.removeSource(m_stream.get());
}

bool EspeakSpeechEngine::create()
{
    m_ready = false;
    if (!m_synthesizer.isReady())
        return false;
    const EspeakVoiceCatalog &catalog = m_synthesizer.catalog();
    // A Chinese voice is preferred, else the first installed one; the synthesizer is only ready
    // with a non-empty catalog.
    const EspeakVoice *voice = catalog.firstChinese();
    if (!voice)
        voice = &catalog.voices().first();
    m_settings = SpeechSettings{*voice, 0, 100};
    m_ready = true;
    return true;
}

void EspeakSpeechEngine::destroy()
{
    if (m_ready)
        stop();
    // Unpaused even when not ready, so a later create() does not start on a paused stream.
    m_stream->setPaused(false);
    m_ready = false;
}

QStringList EspeakSpeechEngine::listVoices() const
{
    if (!m_ready)
        return {};
    return m_synthesizer.catalog().descriptions();
}

bool EspeakSpeechEngine::selectVoice(const QString &name)
{
    if (!m_ready)
        return false;
    const EspeakVoice *voice = m_synthesizer.catalog().find(name);
    if (!voice)
        return false;
    m_settings.voice = *voice;
    return true;
}

QString EspeakSpeechEngine::currentVoice() const
{
    return m_ready ? m_settings.voice.description : QString();
}

UtteranceId EspeakSpeechEngine::speak(const QString &text, const SpeakOptions &options)
{
    if (!m_ready)
        return NoUtterance;
    // The segment number doubles as the returned UtteranceId.
    const quint64 segment = options.afterPrevious
                                ? m_stream->openSegmentAfterPrevious(
                                      std::chrono::duration_cast<std::chrono::nanoseconds>(*options.afterPrevious).count())
                                : m_stream->openSegment();
    SpeechSettings settings = m_settings;
    // With no partner voice, Latin runs are spoken by the main voice instead of being split off.
    if (!options.lettersToPartnerVoice)
        settings.voice.latinVoice.clear();
    QList<SpeechPiece> pieces = buildSpeechPieces(text, looksLikeSpeechMarkup(text), settings, m_synthesizer.catalog(), mandarin());
    // The last text piece loses its sentence pause, so the next utterance follows without that
    // gap.
    if (!options.closesSentence)
        withoutClosingPause(pieces);
    // The synthesizer outlives this job, because its destructor joins the thread only after both
    // queues are empty.
    EspeakSynthesizer *synthesizer = &m_synthesizer;
    m_synthesizer.post([synthesizer, stream = m_stream, segment, pieces = std::move(pieces)] {
        // A segment flushed before the job runs is not synthesized, but it is still closed so the
        // stream can finish it.
        if (stream->isLive(segment)) {
            StreamSink sink(*stream, segment);
            synthesizer->render(pieces, sink);
        }
        stream->close(segment);
    });
    m_mixer.play();
    return segment;
}

std::unique_ptr<SpeechFileJob> EspeakSpeechEngine::startFileJob(const QList<SpeechFilePiece> &pieces, const QString &path,
                                                                PcmSink *tap)
{
    if (!m_ready)
        return std::make_unique<EspeakFileJob>(path, int(pieces.size()), QStringLiteral("the speech engine is not ready"));
    QList<QList<SpeechPiece>> spoken;
    spoken.reserve(pieces.size());
    for (const SpeechFilePiece &piece : pieces)
        spoken.append(buildSpeechPieces(piece.text, piece.kind == SpeechFilePiece::Markup, m_settings, m_synthesizer.catalog(),
                                        mandarin()));
    return std::make_unique<EspeakFileJob>(m_synthesizer, std::move(spoken), path, tap);
}

const MandarinFrontEnd *EspeakSpeechEngine::mandarin() const
{
    return m_prepareMandarin ? &m_synthesizer.mandarinFrontEnd() : nullptr;
}

bool EspeakSpeechEngine::stop()
{
    if (!m_ready)
        return false;
    m_stream->flush(); // the synthesis of flushed speech cancels itself at its next block
    m_mixer.restWhenIdle();
    return true;
}

bool EspeakSpeechEngine::pause()
{
    if (!m_ready)
        return false;
    m_stream->setPaused(true);
    m_mixer.restWhenIdle();
    return true;
}

bool EspeakSpeechEngine::resume()
{
    if (!m_ready)
        return false;
    m_stream->setPaused(false);
    m_mixer.play();
    return true;
}

bool EspeakSpeechEngine::setVolume(int volume)
{
    if (!m_ready || volume < 0 || volume > 100)
        return false;
    m_settings.volume = volume;
    return true;
}

bool EspeakSpeechEngine::setRate(int rate)
{
    if (!m_ready || rate < -10 || rate > 10)
        return false;
    m_settings.rate = rate;
    return true;
}

int EspeakSpeechEngine::pendingUtterances() const
{
    return m_stream->pendingSegments();
}

qint64 EspeakSpeechEngine::starvedFrames() const
{
    return m_stream->starvedFrames();
}

void EspeakSpeechEngine::deliverEvents()
{
    // Cleared before draining, so an event queued during the loop leaves the eventfd readable and
    // fires again.
    m_stream->clearWakeup();
    SpeechStreamEvent event;
    // A receiver may stop the engine: the stream then drops the rest of the purged speech.
    while (m_stream->takeEvent(event)) {
        switch (event.kind) {
        case SpeechStreamEvent::Started:
            emit utteranceStarted(event.segment);
            break;
        case SpeechStreamEvent::Word:
            emit wordReached(event.segment, event.textPosition, event.length, event.sample);
            break;
        case SpeechStreamEvent::Finished:
            emit utteranceFinished(event.segment);
            break;
        }
    }
    // Played audio is released only after its events have gone out; the mixer may then rest if
    // nothing is left.
    m_stream->releasePlayed();
    m_mixer.restWhenIdle();
}

} // namespace vellora
