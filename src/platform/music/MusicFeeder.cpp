/*
 * Passes the controlling thread's requests to a filling side that decodes the loaded file block by
 * block into the source's ring, all under one mutex. seek() only records where to go, and the next
 * fillOne() applies it, so while filling only the filling side moves the decoder.
 */
#include "platform/music/MusicFeeder.h"

#include "platform/music/MusicSource.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>

namespace vellora {

MusicFeeder::MusicFeeder(MusicSource &source, Mode mode) : m_source(source)
{
    if (mode == Mode::OwnThread)
        m_thread = std::thread([this] { run(); });
}

MusicFeeder::~MusicFeeder()
{
    m_quit = true;
    // Makes refillFd readable, so a thread blocked in poll() wakes, sees m_quit and returns before
    // the join.
    m_source.wakeDecoder();
    if (m_thread.joinable())
        m_thread.join();
}

void MusicFeeder::load(std::unique_ptr<MusicDecoder> decoder)
{
    std::lock_guard lock(m_mutex);
    m_decoder = std::move(decoder);
    m_wanted = false;
}

void MusicFeeder::unload()
{
    // The decoder is destroyed when this goes out of scope, after the lock is released, so closing
    // the file never holds the mutex.
    std::unique_ptr<MusicDecoder> closing;
    {
        std::lock_guard lock(m_mutex);
        closing = std::move(m_decoder);
        m_wanted = false;
    }
}

void MusicFeeder::seek(quint64 generation, qint64 frame)
{
    {
        std::lock_guard lock(m_mutex);
        m_generation = generation;
        m_nextFrame = frame;
        m_seekPending = true;
        m_wanted = true;
    }
    m_source.wakeDecoder();
}

void MusicFeeder::idle()
{
    std::lock_guard lock(m_mutex);
    m_wanted = false;
}

qint64 MusicFeeder::fileFramesDecoded() const
{
    std::lock_guard lock(m_mutex);
    return m_decoder ? m_decoder->fileFramesDecoded() : 0;
}

void MusicFeeder::fillAhead()
{
    while (!m_quit.load(std::memory_order_relaxed) && fillOne()) {
    }
}

bool MusicFeeder::fillOne()
{
    // Block by block, so a seek from the controlling thread waits for one block at most.
    std::lock_guard lock(m_mutex);
    if (!m_decoder || !m_wanted)
        return false;
    MusicSource::Ring &ring = m_source.ring();
    if (m_seekPending) {
        m_seekPending = false;
        // Blocks already pushed belong to older generations, and counting from here keeps them out
        // of the lead. Example: with 50 pushed and 40 popped, a seek leaves queued at 0, and after
        // 5 more pushes it is 55 - max(40, 50) = 5.
        m_generationStart = ring.pushed();
        m_decoder->seek(m_nextFrame); // a failed seek reads nothing: the end follows
    }
    const std::size_t queued = ring.pushed() - std::max(ring.popped(), m_generationStart);
    if (queued >= MusicSource::LeadBlocks)
        return false;
    MusicBlock *block = ring.back();
    if (!block)
        return false; // full of blocks before a seek, which the audio thread drops
    const int frames = m_decoder->read(block->samples, MusicBlock::Frames);
    block->generation = m_generation;
    block->firstFrame = m_nextFrame;
    block->frames = frames;
    block->last = frames < MusicBlock::Frames;
    ring.push();
    m_nextFrame += frames;
    if (block->last)
        m_wanted = false;
    return true;
}

void MusicFeeder::run()
{
    pollfd wake{m_source.refillFd(), POLLIN, 0};
    while (!m_quit.load()) {
        if (poll(&wake, 1, -1) < 0 && errno != EINTR)
            break;
        // Cleared before filling, so a signal sent during fillAhead() leaves the descriptor
        // readable for the next poll.
        m_source.clearRefillWakeup();
        fillAhead();
    }
}

} // namespace vellora
