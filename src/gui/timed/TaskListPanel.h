#pragma once

#include <QCheckBox>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace vellora {

class ClockAnnouncement;
class Clock;
class DocumentDialogs;
class Settings;
class TaskList;
struct TaskFormValues;

// The group "朗读计划任务：": the task list and the form that adds to it. The list's rules
// (checks, file, selection) are TaskList's; this shows them and fills the form.
class TaskListPanel : public QWidget {
    Q_OBJECT
public:
    // clock: what the form starts from and refills to; dialogs: "指定文件";
    // settings: the folder that dialog opens in ("初始目录").
    TaskListPanel(TaskList &tasks, Settings &settings, const Clock &clock, DocumentDialogs &dialogs,
                  QWidget *parent = nullptr);

    // The column widths of the list: the content column takes what the first two leave.
    static constexpr int FixedColumnsWidth = 204;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showRows();
    void showSelection();
    void showForm(const TaskFormValues &form);
    TaskFormValues form() const;
    void yearChanged();
    void monthChanged();
    void chooseFile();
    void readingListToggled(bool ticked);
    void contentChanged();
    void addTask();
    void fitContentColumn();

    TaskList &m_tasks;
    Settings &m_settings;
    const Clock &m_clock;
    DocumentDialogs &m_dialogs;
    QTreeWidget *m_list;
    QRadioButton *m_everyDay;
    QRadioButton *m_onDate;
    QLineEdit *m_year;
    QComboBox *m_month;
    QComboBox *m_day;
    QComboBox *m_hour;
    QComboBox *m_minute;
    QLineEdit *m_content;
    QCheckBox *m_readingList;
    QPushButton *m_chooseFile;
    QPushButton *m_add;
    QLabel *m_hint;
    QMenu *m_menu;
};

// "中文半点、整点；语音报时！" on the same page: ticked, the time is announced on the
// full and half hours.
class ClockAnnouncementBox : public QCheckBox {
    Q_OBJECT
public:
    explicit ClockAnnouncementBox(ClockAnnouncement &announcement, QWidget *parent = nullptr);
};

} // namespace vellora
