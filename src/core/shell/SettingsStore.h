#pragma once

#include "core/shell/ProfileFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace vellora {

class DiskOperations;
class Timer;
class TimerFactory;

// The private-profile file ini.ini: GBK text with \r\n, one section "ini".
// Lookup follows the Windows profile rules: section and key names compare without
// letter case, blanks around a name are ignored, a value is at most 10,239 bytes.
//
// A write changes memory only and marks its key pending; the pending keys go to the
// file together in one atomic replace, on the next turn of the event loop (a
// zero-delay single-shot timer) or at once by flush(). Typing into a box whose every
// change is stored thus costs one file write per turn, not one per key. A failed
// write keeps its keys pending for the next flush and is told by writeFailed, once for
// each kind of failure until a write succeeds again. The file as last read or written
// is kept, so a flush parses it again only when someone else changed it.
class SettingsStore : public QObject {
    Q_OBJECT
public:
    static inline const QString Section = QStringLiteral("ini");

    // Pending keys are written on the next turn of the Qt event loop.
    explicit SettingsStore(QString filePath);
    // Pending keys are written when a timer from `timers` fires (tests fire it by hand).
    SettingsStore(QString filePath, TimerFactory &timers);
    // The same, writing to `disk` (tests make it fail).
    SettingsStore(QString filePath, TimerFactory &timers, DiskOperations &disk);
    // Writes what is still pending; a failure then is told to nobody.
    ~SettingsStore() override;
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    const QString &filePath() const { return m_filePath; }

    // The value of key in section "ini", or defaultValue when the key is absent.
    // Pending keys are seen as they will be written.
    QString read(const QString &key, const QString &defaultValue = QString()) const;
    // Sets key in section "ini", creating the file, section or key as needed.
    void write(const QString &key, const QString &value);
    void write(const QString &key, int value);
    void writeFlag(const QString &key, bool value);

    // Generic profile access, also used for skin and other profile-format files.
    QString read(const QString &section, const QString &key, const QString &defaultValue) const;
    void write(const QString &section, const QString &key, const QString &value);
    QStringList sectionNames() const;

    // The whole file parsed, with the pending keys applied, for reading many keys.
    ProfileFile load() const;
    // Replaces the file's bytes atomically (temporary file, then rename), so a crash or
    // a full disk never leaves a cut-off file. Returns false when nothing was written.
    // Pending keys stay pending.
    bool replaceContents(const QByteArray &bytes);

    // Writes every pending key now, in one atomic replace. Returns false, and keeps
    // the keys pending, when the file exists but cannot be read (it is never replaced
    // by the pending keys alone) or cannot be written.
    bool flush();
    bool hasPendingWrites() const { return !m_pending.isEmpty(); }
    // Why the last write failed; empty when it succeeded or none was made.
    const QString &lastWriteError() const { return m_lastWriteError; }

signals:
    // A write of the file failed for `reason` (as the system says it). Told once: the
    // same reason again is not told until a write has succeeded in between.
    void writeFailed(const QString &reason);

private:
    struct PendingKey {
        QString section;
        QString key;
        QString value;
    };
    // What identifies one version of the file on disk, taken without reading it.
    struct FileStamp {
        bool exists = false;
        qint64 size = -1;
        QDateTime modified;
        QDateTime changed;
        bool operator==(const FileStamp &) const = default;
    };
    static FileStamp stampOf(const QString &path);

    // The file as on disk, parsed again only when its stamp moved since the last read
    // or write; nullptr when it exists but cannot be read.
    const ProfileFile *fileOnDisk() const;
    bool writeFile(const QByteArray &bytes);
    void applyPending(ProfileFile &file) const;

    QString m_filePath;
    DiskOperations *m_disk = nullptr; // the real disk when null
    QString m_lastWriteError;
    QString m_failureTold;            // the reason writeFailed last told, until a success
    std::unique_ptr<Timer> m_flushTimer;
    QList<PendingKey> m_pending; // in order of first change, one entry per key
    mutable std::optional<ProfileFile> m_onDisk;
    mutable FileStamp m_onDiskStamp;
};

} // namespace vellora
