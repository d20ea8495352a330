/*
 * Keeps the background playlist in memory and mirrors it to its file. load() reads and decodes the
 * whole file; each change (add, remove, clear, move) rewrites it through save(), then sends
 * entriesChanged and, where the selection may move, selectionChanged. The selection is an index
 * into the list, -1 for none, and every change leaves it in range. A failed save is kept in
 * saveError and signalled, while the list in memory keeps the change.
 */
#include "core/audio/music/MusicPlaylist.h"

#include "core/common/AtomicFile.h"
#include "core/common/GbkCodec.h"
#include "core/library/ReadingListRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace vellora {

namespace {

const QString FieldMark = QStringLiteral("++");
const QString RecordMark = QStringLiteral("<//>");

} // namespace

// A null disk means writes go to the real disk.
MusicPlaylist::MusicPlaylist(const QString &dataDir, DiskOperations *disk, QObject *parent)
    : QObject(parent), m_path(QDir(dataDir).filePath(QString::fromLatin1(FileName))), m_disk(disk)
{
}

QList<PlaylistEntry> MusicPlaylist::parse(const QString &text)
{
    QList<PlaylistEntry> entries;
    QStringList records = text.split(RecordMark);
    // The piece after the last record mark is dropped, whether it is the trailing line break or an
    // unfinished record; empty text splits into one empty piece, so the list comes out empty.
    records.removeLast();
    for (const QString &record : std::as_const(records)) {
        const QStringList fields = record.split(FieldMark);
        // A record "\r\n++a++C:/a.mp3++" splits into "\r\n", "a", "C:/a.mp3" and "", so fields 1
        // and 2 are the name and the path; missing fields read as empty.
        entries.append({fields.value(1), fields.value(2)});
    }
    return entries;
}

QByteArray MusicPlaylist::serialize(const QList<PlaylistEntry> &entries)
{
    QString text;
    for (const PlaylistEntry &entry : entries) {
        if (!entry.name.isEmpty())
            text += FieldMark + entry.name + FieldMark + entry.path + FieldMark + RecordMark + QStringLiteral("\r\n");
    }
    return GbkCodec::encode(text);
}

void MusicPlaylist::load()
{
    QFile file(m_path);
    // A file that cannot be opened reads as an empty list, and the selection is reset either way.
    m_entries = file.open(QIODevice::ReadOnly) ? parse(GbkCodec::decode(file.readAll())) : QList<PlaylistEntry>();
    m_selected = -1;
    emit entriesChanged();
    emit selectionChanged(m_selected);
}

void MusicPlaylist::select(int index)
{
    // Any out-of-range index, including -1, means no selection.
    setSelected(index >= 0 && index < size() ? index : -1);
}

void MusicPlaylist::setSelected(int index)
{
    // No signal goes out when the selection does not change.
    if (index == m_selected)
        return;
    m_selected = index;
    emit selectionChanged(m_selected);
}

QString MusicPlaylist::selectedPath() const
{
    // Relies on the selection always being a valid index or -1.
    return m_selected >= 0 ? m_entries.at(m_selected).path : QString();
}

QString MusicPlaylist::add(const QStringList &paths)
{
    QStringList refused;
    bool added = false;
    for (const QString &path : paths) {
        const QString name = QFileInfo(path).fileName();
        // A path ending in a separator has no file-name part and is skipped without being listed
        // as refused.
        if (name.isEmpty())
            continue;
        // A "++" or "<//>" inside a field, or a "+" next to the separators, would cut the
        // record elsewhere when the file is read back.
        if (!ReadingListRecord::fitsInField(path) || !ReadingListRecord::fitsInField(name)) {
            refused.append(path);
            continue;
        }
        // The comparison is on the exact path text.
        const bool listed = std::any_of(m_entries.cbegin(), m_entries.cend(),
                                        [&](const PlaylistEntry &entry) { return entry.path == path; });
        if (listed)
            continue;
        m_entries.append({name, path});
        added = true;
    }
    // The file is saved once for the whole batch, and only when something was added.
    if (added) {
        save();
        emit entriesChanged();
    }
    if (refused.isEmpty())
        return {};
    return QStringLiteral("以下文件的路径含有“++”、“<//>”、换行符或首尾的“+”，播放列表的文件格式无法保存，"
                          "未加入列表（请先给文件或文件夹改名）：\n")
           + refused.join(QLatin1Char('\n'));
}

void MusicPlaylist::removeSelected()
{
    if (m_selected < 0)
        return;
    m_entries.removeAt(m_selected);
    // The index stays (another entry is under it now) unless the last one went.
    m_selected = std::min(m_selected, size() - 1);
    save();
    emit entriesChanged();
    emit selectionChanged(m_selected);
}

void MusicPlaylist::clear()
{
    m_entries.clear();
    m_selected = -1;
    save();
    emit entriesChanged();
    emit selectionChanged(m_selected);
}

void MusicPlaylist::move(int from, int to)
{
    if (from < 0 || to < 0 || from >= size() || to >= size() || from == to)
        return;
    // QList::move leaves the entry at index to, whichever direction it moves.
    m_entries.move(from, to);
    m_selected = to;
    save();
    emit entriesChanged();
    emit selectionChanged(m_selected);
}

void MusicPlaylist::save()
{
    const QByteArray bytes = serialize(m_entries);
    // The whole list is written in one call, through the test disk when one was given.
    const FileWriteResult written = m_disk ? AtomicFileWriter::writeFile(m_path, {bytes}, *m_disk)
                                           : AtomicFileWriter::writeFile(m_path, {bytes});
    // A successful save clears the error left by an earlier failure.
    m_saveError = written ? QString() : written.error;
    if (!written)
        emit saveFailed(m_saveError);
}

} // namespace vellora
