/*
 * Keeps the batch file list and its selection, stored as GBK text in the data folder. Each record
 * is written as +\+name+\+path+\+<//> followed by CRLF; every edit that changes the rows rewrites
 * the whole file through an atomic write and emits changed, and a failed write is kept as the save
 * error rather than reported otherwise.
 */
#include "core/soundfile/BatchList.h"

#include "core/common/AtomicFile.h"
#include "core/common/GbkCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace vellora {

namespace {
const QString FieldMark = QStringLiteral("+\\+");
const QString RecordMark = QStringLiteral("<//>");
} // namespace

BatchList::BatchList(const QString &dataDir, QObject *parent)
    : QObject(parent), m_path(QDir(dataDir).filePath(QString::fromLatin1(FileName)))
{
}

QList<BatchRow> BatchList::parse(const QString &text)
{
    QList<BatchRow> rows;
    for (const QString &record : text.split(RecordMark)) {
        const QStringList parts = record.split(FieldMark);
        // Splitting "CRLF+\+a.txt+\+C:/a.txt+\+" gives the line break, "a.txt", "C:/a.txt" and an
        // empty part, so parts 1 and 2 are name and path; the trailing piece after the last record
        // mark has fewer parts and is dropped.
        if (parts.size() > 2 && !parts.at(1).isEmpty() && !parts.at(2).isEmpty())
            rows.append({parts.at(1), parts.at(2)});
    }
    return rows;
}

QByteArray BatchList::serialize(const QList<BatchRow> &rows)
{
    QString text;
    for (const BatchRow &row : rows)
        text += FieldMark + row.name + FieldMark + row.path + FieldMark + RecordMark + QStringLiteral("\r\n");
    return GbkCodec::encode(text);
}

void BatchList::load()
{
    QFile file(m_path);
    m_rows = file.open(QIODevice::ReadOnly) ? parse(GbkCodec::decode(file.readAll())) : QList<BatchRow>();
    m_selected = m_rows.isEmpty() ? -1 : 0;
    emit changed();
}

void BatchList::select(int row)
{
    // Any out-of-range row clears the selection; an unchanged selection emits nothing.
    const int chosen = row >= 0 && row < m_rows.size() ? row : -1;
    if (chosen == m_selected)
        return;
    m_selected = chosen;
    emit changed();
}

QString BatchList::add(const QStringList &paths)
{
    QStringList refused;
    bool added = false;
    for (const QString &path : paths) {
        if (path.isEmpty())
            continue;
        const QFileInfo info(path);
        if (info.isDir()) {
            refused.append(QStringLiteral("「%1」是文件夹，不是文件").arg(path));
            continue;
        }
        // A path holding either mark would split into wrong fields on the next load.
        if (path.contains(FieldMark) || path.contains(RecordMark)) {
            refused.append(QStringLiteral("「%1」的路径含有“+\\+”或“<//>”，无法加入列表").arg(path));
            continue;
        }
        const auto listed = std::find_if(m_rows.cbegin(), m_rows.cend(), [&](const BatchRow &row) { return row.path == path; });
        // An already listed path is only selected, neither added twice nor saved.
        if (listed != m_rows.cend()) {
            m_selected = int(listed - m_rows.cbegin());
        } else {
            m_rows.append({info.fileName(), path});
            m_selected = int(m_rows.size() - 1);
            added = true;
        }
    }
    if (added)
        save();
    // changed is emitted even without additions, since the selection may have moved.
    emit changed();
    return refused.join(u'\n');
}

void BatchList::removeSelected()
{
    if (m_selected < 0)
        return;
    m_rows.removeAt(m_selected);
    // The selection keeps its index or moves to the new last row: removing row 2 of 3 selects row
    // 1, and emptying the list gives -1.
    m_selected = std::min<int>(m_selected, int(m_rows.size()) - 1);
    save();
    emit changed();
}

void BatchList::clear()
{
    m_rows.clear();
    m_selected = -1;
    save();
    emit changed();
}

void BatchList::move(int from, int to)
{
    if (from < 0 || to < 0 || from >= m_rows.size() || to >= m_rows.size() || from == to)
        return;
    m_rows.move(from, to);
    m_selected = to;
    save();
    emit changed();
}

void BatchList::save()
{
    const FileWriteResult written = AtomicFileWriter::writeFile(m_path, {serialize(m_rows)});
    m_saveError = written ? QString() : written.error;
}

} // namespace vellora
