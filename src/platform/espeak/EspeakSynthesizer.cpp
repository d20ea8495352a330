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

// Carried through espeak's user_data to the callback.
struct RenderContext {
    SampleSink *sink;
    int volume;
    bool cancelled = false;
    std::vector<qint16> scaled;
};

int synthCallback(short *wave, int count, espeak_EVENT *events)
{
    auto *context = events ? static_cast<RenderContext *>(events->user_data) : nullptr;
    if (!context)
        return 0;
    if (context->cancelled)
        return 1;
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

} // namespace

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
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    m_thread.join();
    libraryTaken = false;
}

void EspeakSynthesizer::post(std::function<void()> job)
{
    if (!m_owner)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void EspeakSynthesizer::call(const std::function<void()> &job)
{
    if (!m_owner)
        return;
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    post([&job, done] {
        job();
        done->set_value();
    });
    finished.wait();
}

void EspeakSynthesizer::run()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
            if (m_jobs.empty())
                return; // quitting with nothing left
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job();
    }
}

bool EspeakSynthesizer::render(const QList<SpeechPiece> &pieces, SampleSink &sink)
{
    if (!m_ready)
        return false;
    for (const SpeechPiece &piece : pieces) {
        if (piece.text.isEmpty()) {
            // 22.05 samples per millisecond, exactly
            qint64 remaining = qint64(piece.silenceMs) * SpeechSampleRate / 1000;
            const std::vector<qint16> zeros(SilenceBlock, 0);
            while (remaining > 0) {
                const int count = int(std::min<qint64>(remaining, SilenceBlock));
                if (!sink.accept(zeros.data(), count))
                    return false;
                remaining -= count;
            }
            continue;
        }
        if (espeak_SetVoiceByName(piece.voice.constData()) != EE_OK)
            continue;
        const EspeakSpeed speed = espeakSpeedFor(piece.rate);
        espeak_SetParameter(espeakRATE, speed.wordsPerMinute, 0);
        espeak_SetParameter(espeakWORDGAP, speed.wordGap, 0);
        RenderContext context{&sink, std::clamp(piece.volume, 0, 100), false, {}};
        const QByteArray utf8 = piece.text.toUtf8();
        const espeak_ERROR error = espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                                                espeakCHARS_UTF8, nullptr, &context);
        if (context.cancelled)
            return false;
        if (error != EE_OK)
            return false;
    }
    return true;
}

} // namespace vellora
