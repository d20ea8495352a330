#include "core/documents/DocumentFile.h"

#include "core/common/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vellora {

namespace {

using ReadFailure = DocumentFile::ReadFailure;

ReadFailure failureForType(mode_t mode)
{
    return S_ISDIR(mode) ? ReadFailure::Folder : ReadFailure::NotRegularFile;
}

// Everything up to the end of an open regular file.
std::optional<QByteArray> readToEnd(int fd, qsizetype sizeHint)
{
    QByteArray bytes;
    // One byte more than expected, so that the end shows without growing the buffer.
    bytes.resize(sizeHint + 1);
    qsizetype used = 0;
    while (true) {
        if (used == bytes.size())
            bytes.resize(bytes.size() * 2 + 4096);
        const ssize_t n = ::read(fd, bytes.data() + used, size_t(bytes.size() - used));
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        used += n;
    }
    bytes.resize(used);
    return bytes;
}

} // namespace

DocumentFile::ReadResult DocumentFile::readDocument(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    if (info.isDir())
        return {{}, ReadFailure::Folder};
    if (!info.isFile())
        return {{}, ReadFailure::NotRegularFile};
    // Something else may take the file's place after the check: O_NONBLOCK keeps a FIFO
    // from blocking open() until a writer comes, and the type is checked again on what
    // was opened.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {{}, ReadFailure::Unreadable};
    struct stat status {};
    std::optional<QByteArray> bytes;
    ReadFailure failure = ReadFailure::Unreadable;
    if (::fstat(fd, &status) != 0)
        failure = ReadFailure::Unreadable;
    else if (!S_ISREG(status.st_mode))
        failure = failureForType(status.st_mode);
    else
        bytes = readToEnd(fd, qsizetype(status.st_size));
    ::close(fd);
    if (!bytes)
        return {{}, failure};
    return {std::move(*bytes), std::nullopt};
}

QByteArray DocumentFile::read(const QString &path)
{
    return tryRead(path).value_or(QByteArray());
}

std::optional<QByteArray> DocumentFile::tryRead(const QString &path)
{
    ReadResult result = readDocument(path);
    if (result.failure)
        return std::nullopt;
    return std::move(result.bytes);
}

bool DocumentFile::writeAtomically(const QString &path, std::initializer_list<QByteArrayView> pieces)
{
    return AtomicFileWriter::writeFile(path, pieces).ok;
}

} // namespace vellora
