#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace vellora {

class DiskOperations;

// One piece of background music: the name the list shows (the file-name part) and the
// full path.
struct PlaylistEntry {
    QString name;
    QString path;
    bool operator==(const PlaylistEntry &) const = default;
};

// The background playlist, kept in "lang-m.ini" of the data directory: GB18030, one
// record "++" name "++" path "++<//>\r\n" per entry, no header. The whole file is
// rewritten after every change, replacing the old one in one step. A missing file is
// an empty list.
class MusicPlaylist : public QObject {
    Q_OBJECT
public:
    static constexpr const char *FileName = "lang-m.ini";

    // disk: where the file's write can be made to fail (tests); the real disk when null.
    explicit MusicPlaylist(const QString &dataDir, DiskOperations *disk = nullptr, QObject *parent = nullptr);

    // The file's text cut at "<//>" (what follows the last one is dropped), each piece
    // at "++": the second field is the name, the third the path (missing ones empty).
    static QList<PlaylistEntry> parse(const QString &text);
    // Entries with an empty name are left out.
    static QByteArray serialize(const QList<PlaylistEntry> &entries);

    void load();

    const QList<PlaylistEntry> &entries() const { return m_entries; }
    int size() const { return int(m_entries.size()); }
    int selected() const { return m_selected; } // -1: none
    void select(int index);
    // The selected entry's path (what shows under the list), "" when none.
    QString selectedPath() const;

    // Appends each path not listed yet (exact match), named by its file-name part, and
    // saves. Paths the file could not hold are refused: the message lists them, and is
    // empty when every path was taken.
    QString add(const QStringList &paths);
    // The selection stays at the same index, or the one before when the last went.
    void removeSelected();
    void clear();
    // Dragging `from` onto `to`: downwards it goes just after that entry, upwards it
    // takes that entry's place; either way it ends at `to`, selected.
    void move(int from, int to);

    // Why the last save failed; empty when it worked.
    const QString &saveError() const { return m_saveError; }

signals:
    void entriesChanged();
    void selectionChanged(int index);
    void saveFailed(const QString &error);

private:
    void save();
    void setSelected(int index);

    QString m_path;
    DiskOperations *m_disk;
    QList<PlaylistEntry> m_entries;
    int m_selected = -1;
    QString m_saveError;
};

} // namespace vellora
