#pragma once

#include "platform/espeak/EspeakUtterance.h"
#include "platform/espeak/EspeakVoiceCatalog.h"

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
};

// The one thread that owns libespeak-ng. The library is a single process-wide
// instance that crashes when two threads call it, so every engine hands its work
// to this thread; only one synthesizer can be alive at a time (a second one is
// never ready). Synthesis is far faster than real time, so jobs are short.
class EspeakSynthesizer {
public:
    EspeakSynthesizer();
    ~EspeakSynthesizer();
    EspeakSynthesizer(const EspeakSynthesizer &) = delete;
    EspeakSynthesizer &operator=(const EspeakSynthesizer &) = delete;

    bool isReady() const { return m_ready; }
    const EspeakVoiceCatalog &catalog() const { return m_catalog; }

    // Runs job on the synthesis thread, later / and waits for it.
    void post(std::function<void()> job);
    void call(const std::function<void()> &job);

    // On the synthesis thread only: speaks the pieces into sink; false when
    // cancelled by the sink or when the library failed.
    bool render(const QList<SpeechPiece> &pieces, SampleSink &sink);

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_quit = false;
    bool m_ready = false;
    bool m_owner = false;
    EspeakVoiceCatalog m_catalog;
    std::thread m_thread;
};

} // namespace vellora
