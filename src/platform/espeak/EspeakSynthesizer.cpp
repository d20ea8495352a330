#include "platform/espeak/EspeakSynthesizer.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <memory>
#include <vector>

namespace vellora {

namespace {

std::atomic<bool> libraryTaken{false};

constexpr int SilenceBlock = 1024;

// Turns espeak's character positions (code points, from 1) into QString positions.
class CodePointMap {
public:
    explicit CodePointMap(const QString &text) : m_text(text) {}

    // The QString position of code point index (from 0); words come in order, so
    // the walk goes on from the last word.
    qsizetype positionOf(int index)
    {
        if (index < m_index) {
            m_index = 0;
            m_position = 0;
        }
        while (m_index < index && m_position < m_text.size()) {
            m_position = next(m_position);
            ++m_index;
        }
        return m_position;
    }
    // The QString length of count code points from position.
    qsizetype lengthFrom(qsizetype position, int count) const
    {
        qsizetype end = position;
        for (int i = 0; i < count && end < m_text.size(); ++i)
            end = next(end);
        return end - position;
    }

private:
    qsizetype next(qsizetype position) const
    {
        const bool pair = m_text[position].isHighSurrogate() && position + 1 < m_text.size()
                          && m_text[position + 1].isLowSurrogate();
        return position + (pair ? 2 : 1);
    }

    const QString &m_text;
    int m_index = 0;
    qsizetype m_position = 0;
};

// Carried through espeak's user_data to the callback.
struct RenderContext {
    SampleSink *sink;
    const SpeechPiece *piece;
    qint64 firstSample;
    int volume;
    CodePointMap words;
    bool cancelled = false;
    std::vector<qint16> scaled;
};

void reportWords(RenderContext &context, const espeak_EVENT *events)
{
    if (context.piece->textOffset < 0)
        return;
    for (const espeak_EVENT *event = events; event->type != espeakEVENT_LIST_TERMINATED; ++event) {
        // Now and then espeak-ng adds a word of no length at a clause's end: no word.
        if (event->type != espeakEVENT_WORD || event->text_position < 1 || event->length < 1)
            continue;
        qsizetype position = context.words.positionOf(event->text_position - 1);
        qsizetype length = context.words.lengthFrom(position, event->length);
        if (const QList<int> &sourceOf = context.piece->sourceOf; !sourceOf.isEmpty()) {
            // The words were rewritten for the voice: report the written words they came from.
            const qsizetype last = sourceOf.size() - 1;
            const int start = sourceOf[std::clamp<qsizetype>(position, 0, last)];
            // A word inside a rewritten number ("五" of 五十 for "50") stands for all of it.
            qsizetype after = std::clamp<qsizetype>(position + length, 0, last);
            while (after < last && sourceOf[after] <= start)
                ++after;
            const int end = sourceOf[after];
            position = start;
            length = std::max(1, end - start);
        }
        context.sink->word(context.piece->textOffset + int(position), int(length), context.firstSample + event->sample);
    }
}

int synthCallback(short *wave, int count, espeak_EVENT *events)
{
    auto *context = events ? static_cast<RenderContext *>(events->user_data) : nullptr;
    if (!context)
        return 0;
    if (context->cancelled)
        return 1;
    reportWords(*context, events);
    if (!wave || count <= 0)
        return 0;
    const qint16 *samples = wave;
    if (context->volume != 100) {
        context->scaled.assign(wave, wave + count);
        for (qint16 &sample : context->scaled)
            sample = qint16(int(sample) * context->volume / 100);
        samples = context->scaled.data();
    }
    if (!context->sink->accept(samples, count)) {
        context->cancelled = true;
        return 1; // stops this synthesis at once; espeak_Cancel would not
    }
    return 0;
}

// Counts what passes, so that each piece's words are placed after the pieces before.
class CountingSink final : public SampleSink {
public:
    explicit CountingSink(SampleSink &sink) : m_sink(sink) {}
    bool accept(const qint16 *samples, int count) override
    {
        m_count += count;
        return m_sink.accept(samples, count);
    }
    bool silence(qint64 count) override
    {
        m_count += count;
        return m_sink.silence(count);
    }
    void word(int textPosition, int length, qint64 sample) override { m_sink.word(textPosition, length, sample); }
    qint64 count() const { return m_count; }

private:
    SampleSink &m_sink;
    qint64 m_count = 0;
};

} // namespace

bool SampleSink::silence(qint64 count)
{
    static const std::vector<qint16> zeros(SilenceBlock, 0);
    for (qint64 remaining = count; remaining > 0;) {
        const int block = int(std::min<qint64>(remaining, SilenceBlock));
        if (!accept(zeros.data(), block))
            return false;
        remaining -= block;
    }
    return true;
}

EspeakSynthesizer::EspeakSynthesizer()
{
    if (libraryTaken.exchange(true))
        return;
    m_owner = true;
    auto initialised = std::make_shared<std::promise<void>>();
    auto ready = initialised->get_future();
    m_thread = std::thread([this, initialised] {
        // Initialised once per process and never terminated: espeak_Terminate
        // hangs in this library version, and the next synthesizer reuses it.
        static const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 100, nullptr, 0);
        if (rate == SpeechSampleRate) {
            espeak_SetSynthCallback(synthCallback);
            QList<EspeakVoiceInfo> installed;
            for (const espeak_VOICE **voice = espeak_ListVoices(nullptr); voice && *voice; ++voice)
                installed.append({QString::fromUtf8((*voice)->name), QByteArray((*voice)->identifier)});
            m_catalog = EspeakVoiceCatalog(installed);
            m_ready = !m_catalog.voices().isEmpty();
        }
        initialised->set_value();
        run();
    });
    ready.wait();
}

EspeakSynthesizer::~EspeakSynthesizer()
{
    if (!m_owner)
        return;
    m_quitting = true;
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    m_thread.join();
    libraryTaken = false;
}

void EspeakSynthesizer::post(std::function<void()> job, Priority priority)
{
    if (!m_owner)
        return;
    {
        std::lock_guard lock(m_mutex);
        (priority == Priority::Live ? m_live : m_background).push_back(std::move(job));
    }
    m_wake.notify_one();
}

void EspeakSynthesizer::run()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || !m_live.empty() || !m_background.empty(); });
            std::deque<std::function<void()>> &queue = m_live.empty() ? m_background : m_live;
            if (queue.empty())
                return; // quitting with nothing left
            job = std::move(queue.front());
            queue.pop_front();
        }
        job();
    }
}

bool EspeakSynthesizer::render(const QList<SpeechPiece> &pieces, SampleSink &sink)
{
    if (!m_ready)
        return false;
    CountingSink counted(sink);
    for (const SpeechPiece &piece : pieces)
        if (!renderPiece(piece, counted, counted.count()))
            return false;
    return true;
}

bool EspeakSynthesizer::renderPiece(const SpeechPiece &piece, SampleSink &sink, qint64 firstSample)
{
    if (!m_ready)
        return false;
    if (piece.text.isEmpty()) {
        // 22.05 samples per millisecond, exactly
        const qint64 count = qint64(piece.silenceMs) * SpeechSampleRate / 1000;
        return count <= 0 || sink.silence(count);
    }
    if (espeak_SetVoiceByName(piece.voice.constData()) != EE_OK)
        return true;
    const EspeakSpeed speed = espeakSpeedFor(piece.rate);
    espeak_SetParameter(espeakRATE, speed.wordsPerMinute, 0);
    espeak_SetParameter(espeakWORDGAP, speed.wordGap, 0);
    RenderContext context{&sink, &piece, firstSample, std::clamp(piece.volume, 0, 100), CodePointMap(piece.text), false, {}};
    const QByteArray utf8 = piece.text.toUtf8();
    // Without espeakENDPAUSE the voice drops the pause that closes its sentence,
    // and sentences run together.
    const unsigned flags = espeakCHARS_UTF8 | (piece.endPause ? espeakENDPAUSE : 0);
    const espeak_ERROR error = espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0, flags,
                                            nullptr, &context);
    return !context.cancelled && error == EE_OK;
}

} // namespace vellora
