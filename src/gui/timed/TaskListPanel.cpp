/*
 * Builds the "朗读计划任务：" group: a three-column list mirroring TaskList's rows and a form whose
 * values go to TaskList::add. The model drives the list through rowsChanged and selectionChanged,
 * redrawing it with its signals blocked. The user's actions go back as preview, move, remove and
 * clear calls. Choosing a row fills the form from TaskList::formValues, and the date boxes
 * cascade: the year rebuilds the months, and the months rebuild the days. The file also holds
 * ClockAnnouncementBox, a check box kept in step with a ClockAnnouncement.
 */
#include "gui/timed/TaskListPanel.h"

#include "gui/shell/ListDragReorder.h"
#include "gui/shell/NamedControl.h"

#include "core/common/Clock.h"
#include "core/documents/DocumentView.h"
#include "core/shell/Settings.h"
#include "core/timed/ClockAnnouncement.h"
#include "core/timed/TaskContent.h"
#include "core/timed/TaskList.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vellora {

namespace {

// Inclusive range. Example: numbers(1, 3) gives "1", "2", "3", so an item's index is its value
// minus from.
QStringList numbers(int from, int to)
{
    QStringList texts;
    for (int i = from; i <= to; ++i)
        texts.append(QString::number(i));
    return texts;
}

// "05" as the comboboxes list it; anything else as it is.
QString plain(const QString &text)
{
    bool ok = false;
    // Only the parse is trimmed: " 05" gives "5", while text that does not parse is returned
    // untrimmed.
    const int value = text.trimmed().toInt(&ok);
    return ok ? QString::number(value) : text;
}

} // namespace

TaskListPanel::TaskListPanel(TaskList &tasks, Settings &settings, const Clock &clock, DocumentDialogs &dialogs,
                             QWidget *parent)
    : QWidget(parent), m_tasks(tasks), m_settings(settings), m_clock(clock), m_dialogs(dialogs),
      m_list(named(new QTreeWidget(this), "计划超级列表框")),
      m_everyDay(named(new QRadioButton(QStringLiteral("每天"), this), "单选框每天")),
      m_onDate(named(new QRadioButton(QStringLiteral("指定年月日"), this), "单选框指定年月日")),
      m_year(named(new QLineEdit(this), "编辑框年")), m_month(named(new QComboBox(this), "组合框月")),
      m_day(named(new QComboBox(this), "组合框日")), m_hour(named(new QComboBox(this), "组合框置定时钟")),
      m_minute(named(new QComboBox(this), "组合框置定分钟")), m_content(named(new QLineEdit(this), "编辑框计划内容")),
      m_readingList(named(new QCheckBox(QStringLiteral("朗读列表中的文件"), this), "选择框计划朗读列表文件")),
      m_chooseFile(named(new QPushButton(QStringLiteral("指定文件"), this), "指定文件")),
      m_add(named(new QPushButton(QStringLiteral("确定添加"), this), "确定添加")),
      m_hint(named(new QLabel(this), "标签任务提示")), m_menu(named(new QMenu(this), "计划任务列表菜单"))
{
    // Each control gets its object name from named in the initialiser list.
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({QStringLiteral("日期"), QStringLiteral("时间"), QStringLiteral("朗读内容")});
    m_list->setRootIsDecorated(false);
    // A few rows at least, whatever room the page leaves.
    m_list->setMinimumHeight(6 * m_list->fontMetrics().height());
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // Columns 0 and 1 share FixedColumnsWidth, 120 for the date and the rest for the time. Column
    // 2 takes what is left, recomputed on every resize through the event filter.
    m_list->header()->setStretchLastSection(false);
    m_list->setColumnWidth(0, 120);
    m_list->setColumnWidth(1, FixedColumnsWidth - 120);
    m_list->installEventFilter(this);
    // The range is 1 to 9999, but the text can still be emptied; yearChanged handles that.
    m_year->setValidator(new QIntValidator(1, 9999, m_year));
    m_year->setMaximumWidth(60);
    m_hour->addItems(numbers(0, 23));
    m_minute->addItems(numbers(0, 59));
    m_everyDay->setChecked(true);
    // Enabled only after the content text changes.
    m_add->setEnabled(false);
    m_hint->setWordWrap(true);

    QAction *removeItem = m_menu->addAction(QStringLiteral("删除选中任务"));
    QAction *clearItem = m_menu->addAction(QStringLiteral("清空任务列表"));

    auto *group = new QGroupBox(QStringLiteral("朗读计划任务："), this);
    group->setObjectName(QStringLiteral("朗读计划任务"));
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(m_list, 1);
    auto *dayRow = new QHBoxLayout;
    dayRow->addWidget(m_everyDay);
    dayRow->addWidget(m_onDate);
    dayRow->addWidget(m_year);
    dayRow->addWidget(new QLabel(QStringLiteral("年"), group));
    dayRow->addWidget(m_month);
    dayRow->addWidget(new QLabel(QStringLiteral("月"), group));
    dayRow->addWidget(m_day);
    dayRow->addWidget(new QLabel(QStringLiteral("日"), group));
    dayRow->addStretch(1);
    layout->addLayout(dayRow);
    auto *timeRow = new QHBoxLayout;
    timeRow->addWidget(new QLabel(QStringLiteral("时间："), group));
    timeRow->addWidget(m_hour);
    timeRow->addWidget(new QLabel(QStringLiteral("时"), group));
    timeRow->addWidget(m_minute);
    timeRow->addWidget(new QLabel(QStringLiteral("分"), group));
    timeRow->addStretch(1);
    layout->addLayout(timeRow);
    auto *contentRow = new QHBoxLayout;
    contentRow->addWidget(new QLabel(QStringLiteral("内容："), group));
    contentRow->addWidget(m_content, 1);
    layout->addLayout(contentRow);
    auto *keys = new QHBoxLayout;
    keys->addWidget(m_readingList);
    keys->addWidget(m_chooseFile);
    keys->addStretch(1);
    keys->addWidget(m_add);
    layout->addLayout(keys);
    layout->addWidget(m_hint);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(group);

    connect(m_year, &QLineEdit::textChanged, this, &TaskListPanel::yearChanged);
    connect(m_month, &QComboBox::currentIndexChanged, this, &TaskListPanel::monthChanged);
    connect(m_readingList, &QCheckBox::toggled, this, &TaskListPanel::readingListToggled);
    connect(m_chooseFile, &QPushButton::clicked, this, &TaskListPanel::chooseFile);
    connect(m_content, &QLineEdit::textChanged, this, &TaskListPanel::contentChanged);
    connect(m_add, &QPushButton::clicked, this, &TaskListPanel::addTask);
    // These actions work on the model's own selection, not on the list widget.
    connect(removeItem, &QAction::triggered, &m_tasks, &TaskList::removeSelected);
    connect(clearItem, &QAction::triggered, &m_tasks, &TaskList::clear);
    connect(m_list, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_menu->popup(m_list->viewport()->mapToGlobal(at)); });
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        // Rows outside the model, such as a null item, are ignored.
        const int row = item ? m_list->indexOfTopLevelItem(item) : -1;
        if (row < 0 || row >= m_tasks.size())
            return;
        // The form first: filling it clears the hint, which then tells the preview.
        showForm(TaskList::formValues(m_tasks.rows().at(row)));
        m_tasks.preview(row);
    });
    // A dragged row is passed to TaskList::move; the list is redrawn only when the model reports
    // rowsChanged.
    connect(new ListDragReorder(m_list), &ListDragReorder::rowMoved, &m_tasks, &TaskList::move);
    connect(&m_tasks, &TaskList::rowsChanged, this, &TaskListPanel::showRows);
    connect(&m_tasks, &TaskList::selectionChanged, this, &TaskListPanel::showSelection);
    // contentChanged clears this hint again through showMessage.
    connect(&m_tasks, &TaskList::message, m_hint, [this](const QString &hint) { m_hint->setText(hint); });

    const QDateTime now = m_clock.now();
    // Indices equal values because numbers started at 0.
    m_hour->setCurrentIndex(now.time().hour());
    m_minute->setCurrentIndex(now.time().minute());
    // Setting the year fires yearChanged, which fills the month and day boxes.
    m_year->setText(QString::number(now.date().year()));
    showRows();
}

bool TaskListPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::Resize)
        fitContentColumn();
    return QWidget::eventFilter(watched, event);
}

void TaskListPanel::fitContentColumn()
{
    m_list->setColumnWidth(2, std::max(0, m_list->width() - FixedColumnsWidth));
}

void TaskListPanel::showRows()
{
    {
        // Blocked so that clearing and refilling do not fire currentItemChanged and trigger
        // previews; showSelection then picks the model's row.
        const QSignalBlocker blocker(m_list);
        m_list->clear();
        for (const TaskRow &row : m_tasks.rows())
            m_list->addTopLevelItem(new QTreeWidgetItem(QStringList{row.day, row.time, row.content}));
    }
    showSelection();
}

void TaskListPanel::showSelection()
{
    const QSignalBlocker blocker(m_list);
    // topLevelItem gives null for an index out of range, such as -1 for no selection, and that
    // clears the selection.
    QTreeWidgetItem *selected = m_list->topLevelItem(m_tasks.selected());
    m_list->setCurrentItem(selected);
    if (selected)
        m_list->scrollToItem(selected);
    else
        m_list->clearSelection();
}

void TaskListPanel::yearChanged()
{
    const QDate today = m_clock.now().date();
    // The replacement text fires this slot again, and that second call does the work.
    if (m_year->text().isEmpty()) {
        m_year->setText(QString::number(today.year())); // comes back here
        return;
    }
    {
        // The months are rebuilt and set to the current month with signals blocked. monthChanged
        // is then called once directly.
        const QSignalBlocker blocker(m_month);
        m_month->clear();
        m_month->addItems(numbers(1, 12));
        m_month->setCurrentIndex(today.month() - 1);
    }
    monthChanged();
}

void TaskListPanel::monthChanged()
{
    const QDate today = m_clock.now().date();
    bool yearOk = false;
    const int year = m_year->text().toInt(&yearOk);
    // A year that does not parse falls back to the current year. A month index of -1 makes month
    // 0, an invalid date, which gives 31 days.
    const QDate first(yearOk ? year : today.year(), m_month->currentIndex() + 1, 1);
    const int days = first.isValid() ? first.daysInMonth() : 31;
    m_day->clear();
    m_day->addItems(numbers(1, days));
    // The day is clamped to the month's length. Example: in a leap-year February on the 31st,
    // min(31, 29) - 1 = 28 selects day 29.
    m_day->setCurrentIndex(std::min(today.day(), days) - 1);
}

void TaskListPanel::showForm(const TaskFormValues &form)
{
    m_everyDay->setChecked(form.everyDay);
    m_onDate->setChecked(form.onDate);
    // Order matters here. Setting the year resets the month and day to today, and changing the
    // month rebuilds the days, so year, month and day are set in that order.
    if (!form.year.isEmpty())
        m_year->setText(plain(form.year));
    if (!form.month.isEmpty())
        m_month->setCurrentText(plain(form.month));
    if (!form.dayOfMonth.isEmpty())
        m_day->setCurrentText(plain(form.dayOfMonth));
    // plain turns "05" into "5" so the text matches an item. On these non-editable boxes, text
    // with no matching item leaves the selection unchanged.
    m_hour->setCurrentText(plain(form.hour));
    m_minute->setCurrentText(plain(form.minute));
    {
        // The tick follows the content shown; it does not put its own text in.
        const QSignalBlocker blocker(m_readingList);
        const bool readingList = TaskContent::kindOf(form.content) == TaskContentKind::ReadingList;
        m_readingList->setChecked(readingList);
        m_content->setEnabled(!readingList);
        m_chooseFile->setEnabled(!readingList);
    }
    // Set last; its textChanged runs contentChanged, which clears the hint and enables adding.
    m_content->setText(form.content);
}

TaskFormValues TaskListPanel::form() const
{
    // The raw texts are passed on unchecked; TaskList::add judges them.
    TaskFormValues values;
    values.everyDay = m_everyDay->isChecked();
    values.onDate = m_onDate->isChecked();
    values.year = m_year->text();
    values.month = m_month->currentText();
    values.dayOfMonth = m_day->currentText();
    values.hour = m_hour->currentText();
    values.minute = m_minute->currentText();
    values.content = m_content->text();
    return values;
}

void TaskListPanel::readingListToggled(bool ticked)
{
    // While ticked the content is the reading list: neither typed over nor replaced by a file.
    m_content->setEnabled(!ticked);
    m_chooseFile->setEnabled(!ticked);
    // The new text fires contentChanged, which clears the hint and enables adding.
    m_content->setText(ticked ? TaskContent::ReadingListMark : QString());
}

void TaskListPanel::chooseFile()
{
    // The dialog opens in the remembered folder. Cancelling returns an empty path and changes
    // nothing.
    const QString path = m_dialogs.chooseFileToOpen(m_settings.get(keys::OpenFolder));
    if (path.isEmpty())
        return;
    // The chosen file's folder is remembered for the next time.
    m_settings.set(keys::OpenFolder, QFileInfo(path).absolutePath());
    m_content->setText(TaskContent::forFile(QFileInfo(path).absoluteFilePath()));
}

void TaskListPanel::contentChanged()
{
    // Any edit clears the previous message and allows adding.
    m_tasks.showMessage({}, {});
    m_add->setEnabled(true);
}

void TaskListPanel::addTask()
{
    const TaskAddResult result = m_tasks.add(form());
    // A clash moves focus to the list whether or not the task was added.
    if (result.clashRow >= 0)
        m_list->setFocus();
    if (!result.added)
        return;
    // Ready for the next task; the success message stays.
    const QSignalBlocker tickBlocker(m_readingList);
    const QSignalBlocker contentBlocker(m_content);
    m_readingList->setChecked(false);
    m_chooseFile->setEnabled(true);
    m_content->clear();
    m_content->setEnabled(true);
    // Disabled until the next content edit.
    m_add->setEnabled(false);
}

ClockAnnouncementBox::ClockAnnouncementBox(ClockAnnouncement &announcement, QWidget *parent)
    : QCheckBox(QStringLiteral("中文半点、整点；语音报时！"), parent)
{
    setObjectName(QStringLiteral("选择框半整点报时"));
    // The initial state comes from the announcement; user clicks write back to it.
    setChecked(announcement.isEnabled());
    connect(this, &QCheckBox::clicked, &announcement, &ClockAnnouncement::setEnabled);
    connect(&announcement, &ClockAnnouncement::enabledChanged, this, [this](bool enabled) {
        // Changes from the model are applied with signals blocked, so listeners on this box's own
        // signals do not react to them.
        const QSignalBlocker blocker(this);
        setChecked(enabled);
    });
}

} // namespace vellora
