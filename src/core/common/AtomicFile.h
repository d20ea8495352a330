#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace vellora {

// The steps of a file write that a real disk can fail (a full disk, an I/O error), behind
// an interface so that tests can run out of room or fail one step. Each returns 0 or the
// errno value that says why it failed.
class DiskOperations {
public:
    virtual ~DiskOperations() = default;
    // Writes every byte at the descriptor's position; short writes are continued.
    virtual int writeAll(int fd, QByteArrayView bytes);
    // Puts what was written on the storage device.
    virtual int sync(int fd);
    // Starts putting what was written so far on the device, without waiting for it,
    // so that the sync at the end of a large file has little left to do.
    virtual void startWriteback(int fd);
    // Moves `from` over `to` in one step.
    virtual int rename(const QString &from, const QString &to);
};

// How a whole-file write ended.
struct FileWriteResult {
    bool ok = false;
    QString error; // why it failed, as the system says it; empty on success

    explicit operator bool() const { return ok; }
};

// One file replaced safely. The bytes go to a temporary file beside the target, written
// unbuffered so that every failure is seen at once; only when every byte is in it and on
// the disk does it take the target's place, by a rename. On any failure the temporary is
// removed and the target stays exactly as it was. A symbolic link is followed (the file it
// names is replaced, the link stays); anything but a regular file is never replaced.
//
// Temporaries are named ".<target name>.vellora-tmp-XXXXXX" and locked while they are
// filled, so that a start-up can tell those left by a killed program from one in use.
class AtomicFileWriter {
public:
    AtomicFileWriter();
    explicit AtomicFileWriter(DiskOperations &disk);
    // An unfinished temporary is removed.
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    // Writes `pieces` one after another as the whole new contents of `target`.
    static FileWriteResult writeFile(const QString &target, std::initializer_list<QByteArrayView> pieces);
    static FileWriteResult writeFile(const QString &target, std::initializer_list<QByteArrayView> pieces,
                                     DiskOperations &disk);

    // Creates the temporary for `target`. False, with errorString(), when `target` is not
    // a regular file or no file can be made beside it.
    bool open(const QString &target);
    // Appends bytes. A failure removes the temporary: the writer is then closed.
    bool write(QByteArrayView bytes);
    // Writes bytes at `offset` of the temporary (a header filled in at the end); write()
    // still appends at the end.
    bool writeAt(qint64 offset, QByteArrayView bytes);
    // Syncs the temporary and renames it over the target. The writer is closed afterwards.
    bool commit();
    // Removes the temporary; the target is not touched.
    void discard();

    bool isOpen() const { return m_fd >= 0; }
    // Why the last open, write or commit failed.
    const QString &errorString() const { return m_error; }
    // The file that commit() replaces: the target with symbolic links followed.
    const QString &targetPath() const { return m_target; }

    // The path with every symbolic link followed, also when the last one dangles.
    static QString resolvedTarget(const QString &path);
    // Whether fileName is the name of a temporary of a file named targetName.
    static bool isTemporaryName(const QString &fileName, const QString &targetName);
    // Removes from dir the temporaries of the files named in targetNames that no write is
    // filling now (left by a program that was killed between write and rename). Nothing
    // else is ever removed. Returns how many went.
    static int removeStaleTemporaries(const QString &dir, const QStringList &targetNames);

private:
    bool fail(int errorNumber);
    bool fail(const QString &error);
    void closeAndRemoveTemporary();

    DiskOperations m_ownDisk;
    DiskOperations &m_disk;
    QString m_target;
    QString m_temporary;
    int m_fd = -1;
    qint64 m_unsynced = 0; // bytes written since the last writeback was started
    QString m_error;
};

} // namespace vellora
