#include "platform/audio/WakeupFd.h"

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace vellora {

WakeupFd::WakeupFd() : m_fd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

WakeupFd::~WakeupFd()
{
    if (m_fd >= 0)
        close(m_fd);
}

void WakeupFd::signal() noexcept
{
    const std::uint64_t one = 1;
    // Fails only when the counter is full, and then the fd is readable anyway.
    if (write(m_fd, &one, sizeof one) < 0)
        return;
}

void WakeupFd::clear() noexcept
{
    std::uint64_t count = 0;
    if (read(m_fd, &count, sizeof count) < 0)
        return; // nothing was signalled
}

} // namespace vellora
