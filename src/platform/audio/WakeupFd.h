#pragma once

namespace vellora {

// An eventfd that one thread makes readable to wake another: signal() is a single
// write(2), safe on the audio thread (no lock, no allocation); the woken thread
// watches fd() (a QSocketNotifier) and calls clear() before looking for work.
class WakeupFd {
public:
    WakeupFd();
    ~WakeupFd();
    WakeupFd(const WakeupFd &) = delete;
    WakeupFd &operator=(const WakeupFd &) = delete;

    int fd() const { return m_fd; }
    void signal() noexcept;
    void clear() noexcept;

private:
    int m_fd;
};

} // namespace vellora
