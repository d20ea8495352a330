#pragma once

#include "core/reading/mandarin/MandarinFrontEnd.h"
#include "platform/espeak/EspeakUtterance.h"
#include "platform/espeak/EspeakVoiceCatalog.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace vellora {

// Receives synthesized 22,050 Hz mono samples; returning false cancels the rest.
class SampleSink {
public:
    virtual ~SampleSink() = default;
    virtual bool accept(const qint16 *samples, int count) = 0;
    // count samples of silence; by default written out as zeros.
    virtual bool silence(qint64 count);
    // A word of the spoken text (QString positions) whose sound starts at sample,
    // counted from the first sample of the render. Told before its samples.
    virtual void word(int /*textPosition*/, int /*length*/, qint64 /*sample*/) {}
};

// The one thread that owns libespeak-ng. The library is a single process-wide
// instance that crashes when two threads call it, so every engine hands its work
// to this thread; only one synthesizer can be alive at a time (a second one is
// never ready). Synthesis is far faster than real time, so jobs are short.
//
// Live speech comes first: background work (files) waits while any live job is
// queued, and is posted in small steps so that a long file never holds up speech
// for more than one step.
class EspeakSynthesizer {
public:
    enum class Priority { Live, Background };

    EspeakSynthesizer();
    ~EspeakSynthesizer();
    EspeakSynthesizer(const EspeakSynthesizer &) = delete;
    EspeakSynthesizer &operator=(const EspeakSynthesizer &) = delete;

    bool isReady() const { return m_ready; }
    const EspeakVoiceCatalog &catalog() const { return m_catalog; }
    // Prepares what Mandarin voices speak; its tables are loaded once for every engine.
    const MandarinFrontEnd &mandarinFrontEnd() const { return m_mandarin; }

    // Runs job on the synthesis thread, later.
    void post(std::function<void()> job, Priority priority = Priority::Live);
    // The synthesizer is going away: background work should give up.
    bool isQuitting() const { return m_quitting; }

    // On the synthesis thread only: speaks the pieces into sink, one after another;
    // false when cancelled by the sink or when the library failed.
    bool render(const QList<SpeechPiece> &pieces, SampleSink &sink);
    // One piece; its words' samples are counted from firstSample. A piece whose
    // voice cannot be set is skipped (true, nothing rendered).
    bool renderPiece(const SpeechPiece &piece, SampleSink &sink, qint64 firstSample = 0);

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_live;
    std::deque<std::function<void()>> m_background;
    bool m_quit = false;
    std::atomic<bool> m_quitting{false};
    bool m_ready = false;
    bool m_owner = false;
    EspeakVoiceCatalog m_catalog;
    MandarinFrontEnd m_mandarin{PinyinTable::builtIn()};
    std::thread m_thread;
};

} // namespace vellora
