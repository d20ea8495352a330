/*
 * Holds the reading tasks in memory, loaded by load() through decode and parse, plus a selected
 * index (-1 for none). Each change to the rows (add, removeSelected, clear, move) saves the whole
 * list before emitting rowsChanged and selectionChanged, and a failed save is reported through
 * saveFailed and as a message. add runs the checks in tryAdd and emits the result's hint and
 * status; a refusal leaves the rows and the file untouched.
 */
#include "core/timed/TaskList.h"

#include "core/common/AtomicFile.h"
#include "core/common/GbkCodec.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace vellora {

namespace {

// A whole number written in decimal, nothing else.
std::optional<int> number(const QString &text)
{
    // Surrounding blanks are dropped and only base 10 is read, so " 08 " gives 8 while "8a" or ""
    // gives none.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The form's number as the list writes it (no leading zeros); text that is no number
// stays as typed.
QString plain(const QString &text)
{
    // For example "05" becomes "5", as rows are written; "x" stays "x" and later fails the date or
    // time check.
    const std::optional<int> value = number(text);
    return value ? QString::number(*value) : text;
}

TaskAddResult refused(const QString &message)
{
    return {false, message, message, -1};
}

} // namespace

QString TaskRow::dayText(QDate date)
{
    // No zero padding: 6 May 2013 gives "2013-5-6".
    return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day());
}

QString TaskRow::timeText(int hour, int minute)
{
    // 8 and 5 give "8:5".
    return QStringLiteral("%1:%2").arg(hour).arg(minute);
}

std::optional<QDate> TaskRow::date() const
{
    const QStringList parts = day.split(u'-');
    if (parts.size() != 3)
        return std::nullopt;
    const std::optional<int> year = number(parts.at(0));
    const std::optional<int> month = number(parts.at(1));
    const std::optional<int> dayOfMonth = number(parts.at(2));
    if (!year || !month || !dayOfMonth)
        return std::nullopt;
    // QDate rejects days that don't exist, so "2013-2-30" gives none.
    const QDate result(*year, *month, *dayOfMonth);
    return result.isValid() ? std::optional<QDate>(result) : std::nullopt;
}

bool TaskRow::runsOn(QDate when) const
{
    // Checked first because date() gives none for "每天".
    if (day == EveryDay)
        return true;
    const std::optional<QDate> own = date();
    return own && *own == when;
}

std::optional<int> TaskRow::minuteOfDay() const
{
    const QStringList parts = time.split(u':');
    if (parts.size() != 2)
        return std::nullopt;
    const std::optional<int> hour = number(parts.at(0));
    const std::optional<int> minute = number(parts.at(1));
    if (!hour || !minute || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59)
        return std::nullopt;
    // For example "8:5" gives 485; "24:0" or "8:60" gives none.
    return *hour * 60 + *minute;
}

TaskList::TaskList(const QString &dataDir, DiskOperations *disk, QObject *parent)
    : QObject(parent), m_path(QDir(dataDir).filePath(QString::fromLatin1(FileName))), m_disk(disk)
{
}

QList<TaskRow> TaskList::parse(const QString &text)
{
    QList<TaskRow> rows;
    // serialize ends each row with a field mark before the row mark, so a written row splits into
    // four parts with an empty last one, and the empty piece after the final row mark has one part
    // and is skipped.
    const QStringList pieces = text.split(RowMark);
    for (const QString &piece : pieces) {
        const QStringList parts = piece.split(FieldMark);
        // Line breaks around the day or time, as a hand edit leaves them, would keep the
        // row from ever running.
        if (parts.size() > 2)
            rows.append({parts.at(0).trimmed(), parts.at(1).trimmed(), parts.at(2)});
    }
    return rows;
}

QByteArray TaskList::serialize(const QList<TaskRow> &rows)
{
    QString text;
    for (const TaskRow &row : rows)
        text += row.day + FieldMark + row.time + FieldMark + row.content + FieldMark + RowMark;
    return GbkCodec::encode(text);
}

void TaskList::load()
{
    QFile file(m_path);
    // A missing or unreadable file gives an empty list; the selection is reset and both signals
    // are emitted even if nothing changed.
    m_rows = file.open(QIODevice::ReadOnly) ? parse(GbkCodec::decode(file.readAll())) : QList<TaskRow>();
    m_selected = -1;
    emit rowsChanged();
    emit selectionChanged(m_selected);
}

void TaskList::select(int index)
{
    setSelected(index >= 0 && index < size() ? index : -1);
}

void TaskList::setSelected(int index)
{
    if (index == m_selected)
        return;
    m_selected = index;
    emit selectionChanged(m_selected);
}

void TaskList::preview(int index)
{
    select(index);
    // The preview message appears only when the index hit a row.
    if (m_selected >= 0)
        showMessage(PreviewMessage, PreviewMessage);
}

void TaskList::showMessage(const QString &hint, const QString &status)
{
    emit message(hint, status);
}

int TaskList::clashingRow(const TaskRow &row) const
{
    const std::optional<int> minute = row.minuteOfDay();
    const std::optional<QDate> date = row.date();
    const bool everyDay = row.day == TaskRow::EveryDay;
    // A row that never runs (bad time, or a day that is neither "每天" nor a valid date) clashes
    // with nothing.
    if (!minute || (!everyDay && !date))
        return -1; // never runs, so it is in nobody's way
    for (int i = 0; i < size(); ++i) {
        const TaskRow &other = m_rows.at(i);
        if (other.minuteOfDay() != minute)
            continue;
        // Rows at the same minute clash when either runs every day or both have the same date; a
        // new "每天" 8:5 meets an existing "2013-5-6" 8:5. A row whose day is no date and not "每天"
        // never matches.
        if (everyDay || other.day == TaskRow::EveryDay || (other.date() && other.date() == date))
            return i;
    }
    return -1;
}

TaskAddResult TaskList::add(const TaskFormValues &form)
{
    const TaskAddResult result = tryAdd(form);
    emit message(result.hint, result.status);
    return result;
}

TaskAddResult TaskList::tryAdd(const TaskFormValues &form)
{
    // The emptiness checks come first and all six fields are required, year, month and day
    // included even for an every-day task.
    if (form.content.isEmpty())
        return refused(QStringLiteral("无法执行：请先输入或指定朗读内容！"));
    if (form.year.isEmpty())
        return refused(QStringLiteral("无法执行：请先指定任务类型：年份！"));
    if (form.month.isEmpty())
        return refused(QStringLiteral("无法执行：请先指定任务类型：月份！"));
    if (form.dayOfMonth.isEmpty())
        return refused(QStringLiteral("无法执行：请先指定任务类型：日期！"));
    if (form.hour.isEmpty())
        return refused(QStringLiteral("无法执行：请先指定任务时间：时钟！"));
    if (form.minute.isEmpty())
        return refused(QStringLiteral("无法执行：请先指定任务时间：分钟！"));
    // The marks would cut the row elsewhere when the file is read back.
    if (form.content.contains(FieldMark) || form.content.contains(RowMark))
        return refused(QStringLiteral("无法执行：朗读内容不能含有“%1”或“%2”！").arg(FieldMark, RowMark));

    TaskRow row;
    if (form.everyDay)
        row.day = TaskRow::EveryDay;
    else if (form.onDate)
        row.day = plain(form.year) + u'-' + plain(form.month) + u'-' + plain(form.dayOfMonth);
    row.time = plain(form.hour) + u':' + plain(form.minute);
    row.content = form.content;
    // A task that could never run would sit in the list as if it were due some day.
    if (form.onDate && !form.everyDay && !row.date())
        return refused(QStringLiteral("无法执行：指定的年月日不是有效的日期！"));
    if (!row.minuteOfDay())
        return refused(QStringLiteral("无法执行：指定的时间不是有效的时间！"));

    // On a clash the row in the way is selected and nothing is appended or saved.
    const int clash = clashingRow(row);
    if (clash >= 0) {
        select(clash);
        return {false, ClashHint, ClashStatus, clash};
    }
    // The row stays in the list even when the save fails; only the message changes to the failure
    // text.
    m_rows.append(row);
    const bool saved = save();
    emit rowsChanged();
    const QString told = saved ? AddedMessage : saveFailureMessage();
    return {true, told, told, -1};
}

TaskFormValues TaskList::formValues(const TaskRow &row)
{
    TaskFormValues form;
    if (row.day == TaskRow::EveryDay) {
        form.everyDay = true;
    } else {
        form.onDate = true;
        const QStringList parts = row.day.split(u'-');
        if (parts.size() == 3) {
            form.year = parts.at(0);
            form.month = parts.at(1);
            form.dayOfMonth = parts.at(2);
        }
    }
    const QStringList time = row.time.split(u':');
    // value() gives an empty string for a missing part, so a time without ":" leaves the minute
    // empty.
    form.hour = time.value(0);
    form.minute = time.value(1);
    form.content = row.content;
    return form;
}

void TaskList::removeSelected()
{
    if (m_selected < 0)
        return;
    m_rows.removeAt(m_selected);
    // The index stays (another row is under it now) unless the last one went.
    m_selected = std::min(m_selected, size() - 1);
    const bool saved = save();
    emit rowsChanged();
    emit selectionChanged(m_selected);
    if (!saved)
        showMessage(saveFailureMessage(), saveFailureMessage());
}

void TaskList::clear()
{
    m_rows.clear();
    m_selected = -1;
    const bool saved = save();
    emit rowsChanged();
    emit selectionChanged(m_selected);
    if (!saved)
        showMessage(saveFailureMessage(), saveFailureMessage());
}

void TaskList::move(int from, int to)
{
    // Out-of-range indices or a move onto itself change nothing and save nothing.
    if (from < 0 || to < 0 || from >= size() || to >= size() || from == to)
        return;
    m_rows.move(from, to);
    m_selected = to;
    const bool saved = save();
    emit rowsChanged();
    emit selectionChanged(m_selected);
    if (!saved)
        showMessage(saveFailureMessage(), saveFailureMessage());
}

QString TaskList::saveFailureMessage() const
{
    return QStringLiteral("朗读任务列表没有保存好：") + m_saveError;
}

bool TaskList::save()
{
    const QByteArray bytes = serialize(m_rows);
    const FileWriteResult written = m_disk ? AtomicFileWriter::writeFile(m_path, {bytes}, *m_disk)
                                           : AtomicFileWriter::writeFile(m_path, {bytes});
    // The error is set or cleared on each save, so saveError() describes the latest one.
    m_saveError = written ? QString() : written.error;
    if (!written)
        emit saveFailed(m_saveError);
    return bool(written);
}

} // namespace vellora
