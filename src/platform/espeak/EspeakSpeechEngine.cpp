#include "platform/espeak/EspeakSpeechEngine.h"

#include "core/reading/speech/SpeechMarkup.h"
#include "core/reading/speech/SpeechWaveWriter.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SpeechStream.h"
#include "platform/espeak/EspeakSynthesizer.h"

#include <QMetaObject>

namespace vellora {

// Hands events from the audio thread to the engine's thread, and stops doing so
// once the engine is gone.
class SpeechEventGate {
public:
    explicit SpeechEventGate(EspeakSpeechEngine *engine) : m_engine(engine) {}

    void post(SpeechLabel label, int eventId, quint64 epoch)
    {
        std::lock_guard lock(m_mutex);
        if (!m_engine)
            return;
        EspeakSpeechEngine *engine = m_engine;
        QMetaObject::invokeMethod(
            engine, [engine, label, eventId, epoch] { engine->deliver(label, eventId, epoch); }, Qt::QueuedConnection);
    }

    void close()
    {
        std::lock_guard lock(m_mutex);
        m_engine = nullptr;
    }

private:
    std::mutex m_mutex;
    EspeakSpeechEngine *m_engine;
};

namespace {

// Feeds synthesized samples into one segment of an engine's stream.
class StreamSink final : public SampleSink {
public:
    StreamSink(SpeechStream &stream, quint64 segment) : m_stream(stream), m_segment(segment) {}
    bool accept(const qint16 *samples, int count) override { return m_stream.append(m_segment, samples, count); }

private:
    SpeechStream &m_stream;
    quint64 m_segment;
};

class WaveSink final : public SampleSink {
public:
    explicit WaveSink(SpeechWaveWriter &writer) : m_writer(writer) {}
    bool accept(const qint16 *samples, int count) override { return m_writer.write(samples, count); }

private:
    SpeechWaveWriter &m_writer;
};

} // namespace

EspeakSpeechEngine::EspeakSpeechEngine(EspeakSynthesizer &synthesizer, AudioMixer &mixer, QObject *parent)
    : SpeechEngine(parent), m_synthesizer(synthesizer), m_mixer(mixer), m_stream(std::make_shared<SpeechStream>()),
      m_gate(std::make_shared<SpeechEventGate>(this))
{
    m_mixer.addSource(m_stream);
}

EspeakSpeechEngine::~EspeakSpeechEngine()
{
    m_gate->close();
    m_stream->flush();
    m_mixer.removeSource(m_stream.get());
}

bool EspeakSpeechEngine::create()
{
    std::lock_guard lock(m_settingsMutex);
    m_ready = false;
    if (!m_synthesizer.isReady())
        return false;
    const EspeakVoiceCatalog &catalog = m_synthesizer.catalog();
    const EspeakVoice *voice = catalog.firstChinese();
    if (!voice)
        voice = &catalog.voices().first();
    m_settings = SpeechSettings{*voice, 0, 100};
    m_ready = true;
    return true;
}

void EspeakSpeechEngine::destroy()
{
    if (isReady())
        stop();
    m_stream->setPaused(false);
    m_paused = false;
    std::lock_guard lock(m_settingsMutex);
    m_ready = false;
}

bool EspeakSpeechEngine::isReady() const
{
    std::lock_guard lock(m_settingsMutex);
    return m_ready;
}

QStringList EspeakSpeechEngine::listVoices() const
{
    if (!isReady())
        return {};
    return m_synthesizer.catalog().descriptions();
}

bool EspeakSpeechEngine::selectVoice(const QString &name)
{
    std::lock_guard lock(m_settingsMutex);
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
    std::lock_guard lock(m_settingsMutex);
    return m_ready ? m_settings.voice.description : QString();
}

SpeechSettings EspeakSpeechEngine::settings() const
{
    std::lock_guard lock(m_settingsMutex);
    return m_settings;
}

bool EspeakSpeechEngine::speak(const QString &text, SpeechLabel label)
{
    if (!isReady())
        return false;
    if (label != SpeechLabel::Keep)
        m_label = label;
    const SpeechLabel bound = m_label;
    const quint64 epoch = m_epoch;
    const std::shared_ptr<SpeechEventGate> gate = m_gate;
    const quint64 segment = m_stream->openSegment([gate, bound, epoch] { gate->post(bound, SpeechStarted, epoch); },
                                                  [gate, bound, epoch] { gate->post(bound, SpeechEnded, epoch); });
    QList<SpeechPiece> pieces = buildSpeechPieces(text, looksLikeSpeechMarkup(text), settings(), m_synthesizer.catalog());
    EspeakSynthesizer *synthesizer = &m_synthesizer;
    m_synthesizer.post([synthesizer, stream = m_stream, segment, pieces = std::move(pieces)] {
        if (stream->isLive(segment)) {
            StreamSink sink(*stream, segment);
            synthesizer->render(pieces, sink);
        }
        stream->close(segment);
    });
    return true;
}

bool EspeakSpeechEngine::speakToWave(int kind, const QString &text, const QString &path)
{
    if (!isReady())
        return false;
    const QList<SpeechPiece> pieces = buildSpeechPieces(text, kind == 2, settings(), m_synthesizer.catalog());
    bool ok = false;
    m_synthesizer.call([&] {
        SpeechWaveWriter writer;
        if (!writer.open(path))
            return;
        WaveSink sink(writer);
        if (!m_synthesizer.render(pieces, sink)) {
            writer.discard();
            return;
        }
        ok = writer.finish();
    });
    return ok;
}

bool EspeakSpeechEngine::stop()
{
    if (!isReady())
        return false;
    ++m_epoch;
    m_stream->flush(); // the synthesis of flushed speech cancels itself at its next block
    return true;
}

bool EspeakSpeechEngine::pause()
{
    if (!isReady())
        return false;
    m_paused = true;
    m_stream->setPaused(true);
    return true;
}

bool EspeakSpeechEngine::resume()
{
    if (!isReady())
        return false;
    m_paused = false;
    m_stream->setPaused(false);
    return true;
}

bool EspeakSpeechEngine::setVolume(int volume)
{
    std::lock_guard lock(m_settingsMutex);
    if (!m_ready || volume < 0 || volume > 100)
        return false;
    m_settings.volume = volume;
    return true;
}

bool EspeakSpeechEngine::setRate(int rate)
{
    std::lock_guard lock(m_settingsMutex);
    if (!m_ready || rate < -10 || rate > 10)
        return false;
    m_settings.rate = rate;
    return true;
}

int EspeakSpeechEngine::volume() const
{
    std::lock_guard lock(m_settingsMutex);
    return m_settings.volume;
}

int EspeakSpeechEngine::rate() const
{
    std::lock_guard lock(m_settingsMutex);
    return m_settings.rate;
}

int EspeakSpeechEngine::pendingUtterances() const
{
    return m_stream->pendingSegments();
}

void EspeakSpeechEngine::deliver(SpeechLabel label, int eventId, quint64 epoch)
{
    if (epoch == m_epoch)
        emit notified(label, eventId);
}

} // namespace vellora
