/*
 * Keeps the role rows in a RoleTable sized from the stored role count, remembers which row is
 * selected, and rewrites the whole table file after each row change. Each box edit copies its row,
 * changes one field and hands it to setRow, which ignores rows that did not change, then writes
 * the file and emits rowChanged. createRows and applyHeader rebuild all rows and emit
 * rowsReplaced.
 */
#include "core/reading/roles/RoleBook.h"

#include "core/common/AtomicFile.h"
#include "core/common/TextNumber.h"
#include "core/reading/roles/RoleMarkers.h"
#include "core/shell/Settings.h"

#include <QFile>
#include <utility>

namespace vellora {

// Holds MinRoleCount rows until createRows sizes the table from the settings.
RoleBook::RoleBook(Settings &settings, QString tableFile, QObject *parent)
    : QObject(parent), m_settings(settings), m_tableFile(std::move(tableFile)), m_table(MinRoleCount)
{
}

void RoleBook::createRows(bool loadTableNow)
{
    // The stored count is clamped before the rows are made, so a wrong setting still gives a
    // usable table.
    m_table = RoleTable(clampedRoleCount(m_settings.get(keys::RoleCount)));
    // Row 1 is selected again and selectedRoleChanged is emitted even when it was already
    // selected.
    m_selected = 1;
    if (loadTableNow) {
        QFile file(m_tableFile);
        // When the file cannot be opened, the rows keep their initial texts but rowsReplaced is
        // still emitted.
        if (file.open(QIODevice::ReadOnly))
            m_table.fill(file.readAll());
    }
    emit rowsReplaced();
    emit selectedRoleChanged(m_selected);
}

void RoleBook::loadTable()
{
    QFile file(m_tableFile);
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_table.fill(file.readAll());
    emit rowsReplaced();
}

void RoleBook::selectRole(int number)
{
    if (!validRow(number) || number == m_selected)
        return;
    m_selected = number;
    emit selectedRoleChanged(number);
}

void RoleBook::setRow(int number, const RoleRow &row)
{
    // An unchanged row writes nothing and emits nothing, so a slider set to the same value again
    // does not rewrite the file.
    if (!validRow(number) || m_table.row(number) == row)
        return;
    m_table.setRow(number, row);
    // The returned bytes are not needed here; a failed write shows up only through writeFailed.
    buildTable();
    emit rowChanged(number);
}

bool RoleBook::setName(int number, const QString &name)
{
    if (!validRow(number))
        return false;
    // An empty refusal text means the name can be stored.
    if (const QString refusal = RoleTable::nameRefusal(name); !refusal.isEmpty()) {
        emit refused(refusal);
        emit rowChanged(number); // the box shows the stored name again
        return false;
    }
    RoleRow row = m_table.row(number);
    row.name = name;
    setRow(number, row);
    return true;
}

void RoleBook::setVoice(int number, const QString &voice)
{
    if (!validRow(number))
        return;
    RoleRow row = m_table.row(number);
    row.voice = voice;
    setRow(number, row);
}

void RoleBook::setVolume(int number, const QString &volume)
{
    if (!validRow(number))
        return;
    RoleRow row = m_table.row(number);
    row.volume = volume;
    setRow(number, row);
}

void RoleBook::setRate(int number, const QString &rate)
{
    if (!validRow(number))
        return;
    RoleRow row = m_table.row(number);
    row.rate = rate;
    setRow(number, row);
}

QByteArray RoleBook::buildTable()
{
    const QByteArray bytes = m_table.toBytes();
    // The file is written whole; on failure the bytes are still returned for the document header.
    if (const FileWriteResult written = AtomicFileWriter::writeFile(m_tableFile, {bytes}); !written)
        emit writeFailed(written.error);
    return bytes;
}

void RoleBook::applyHeader(const QByteArray &header)
{
    const int lines = RoleTable::lineCount(header);
    // The table only grows from a header. For example, 5 header lines over 3 rows store 5 and grow
    // to 5 rows, while 2 lines over 3 rows just fill the first rows.
    if (lines > m_table.count()) {
        // The stored count makes the next start's rows; above 99 it is cut there.
        m_settings.set(keys::RoleCount, lines);
        m_table.growTo(lines);
    }
    m_table.fill(header);
    buildTable();
    emit rowsReplaced();
}

void RoleBook::setSelectedRoleVoice(const QString &voice)
{
    setVoice(m_selected, voice);
}

void RoleBook::setSelectedRoleRate(int rate)
{
    // Rows keep rate and volume as text, so 3 is stored as "3".
    setRate(m_selected, QString::number(rate));
}

void RoleBook::setSelectedRoleVolume(int volume)
{
    setVolume(m_selected, QString::number(volume));
}

bool RoleBook::ctrlEntersName() const
{
    return m_settings.get(keys::CtrlEntersRoleName);
}

void RoleBook::setCtrlEntersName(bool on)
{
    m_settings.set(keys::CtrlEntersRoleName, on);
}

bool RoleBook::savesIntoDocuments() const
{
    return m_settings.get(keys::AutoSaveRoleVoices);
}

void RoleBook::setSavesIntoDocuments(bool on)
{
    m_settings.set(keys::AutoSaveRoleVoices, on);
}

void RoleBook::setStoredRoleCount(const QString &text)
{
    // Only the setting changes; the rows keep their number until createRows runs at the next
    // start.
    m_settings.set(keys::RoleCount, truncatedInteger(text));
}

int RoleBook::storedRoleCount() const
{
    return m_settings.get(keys::RoleCount);
}

QString RoleBook::markerOf(int number) const
{
    // An invalid row number gives an empty string, so nothing is inserted.
    return validRow(number) ? m_table.row(number).name + RoleMarkerColon : QString();
}

} // namespace vellora
