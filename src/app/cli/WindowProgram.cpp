/*
 * Replaces the current process by a helper program in the executable's own folder, with the same
 * argument vector. Each start function returns only when execv fails, printing why and giving 127.
 */
#include "app/cli/WindowProgram.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace vellora {
namespace {

// Beside the running executable, found through /proc: argv[0] may be a bare name
// looked up in PATH, or a symbolic link.
std::string siblingProgramPath(const std::string &name)
{
    // readlink writes no terminating zero, and a result that fills the buffer may be cut short, so
    // then the bare name is used.
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || size_t(length) >= path.size())
        return name;
    path.resize(size_t(length));
    // Keeps everything up to the last slash: /usr/bin/vellora gives /usr/bin/vellora-window.
    return path.substr(0, path.rfind('/') + 1) + name;
}

} // namespace

int startWindowProgram(char *argv[])
{
    sigset_t termination;
    sigset_t previous;
    sigemptyset(&termination);
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&termination, signalNumber);
    ::sigprocmask(SIG_BLOCK, &termination, &previous);

    const std::string program = siblingProgramPath("vellora-window");
    ::execv(program.c_str(), argv);

    // errno is read before sigprocmask can change it, and the old mask is restored because this
    // process goes on to exit normally.
    const int error = errno;
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    std::fprintf(stderr, "vellora: the window program %s could not be started: %s\n", program.c_str(),
                 std::strerror(error));
    return 127;
}

int startRemoteProgram(char *argv[])
{
    const std::string program = siblingProgramPath("vellora-remote");
    ::execv(program.c_str(), argv);
    std::fprintf(stderr, "vellora: the remote-control program %s could not be started: %s\n", program.c_str(),
                 std::strerror(errno));
    return 127;
}

} // namespace vellora
