#include "core/common/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vellora {

namespace {

const QString TemporaryMark = QStringLiteral(".vellora-tmp-");
constexpr int RandomLength = 6;
// Enough for any real directory; a run of collisions means something else is wrong.
constexpr int CreateAttempts = 100;
// The kernel's own limit for a chain of links.
constexpr int MaxLinkHops = 40;
// A large file (a sound file) goes to the disk while it is written, a piece at a time.
constexpr qint64 WritebackBytes = 1 << 20;

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

QString randomSuffix()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < RandomLength; ++i)
        suffix += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet) - 1)]);
    return suffix;
}

// Whether fd is still the file at path: a start-up clean-up may have removed the name
// between its creation and our lock.
bool sameFile(int fd, const QString &path)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(nativePath(path).constData(), &named) == 0
           && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Makes the rename itself durable; a file system that cannot sync a folder loses nothing
// we could have kept, so failures are not reported.
void syncFolder(const QString &folder)
{
    const int fd = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

int DiskOperations::writeAll(int fd, QByteArrayView bytes)
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return EIO;
        data += written;
        left -= written;
    }
    return 0;
}

int DiskOperations::sync(int fd)
{
    return ::fsync(fd) == 0 ? 0 : errno;
}

void DiskOperations::startWriteback(int fd)
{
    // Errors show at the sync that follows.
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

int DiskOperations::rename(const QString &from, const QString &to)
{
    return ::rename(nativePath(from).constData(), nativePath(to).constData()) == 0 ? 0 : errno;
}

AtomicFileWriter::AtomicFileWriter() : m_disk(m_ownDisk) {}

AtomicFileWriter::AtomicFileWriter(DiskOperations &disk) : m_disk(disk) {}

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

FileWriteResult AtomicFileWriter::writeFile(const QString &target, std::initializer_list<QByteArrayView> pieces)
{
    DiskOperations disk;
    return writeFile(target, pieces, disk);
}

FileWriteResult AtomicFileWriter::writeFile(const QString &target, std::initializer_list<QByteArrayView> pieces,
                                            DiskOperations &disk)
{
    AtomicFileWriter writer(disk);
    bool ok = writer.open(target);
    for (const QByteArrayView piece : pieces) {
        if (ok && !piece.isEmpty())
            ok = writer.write(piece);
    }
    ok = ok && writer.commit();
    return {ok, ok ? QString() : writer.errorString()};
}

QString AtomicFileWriter::resolvedTarget(const QString &path)
{
    QString resolved = QFileInfo(path).absoluteFilePath();
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        const QFileInfo info(resolved);
        if (!info.isSymLink())
            break;
        resolved = info.symLinkTarget();
    }
    return resolved;
}

bool AtomicFileWriter::isTemporaryName(const QString &fileName, const QString &targetName)
{
    static const QRegularExpression suffix(QStringLiteral("^[A-Za-z0-9]{%1}$").arg(RandomLength));
    const QString prefix = u'.' + targetName + TemporaryMark;
    return !targetName.isEmpty() && fileName.startsWith(prefix)
           && suffix.match(QStringView(fileName).mid(prefix.size())).hasMatch();
}

bool AtomicFileWriter::open(const QString &target)
{
    discard();
    m_error.clear();
    m_target = resolvedTarget(target);

    struct stat existing {};
    const bool exists = ::lstat(nativePath(m_target).constData(), &existing) == 0;
    if (exists && S_ISLNK(existing.st_mode))
        return fail(ELOOP);
    // Renaming over a device, a pipe or a folder would put a plain file in its place.
    if (exists && !S_ISREG(existing.st_mode))
        return fail(QStringLiteral("\"%1\" is not a regular file").arg(m_target));

    const QFileInfo info(m_target);
    const QString prefix = info.absolutePath() + QStringLiteral("/.") + info.fileName() + TemporaryMark;
    for (int attempt = 0; attempt < CreateAttempts; ++attempt) {
        const QString candidate = prefix + randomSuffix();
        const int fd = ::open(nativePath(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return fail(errno);
        }
        // Locked while it is filled: a clean-up at start-up leaves it alone. A clean-up that
        // took the name first removes it, and another name is tried.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !sameFile(fd, candidate)) {
            ::close(fd);
            continue;
        }
        // The new file keeps the old one's permissions.
        if (exists)
            ::fchmod(fd, existing.st_mode & 07777);
        m_fd = fd;
        m_temporary = candidate;
        return true;
    }
    return fail(EEXIST);
}

bool AtomicFileWriter::write(QByteArrayView bytes)
{
    if (!isOpen())
        return false;
    if (const int error = m_disk.writeAll(m_fd, bytes))
        return fail(error);
    m_unsynced += bytes.size();
    if (m_unsynced >= WritebackBytes) {
        m_disk.startWriteback(m_fd);
        m_unsynced = 0;
    }
    return true;
}

bool AtomicFileWriter::writeAt(qint64 offset, QByteArrayView bytes)
{
    if (!isOpen())
        return false;
    if (::lseek(m_fd, off_t(offset), SEEK_SET) < 0)
        return fail(errno);
    if (!write(bytes))
        return false;
    if (::lseek(m_fd, 0, SEEK_END) < 0)
        return fail(errno);
    return true;
}

bool AtomicFileWriter::commit()
{
    if (!isOpen())
        return false;
    if (const int error = m_disk.sync(m_fd))
        return fail(error);
    // Renamed while still open and locked, so no clean-up can take it in between.
    if (const int error = m_disk.rename(m_temporary, m_target))
        return fail(error);
    ::close(m_fd);
    m_fd = -1;
    m_temporary.clear();
    syncFolder(QFileInfo(m_target).absolutePath());
    return true;
}

void AtomicFileWriter::discard()
{
    closeAndRemoveTemporary();
}

bool AtomicFileWriter::fail(int errorNumber)
{
    return fail(qt_error_string(errorNumber));
}

bool AtomicFileWriter::fail(const QString &error)
{
    m_error = error;
    closeAndRemoveTemporary();
    return false;
}

void AtomicFileWriter::closeAndRemoveTemporary()
{
    if (m_fd < 0)
        return;
    // Removed while still locked, so a clean-up never sees it half gone.
    ::unlink(nativePath(m_temporary).constData());
    ::close(m_fd);
    m_fd = -1;
    m_temporary.clear();
}

int AtomicFileWriter::removeStaleTemporaries(const QString &dir, const QStringList &targetNames)
{
    int removed = 0;
    const QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names) {
        const bool ours = std::any_of(targetNames.begin(), targetNames.end(),
                                      [&](const QString &target) { return isTemporaryName(name, target); });
        if (!ours)
            continue;
        const QString path = QDir(dir).filePath(name);
        const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat status {};
        // A write in progress holds the lock; one that was killed holds nothing.
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && sameFile(fd, path) && ::unlink(nativePath(path).constData()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

} // namespace vellora
