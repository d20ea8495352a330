/*
 * Caches the file's last known parse together with a stamp, and keeps a list of pending key
 * writes. write records a key and starts a zero-delay single-shot timer whose callback is flush.
 * flush reads the file again only when its stamp moved, applies the pending keys to a copy,
 * replaces the file atomically, and on success caches the copy and clears the pending list. Reads
 * apply the pending keys to a copy, so they see values before they reach disk.
 */
#include "core/shell/SettingsStore.h"

#include "core/common/AtomicFile.h"
#include "core/common/Timer.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace vellora {
namespace {

std::unique_ptr<Timer> makeFlushTimer(TimerFactory &timers)
{
    auto timer = timers.createTimer();
    // Single-shot, so one firing flushes a whole batch of writes.
    timer->setSingleShot(true);
    return timer;
}

std::unique_ptr<Timer> makeEventLoopTimer()
{
    QtTimerFactory timers;
    return makeFlushTimer(timers);
}

} // namespace

SettingsStore::SettingsStore(QString filePath) : m_filePath(std::move(filePath)), m_flushTimer(makeEventLoopTimer())
{
    // The timer is owned by the store, so this callback cannot outlive it.
    m_flushTimer->setCallback([this] { flush(); });
}

SettingsStore::SettingsStore(QString filePath, TimerFactory &timers)
    : m_filePath(std::move(filePath)), m_flushTimer(makeFlushTimer(timers))
{
    m_flushTimer->setCallback([this] { flush(); });
}

SettingsStore::SettingsStore(QString filePath, TimerFactory &timers, DiskOperations &disk)
    : SettingsStore(std::move(filePath), timers)
{
    // A non-null m_disk sends every writeFile call to it instead of the real disk.
    m_disk = &disk;
}

SettingsStore::~SettingsStore()
{
    // Whoever listens may be going away too.
    blockSignals(true);
    // Signals are blocked first, so a failure here emits no writeFailed.
    flush();
}

SettingsStore::FileStamp SettingsStore::stampOf(const QString &path)
{
    const QFileInfo info(path);
    FileStamp stamp;
    // A missing file has exists false, size -1 and null times, so any two missing-file stamps are
    // equal.
    stamp.exists = info.exists();
    if (stamp.exists) {
        stamp.size = info.size();
        stamp.modified = info.lastModified();
        stamp.changed = info.metadataChangeTime();
    }
    return stamp;
}

const ProfileFile *SettingsStore::fileOnDisk() const
{
    const FileStamp stamp = stampOf(m_filePath);
    if (m_onDisk && stamp == m_onDiskStamp)
        return &*m_onDisk;
    m_onDisk.reset();
    // A missing file counts as an empty profile, not an unreadable one, so a flush can create it.
    if (!stamp.exists) {
        m_onDisk.emplace();
    } else {
        QFile file(m_filePath);
        // m_onDisk was already reset, so the next call tries the read again.
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        m_onDisk = ProfileFile::parse(file.readAll());
    }
    // Taken before reading: a change made meanwhile only makes the next check read again.
    m_onDiskStamp = stamp;
    return &*m_onDisk;
}

void SettingsStore::applyPending(ProfileFile &file) const
{
    for (const PendingKey &pending : m_pending)
        file.setValue(pending.section, pending.key, pending.value);
}

ProfileFile SettingsStore::load() const
{
    const ProfileFile *onDisk = fileOnDisk();
    // An unreadable file is read as empty with the pending keys applied.
    ProfileFile file = onDisk ? *onDisk : ProfileFile();
    applyPending(file);
    return file;
}

bool SettingsStore::writeFile(const QByteArray &bytes)
{
    const FileWriteResult result = m_disk ? AtomicFileWriter::writeFile(m_filePath, {bytes}, *m_disk)
                                          : AtomicFileWriter::writeFile(m_filePath, {bytes});
    m_lastWriteError = result.error;
    if (result) {
        m_failureTold.clear();
    } else if (result.error != m_failureTold) {
        m_failureTold = result.error;
        emit writeFailed(result.error);
    }
    return result.ok;
}

bool SettingsStore::replaceContents(const QByteArray &bytes)
{
    if (!writeFile(bytes))
        return false;
    m_onDisk = ProfileFile::parse(bytes);
    // The stamp is taken after the write, so the store's own write does not look like an outside
    // change.
    m_onDiskStamp = stampOf(m_filePath);
    return true;
}

bool SettingsStore::flush()
{
    // Stopping first means an explicit flush also cancels the queued one.
    m_flushTimer->stop();
    if (m_pending.isEmpty())
        return true;
    const ProfileFile *onDisk = fileOnDisk();
    // An unreadable file is left alone rather than replaced by the pending keys alone.
    if (!onDisk)
        return false;
    ProfileFile next = *onDisk;
    applyPending(next);
    if (!writeFile(next.serialize()))
        return false;
    m_onDisk = std::move(next);
    m_onDiskStamp = stampOf(m_filePath);
    m_pending.clear();
    return true;
}

QString SettingsStore::read(const QString &key, const QString &defaultValue) const
{
    return read(Section, key, defaultValue);
}

QString SettingsStore::read(const QString &section, const QString &key, const QString &defaultValue) const
{
    // With nothing pending the cached parse is read directly, without a copy.
    if (m_pending.isEmpty()) {
        const ProfileFile *onDisk = fileOnDisk();
        return onDisk ? onDisk->value(section, key, defaultValue) : defaultValue;
    }
    return load().value(section, key, defaultValue);
}

void SettingsStore::write(const QString &key, const QString &value)
{
    write(Section, key, value);
}

void SettingsStore::write(const QString &key, int value)
{
    write(Section, key, QString::number(value));
}

void SettingsStore::writeFlag(const QString &key, bool value)
{
    write(Section, key, value ? QStringLiteral("真") : QStringLiteral("假"));
}

void SettingsStore::write(const QString &section, const QString &key, const QString &value)
{
    const auto same = [&](const PendingKey &pending) {
        // A spelling that differs only in case or surrounding blanks updates the existing entry,
        // which keeps its first spelling and its place.
        return ProfileFile::sameName(pending.section, section) && ProfileFile::sameName(pending.key, key);
    };
    const auto it = std::find_if(m_pending.begin(), m_pending.end(), same);
    if (it != m_pending.end())
        it->value = value;
    else
        m_pending.append({section, key, value});
    // Started only when idle, so all writes in one event-loop turn share one flush.
    if (!m_flushTimer->isActive())
        m_flushTimer->start(0);
}

QStringList SettingsStore::sectionNames() const
{
    // Includes sections that only pending keys have added.
    return load().sectionNames();
}

} // namespace vellora
