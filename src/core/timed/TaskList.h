#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace vellora {

class DiskOperations;

// One scheduled reading: the day ("每天" or a date "2013-5-6"), the time of day
// ("8:5", 24-hour, no leading zeros) and what to read (see TaskContent).
struct TaskRow {
    QString day;
    QString time;
    QString content;
    bool operator==(const TaskRow &) const = default;

    static inline const QString EveryDay = QStringLiteral("每天");
    static QString dayText(QDate date);
    static QString timeText(int hour, int minute);

    // The date of a dated row; none for "每天" and for a day that is no date.
    std::optional<QDate> date() const;
    bool runsOn(QDate date) const;
    // Minutes after midnight; none when the time is no time of day.
    std::optional<int> minuteOfDay() const;
};

// The task form's values, as the controls hold them.
struct TaskFormValues {
    bool everyDay = false;
    bool onDate = false;
    QString year;
    QString month;
    QString dayOfMonth;
    QString hour;
    QString minute;
    QString content;
    bool operator==(const TaskFormValues &) const = default;
};

// How an add ended: the messages for the hint label and the status line, and on a clash
// the row that is in the way.
struct TaskAddResult {
    bool added = false;
    QString hint;
    QString status;
    int clashRow = -1;
};

// The reading tasks, kept in "rw.ini" of the data directory: GB18030, no header, no line
// breaks, each row written as day "</+\>" time "</+\>" content "</+\></(-_-)\>". The
// whole file is replaced after every change; a missing file is an empty list.
class TaskList : public QObject {
    Q_OBJECT
public:
    static constexpr const char *FileName = "rw.ini";
    static inline const QString FieldMark = QStringLiteral("</+\\>");
    static inline const QString RowMark = QStringLiteral("</(-_-)\\>");

    static inline const QString AddedMessage = QStringLiteral("朗读任务添加成功，请继续添加！");
    static inline const QString PreviewMessage = QStringLiteral("正在预览：朗读任务！");
    static inline const QString ClashHint = QStringLiteral("无法执行：在同一时间已经有朗读任务！");
    static inline const QString ClashStatus =
        QStringLiteral("无法执行：在同一时间已经有朗读任务！请先删除列表中已有的旧朗读任务或修改本次任务执行时间，再添加！");

    // disk: where the file's write can be made to fail (tests); the real disk when null.
    explicit TaskList(const QString &dataDir, DiskOperations *disk = nullptr, QObject *parent = nullptr);

    // The text cut at the row mark, each piece at the field mark; a piece with three
    // or more parts is a row of its first three (blanks around day and time dropped),
    // any other piece is skipped.
    static QList<TaskRow> parse(const QString &text);
    static QByteArray serialize(const QList<TaskRow> &rows);

    const QString &filePath() const { return m_path; }
    void load();

    const QList<TaskRow> &rows() const { return m_rows; }
    int size() const { return int(m_rows.size()); }
    int selected() const { return m_selected; } // -1: none
    void select(int index);
    // The user picked a row: it is selected and previewed in the form.
    void preview(int index);

    // The checks of "确定添加" in their order; the first that fails is told (message())
    // and nothing is added. Otherwise the row is appended, the list saved and success told.
    TaskAddResult add(const TaskFormValues &form);
    // The row's values as the form shows them.
    static TaskFormValues formValues(const TaskRow &row);
    // The first row that would run on a day the new row runs, at its minute.
    int clashingRow(const TaskRow &row) const;

    // The selection stays at the same index, or the one before when the last went.
    void removeSelected();
    void clear();
    // Dragging `from` onto `to`: downwards it goes just after that row, upwards it takes
    // that row's place; either way it ends at `to`, selected.
    void move(int from, int to);

    // Puts a message in the hint label and the status line.
    void showMessage(const QString &hint, const QString &status);

    // Why the last save failed; empty when it worked. A failed save is also told as a
    // message, in place of the add's success.
    const QString &saveError() const { return m_saveError; }

signals:
    void rowsChanged();
    void selectionChanged(int index);
    // For the hint label and the status line.
    void message(const QString &hint, const QString &status);
    void saveFailed(const QString &error);

private:
    TaskAddResult tryAdd(const TaskFormValues &form);
    bool save();
    QString saveFailureMessage() const;
    void setSelected(int index);

    QString m_path;
    DiskOperations *m_disk;
    QList<TaskRow> m_rows;
    int m_selected = -1;
    QString m_saveError;
};

} // namespace vellora
