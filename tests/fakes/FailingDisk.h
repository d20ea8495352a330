#pragma once

#include "core/common/AtomicFile.h"

#include <QtGlobal>
#include <cerrno>

namespace vellora::test {

// A disk where one step of a write fails. A failing write behaves like a disk that fills
// up: the bytes that still fit are written, then the write fails with `error`.
class FailingDisk final : public DiskOperations {
public:
    enum Step { Nothing, Write, Sync, Rename };

    FailingDisk(Step failing = Nothing, int error = ENOSPC, qint64 room = 0)
        : m_failing(failing), m_error(error), m_room(room)
    {
    }

    // From now on `failing` fails with `error`, after `room` more bytes for a write.
    void setFailing(Step failing, int error = ENOSPC, qint64 room = 0)
    {
        m_failing = failing;
        m_error = error;
        m_room = room;
    }

    int writeAll(int fd, QByteArrayView bytes) override
    {
        if (m_failing != Write)
            return DiskOperations::writeAll(fd, bytes);
        const qsizetype fits = qsizetype(qMin<qint64>(m_room, bytes.size()));
        m_room -= fits;
        if (const int error = DiskOperations::writeAll(fd, bytes.first(fits)))
            return error;
        return fits < bytes.size() ? m_error : 0;
    }
    int sync(int fd) override { return m_failing == Sync ? m_error : DiskOperations::sync(fd); }
    int rename(const QString &from, const QString &to) override
    {
        return m_failing == Rename ? m_error : DiskOperations::rename(from, to);
    }

private:
    Step m_failing;
    int m_error;
    qint64 m_room;
};

} // namespace vellora::test
