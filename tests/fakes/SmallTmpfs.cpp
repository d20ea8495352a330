#include "fakes/SmallTmpfs.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace vellora::test {

SmallTmpfs::SmallTmpfs()
{
    if (::geteuid() != 0) {
        m_whyNot = QStringLiteral("mounting a tmpfs needs root");
        return;
    }
    if (!m_dir.isValid()) {
        m_whyNot = QStringLiteral("no temporary folder");
        return;
    }
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, "size=64k") != 0) {
        m_whyNot = QStringLiteral("mount failed: ") + qt_error_string(errno);
        return;
    }
    m_mounted = true;
}

SmallTmpfs::~SmallTmpfs()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

bool SmallTmpfs::fill()
{
    const int fd = ::open(QFile::encodeName(filePath(QStringLiteral("filler"))).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // Whole pages fill exactly: once one block fails, no byte fits anywhere.
    const QByteArray block(512, 'f');
    bool full = false;
    // A 64 KiB file system fills within 128 blocks; the limit keeps a larger one from
    // filling the machine.
    for (int i = 0; i < 4096 && !full; ++i) {
        if (::write(fd, block.constData(), size_t(block.size())) < 0)
            full = errno == ENOSPC;
    }
    ::close(fd);
    return full;
}

} // namespace vellora::test
