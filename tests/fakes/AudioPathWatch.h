#pragma once

// Counts every heap call and mutex lock made while a thread says it is on the audio
// path, so a test can tell whether the audio callback could allocate or wait for
// another thread. It replaces the program's operator new and delete and wraps
// pthread_mutex_lock (std::mutex locks through it).
//
// Include it in exactly one source file of a test program: it defines those functions.

#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <new>
#include <pthread.h>

namespace {
thread_local bool onAudioPath = false;
std::atomic<int> heapCallsOnAudioPath{0};
std::atomic<int> locksOnAudioPath{0};
// What this thread allocated, on the audio path or not.
thread_local std::size_t bytesAllocated = 0;

void *allocate(std::size_t size)
{
    if (onAudioPath)
        ++heapCallsOnAudioPath;
    bytesAllocated += size;
    if (void *memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void release(void *memory) noexcept
{
    if (memory && onAudioPath)
        ++heapCallsOnAudioPath;
    std::free(memory);
}
} // namespace

extern "C" int pthread_mutex_lock(pthread_mutex_t *mutex)
{
    using Lock = int (*)(pthread_mutex_t *);
    // Looked up at the first lock, which may come before this file's static data is
    // set up; every thread finds the same function.
    static std::atomic<Lock> real{nullptr};
    Lock lock = real.load(std::memory_order_relaxed);
    if (!lock) {
        lock = reinterpret_cast<Lock>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
        real.store(lock, std::memory_order_relaxed);
    }
    if (onAudioPath)
        ++locksOnAudioPath;
    return lock(mutex);
}

void *operator new(std::size_t size) { return allocate(size); }
void *operator new[](std::size_t size) { return allocate(size); }
void operator delete(void *memory) noexcept { release(memory); }
void operator delete[](void *memory) noexcept { release(memory); }
void operator delete(void *memory, std::size_t) noexcept { release(memory); }
void operator delete[](void *memory, std::size_t) noexcept { release(memory); }
