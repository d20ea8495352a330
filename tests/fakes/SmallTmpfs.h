#pragma once

#include <QString>
#include <QTemporaryDir>

namespace vellora::test {

// A real 64 KiB tmpfs mounted on a temporary folder, for tests of a disk that is full.
// Only root can mount it; elsewhere isMounted() is false and whyNot() says why.
class SmallTmpfs {
public:
    SmallTmpfs();
    ~SmallTmpfs();
    SmallTmpfs(const SmallTmpfs &) = delete;
    SmallTmpfs &operator=(const SmallTmpfs &) = delete;

    bool isMounted() const { return m_mounted; }
    const QString &whyNot() const { return m_whyNot; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Fills what is left with a file of its own, so that the next byte written anywhere
    // on it fails with ENOSPC. False when it does not fill up.
    bool fill();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_whyNot;
};

} // namespace vellora::test
