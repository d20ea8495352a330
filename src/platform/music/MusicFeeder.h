#pragma once

#include "platform/music/MusicDecoder.h"

#include <QtGlobal>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace vellora {

class MusicSource;

// Keeps a MusicSource's ring filled with the open file, ahead of what is heard: on a
// thread of its own, woken by the source when the ring runs low, or only when
// fillAhead() is called (ByHand: tests and benchmarks pull the mixer themselves).
// Everything but fillAhead() is called on the controlling thread.
class MusicFeeder {
public:
    enum class Mode { OwnThread, ByHand };

    MusicFeeder(MusicSource &source, Mode mode);
    ~MusicFeeder();
    MusicFeeder(const MusicFeeder &) = delete;
    MusicFeeder &operator=(const MusicFeeder &) = delete;

    // The file to decode from now on; nothing is decoded before seek().
    void load(std::unique_ptr<MusicDecoder> decoder);
    void unload();
    // Decoding goes on from frame, in blocks of generation.
    void seek(quint64 generation, qint64 frame);
    // Nothing more is wanted until the next seek().
    void idle();
    // Decodes until the generation's lead is queued, the ring is full or the file ends.
    void fillAhead();
    // Frames of the file decoded since load().
    qint64 fileFramesDecoded() const;

private:
    void run();
    // One block; false when nothing more is wanted for now.
    bool fillOne();

    MusicSource &m_source;
    mutable std::mutex m_mutex; // never taken by the audio thread
    std::unique_ptr<MusicDecoder> m_decoder;
    quint64 m_generation = 0;
    qint64 m_nextFrame = 0;
    bool m_wanted = false;
    bool m_seekPending = false;
    std::size_t m_generationStart = 0; // blocks pushed before the generation's first
    std::atomic<bool> m_quit{false};
    std::thread m_thread;
};

} // namespace vellora
