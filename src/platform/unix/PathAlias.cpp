/*
 * Gives Qt a path that reaches the same bytes as a command-line argument. An argument that is
 * valid UTF-8 is returned as it is. Any other argument is turned back into its bytes and opened
 * with O_PATH, and the result names that handle under /proc/self/fd, so Qt never has to encode the
 * bytes that are not UTF-8.
 */
#include "platform/unix/PathAlias.h"

#include "platform/unix/ArgumentBytes.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vellora {
namespace {

// mkdir -p on the bytes as given.
void makeFolders(const QByteArray &path)
{
    // The search starts at index 1 so that a leading slash never asks for mkdir(""). For example,
    // "/a/b" makes "/a" and then "/a/b". Errors such as an existing folder are ignored; a real
    // failure shows up when open fails.
    for (qsizetype slash = path.indexOf('/', 1); slash > 0; slash = path.indexOf('/', slash + 1))
        ::mkdir(path.left(slash).constData(), 0777);
    ::mkdir(path.constData(), 0777);
}

// The handle is never closed: the alias names it for as long as the process lives.
std::optional<QString> aliasOf(const QByteArray &path, int flags, const QString &tail, QString *error,
                               const QString &argument)
{
    const int handle = ::open(path.constData(), O_PATH | O_CLOEXEC | flags);
    if (handle < 0) {
        if (error)
            *error = QStringLiteral("\"%1\": %2").arg(argument_bytes::readable(argument), QString::fromLocal8Bit(std::strerror(errno)));
        return std::nullopt;
    }
    return QStringLiteral("/proc/self/fd/%1").arg(handle) + tail;
}

} // namespace

std::optional<QString> PathAlias::forArgument(const QString &argument, Kind kind, QString *error)
{
    if (!argument_bytes::hasUndecodableBytes(argument))
        return argument;
    QByteArray path = argument_bytes::encode(argument);
    // Trailing slashes are dropped so that lastIndexOf finds the name. The check on size keeps "/"
    // as it is.
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    if (kind == Kind::Folder) {
        makeFolders(path);
        return aliasOf(path, O_DIRECTORY, QString(), error, argument);
    }
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray name = path.mid(slash + 1);
    const QString decodedName = argument_bytes::decode(name);
    if (argument_bytes::hasUndecodableBytes(decodedName))
        return aliasOf(path, 0, QString(), error, argument);
    // For example, "x.wav" gives ".", "/x.wav" gives "/" and "a/b" gives "a".
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    // Only the folder is opened, so a file that is still to be written need not exist yet.
    return aliasOf(folder, O_DIRECTORY, u'/' + decodedName, error, argument);
}

} // namespace vellora
