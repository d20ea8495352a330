/*
 * Tests TaskListPanel, the form and tree view that edit a TaskList stored in a temporary data
 * directory. PanelRig wires the list, a fixed SetClock and the ChosenFile dialogs into a panel,
 * then looks up each control by its object name. addTask fills the form and clicks the add button
 * as a user would. The checks cover the form's defaults taken from the clock, day lists that
 * follow year and month, added and refused tasks, selection filling the form, deletion, drag
 * reordering and column sizing. They read back both the list's rows and the file's bytes decoded
 * with GbkCodec. The last test covers ClockAnnouncementBox and the value it stores.
 */
#include "core/common/Clock.h"
#include "core/common/GbkCodec.h"
#include "core/documents/DocumentView.h"
#include "core/timed/ClockAnnouncement.h"
#include "core/timed/TaskContent.h"
#include "core/timed/TaskList.h"
#include "gui/timed/TaskListPanel.h"

#include "fakes/FindControl.h"
#include "fakes/TestDataDir.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

using namespace vellora;
using vellora::test::findControl;

namespace {

// A clock fixed at 31 March 2026, 07:45. Day 31 does not exist in shorter months, which gives
// daysFollowYearAndMonth its clamped cases.
class SetClock final : public Clock {
public:
    qint64 elapsedMs() const override { return 0; }
    QDateTime now() const override { return time; }
    QDateTime time{QDate(2026, 3, 31), QTime(7, 45)};
};

// "指定文件" answers with a path chosen beforehand and remembers where it opened.
class ChosenFile final : public DocumentDialogs {
public:
    QString chooseFileToOpen(const QString &initialFolder) override
    {
        openedIn = initialFolder;
        return path;
    }
    // Saving and importing are answered with nothing.
    QString chooseFileToSave(const QString &) override { return {}; }
    std::optional<ImportedText> importWithEditor(const QString &) override { return std::nullopt; }
    QString path;
    QString openedIn;
};

// Collects every item text so whole lists can be compared at once.
QStringList items(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

// Members are built in declaration order. The data directory comes first because the list takes
// its path and the panel takes its settings, and the control lookups run only once the panel
// exists.
struct PanelRig {
    test::TestDataDir data;
    TaskList list{data.dir.path()};
    SetClock clock;
    ChosenFile dialogs;
    TaskListPanel panel{list, data.settings, clock, dialogs};
    // The task view; shownContents reads column 2, the content text.
    QTreeWidget *view = findControl<QTreeWidget>(panel, "计划超级列表框");
    QLineEdit *content = findControl<QLineEdit>(panel, "编辑框计划内容");
    QLineEdit *year = findControl<QLineEdit>(panel, "编辑框年");
    QComboBox *month = findControl<QComboBox>(panel, "组合框月");
    QComboBox *day = findControl<QComboBox>(panel, "组合框日");
    QComboBox *hour = findControl<QComboBox>(panel, "组合框置定时钟");
    QComboBox *minute = findControl<QComboBox>(panel, "组合框置定分钟");
    QRadioButton *everyDay = findControl<QRadioButton>(panel, "单选框每天");
    QRadioButton *onDate = findControl<QRadioButton>(panel, "单选框指定年月日");
    QCheckBox *readingList = findControl<QCheckBox>(panel, "选择框计划朗读列表文件");
    QPushButton *chooseFile = findControl<QPushButton>(panel, "指定文件");
    QPushButton *add = findControl<QPushButton>(panel, "确定添加");
    QLabel *hint = findControl<QLabel>(panel, "标签任务提示");
    // The list's context menu, found as a child of the panel; menuItem picks actions from it by
    // text.
    QMenu *menu = findControl<QMenu>(panel, "计划任务列表菜单");

    void addTask(int h, int m, const QString &text)
    {
        // The index equals the value because the hour and minute boxes list 0 upward without
        // padding, as formStartsAtTheClock checks.
        hour->setCurrentIndex(h);
        minute->setCurrentIndex(m);
        content->setText(text);
        QTest::mouseClick(add, Qt::LeftButton);
    }
    QAction *menuItem(const QString &text) const
    {
        for (QAction *action : menu->actions()) {
            if (action->text() == text)
                return action;
        }
        // qFatal aborts with a message, so a renamed action stops the test instead of returning a
        // null pointer to trigger.
        qFatal("missing menu item");
    }
    QString fileText() const
    {
        QFile file(list.filePath());
        // A missing file reads as "<missing>", which keeps it apart from an existing but empty
        // file. The clear-list check expects the empty one.
        return file.open(QIODevice::ReadOnly) ? GbkCodec::decode(file.readAll()) : QStringLiteral("<missing>");
    }
    QStringList shownContents() const
    {
        QStringList texts;
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            texts.append(view->topLevelItem(i)->text(2));
        return texts;
    }
};

} // namespace

class TaskListPanelTest : public QObject {
    Q_OBJECT
private slots:
    void formStartsAtTheClock()
    {
        PanelRig rig;
        QCOMPARE(rig.view->columnCount(), 3);
        QCOMPARE(items(rig.hour).size(), 24);
        // Minutes are "0" to "59" with no padding, matching the unpadded "8:5" that the file and
        // the rows hold.
        QCOMPARE(items(rig.minute), [] {
            QStringList texts;
            for (int i = 0; i < 60; ++i)
                texts.append(QString::number(i));
            return texts;
        }());
        QCOMPARE(rig.hour->currentText(), QStringLiteral("7"));
        QCOMPARE(rig.minute->currentText(), QStringLiteral("45"));
        QCOMPARE(rig.year->text(), QStringLiteral("2026"));
        QCOMPARE(items(rig.month).size(), 12);
        QCOMPARE(rig.month->currentText(), QStringLiteral("3"));
        QCOMPARE(items(rig.day).size(), 31);
        QCOMPARE(rig.day->currentText(), QStringLiteral("31"));
        // Content starts empty, so nothing can be added yet.
        QVERIFY(!rig.add->isEnabled());
    }

    void daysFollowYearAndMonth_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("day");
        // Each row starts from 31 March. February 2026 clamps day 31 to 28, leap February 2028 to
        // 29, and April to 30, while December keeps 31.
        QTest::newRow("February 2026") << "2026" << 2 << 28 << "28";
        QTest::newRow("February 2028") << "2028" << 2 << 29 << "29";
        QTest::newRow("April") << "2027" << 4 << 30 << "30";
        QTest::newRow("December") << "2027" << 12 << 31 << "31";
    }
    void daysFollowYearAndMonth()
    {
        QFETCH(QString, year);
        QFETCH(int, month);
        QFETCH(int, days);
        QFETCH(QString, day);
        PanelRig rig;
        rig.year->setText(year);
        QCOMPARE(rig.month->currentText(), QStringLiteral("3")); // a new year starts at this month
        rig.month->setCurrentText(QString::number(month));
        QCOMPARE(items(rig.day).size(), days);
        QCOMPARE(rig.day->currentText(), day); // today's day, or the month's last
    }

    void emptiedYearComesBack()
    {
        PanelRig rig;
        rig.year->setText(QStringLiteral("2030"));
        // Clearing the year does not leave it empty; the field goes back to the clock's year.
        rig.year->clear();
        QCOMPARE(rig.year->text(), QStringLiteral("2026"));
    }

    void addedThroughTheForm()
    {
        PanelRig rig;
        // The first task takes the default "每天" radio, so its date column holds that word instead
        // of a date.
        rig.addTask(8, 5, QStringLiteral("早安"));
        QCOMPARE(rig.hint->text(), QStringLiteral("朗读任务添加成功，请继续添加！"));
        rig.onDate->setChecked(true);
        rig.year->setText(QStringLiteral("2027"));
        rig.month->setCurrentText(QStringLiteral("5"));
        rig.day->setCurrentText(QStringLiteral("6"));
        rig.addTask(21, 30, QStringLiteral("晚安"));
        // A row is the date or "每天", then hour and minute joined by a colon without padding, then
        // the content.
        QCOMPARE(rig.list.rows(),
                 (QList<TaskRow>{{QStringLiteral("每天"), "8:5", QStringLiteral("早安")},
                                 {"2027-5-6", "21:30", QStringLiteral("晚安")}}));
        QCOMPARE(rig.view->topLevelItemCount(), 2);
        QCOMPARE(rig.view->topLevelItem(1)->text(0), QStringLiteral("2027-5-6"));
        QCOMPARE(rig.view->topLevelItem(1)->text(1), QStringLiteral("21:30"));
        // Each field ends with </+\> and each row with </(-_-)\>; a doubled backslash in the
        // literal is one backslash in the file.
        QCOMPARE(rig.fileText(), QStringLiteral("每天</+\\>8:5</+\\>早安</+\\></(-_-)\\>"
                                                "2027-5-6</+\\>21:30</+\\>晚安</+\\></(-_-)\\>"));
        // After an add, the content is cleared and the add button disabled. The success hint stays
        // until the next edit, which empties it.
        QVERIFY(rig.content->text().isEmpty());
        QVERIFY(!rig.add->isEnabled());
        QCOMPARE(rig.hint->text(), QStringLiteral("朗读任务添加成功，请继续添加！"));
        rig.content->setText(QStringLiteral("x"));
        QVERIFY(rig.add->isEnabled());
        QVERIFY(rig.hint->text().isEmpty());
    }

    void refusedAddsTell()
    {
        PanelRig rig;
        rig.addTask(8, 5, QStringLiteral("早安"));
        rig.content->setText(QStringLiteral("x"));
        // Typing and then clearing makes a real edit, so the refusal comes from the empty content
        // itself.
        rig.content->clear();
        QTest::mouseClick(rig.add, Qt::LeftButton);
        QCOMPARE(rig.hint->text(), QStringLiteral("无法执行：请先输入或指定朗读内容！"));
        rig.addTask(9, 0, QStringLiteral("别的"));
        // With nothing selected in the view or the list, the next add is a new task. A second 8:5
        // then collides with row 0, and the view selects that row.
        rig.view->setCurrentItem(nullptr);
        rig.list.select(-1);
        rig.addTask(8, 5, QStringLiteral("撞了"));
        QCOMPARE(rig.hint->text(), QStringLiteral("无法执行：在同一时间已经有朗读任务！"));
        QCOMPARE(rig.view->currentItem(), rig.view->topLevelItem(0));
        QCOMPARE(rig.content->text(), QStringLiteral("撞了")); // the entry is kept for mending
        // The refused entry added nothing, so only the two earlier tasks remain.
        QCOMPARE(rig.list.size(), 2);
    }

    void readingListAndChosenFile()
    {
        PanelRig rig;
        // Checking the box replaces the content with a fixed marker and locks the field;
        // unchecking empties and unlocks it.
        rig.readingList->click();
        QCOMPARE(rig.content->text(), QStringLiteral("@朗读列表中的文件~"));
        QVERIFY(!rig.content->isEnabled());
        rig.readingList->click();
        QVERIFY(rig.content->text().isEmpty());
        QVERIFY(rig.content->isEnabled());

        // The chooser opens in the stored open folder. Afterwards that setting becomes the chosen
        // file's folder, the data directory.
        rig.data.settings.set(keys::OpenFolder, QStringLiteral("/srv/texts"));
        rig.dialogs.path = rig.data.dir.filePath(QStringLiteral("新闻.txt"));
        QTest::mouseClick(rig.chooseFile, Qt::LeftButton);
        QCOMPARE(rig.dialogs.openedIn, QStringLiteral("/srv/texts"));
        QCOMPARE(rig.content->text(), QStringLiteral("@指定朗读文件为：") + rig.dialogs.path);
        QCOMPARE(rig.data.settings.get(keys::OpenFolder), rig.data.dir.path());

        // Checking the box after choosing a file replaces the file text with the marker. The added
        // task stores the marker, and the add resets the checkbox, content field and chooser.
        rig.readingList->click();
        // Passing the field's own text keeps addTask's setText from changing what is added.
        rig.addTask(6, 0, rig.content->text());
        QCOMPARE(rig.list.rows().last().content, QStringLiteral("@朗读列表中的文件~"));
        QVERIFY(!rig.readingList->isChecked());
        QVERIFY(rig.content->isEnabled());
        QVERIFY(rig.chooseFile->isEnabled());
    }

    void selectingARowFillsTheForm()
    {
        PanelRig rig;
        rig.addTask(8, 5, QStringLiteral("早安"));
        rig.onDate->setChecked(true);
        rig.year->setText(QStringLiteral("2028"));
        rig.month->setCurrentText(QStringLiteral("2"));
        rig.day->setCurrentText(QStringLiteral("29"));
        rig.addTask(23, 59, QStringLiteral("闰日"));
        // "Every day" is checked again before selecting, so the selection itself must switch the
        // radio back to the dated one.
        rig.everyDay->setChecked(true);

        rig.view->setCurrentItem(rig.view->topLevelItem(1));
        QVERIFY(rig.onDate->isChecked());
        QCOMPARE(rig.year->text(), QStringLiteral("2028"));
        QCOMPARE(rig.month->currentText(), QStringLiteral("2"));
        QCOMPARE(rig.day->currentText(), QStringLiteral("29"));
        QCOMPARE(rig.hour->currentText(), QStringLiteral("23"));
        QCOMPARE(rig.minute->currentText(), QStringLiteral("59"));
        QCOMPARE(rig.content->text(), QStringLiteral("闰日"));
        QCOMPARE(rig.hint->text(), QStringLiteral("正在预览：朗读任务！"));
        // The list's selection follows the view's current item.
        QCOMPARE(rig.list.selected(), 1);

        rig.view->setCurrentItem(rig.view->topLevelItem(0));
        QVERIFY(rig.everyDay->isChecked());
        QCOMPARE(rig.hour->currentText(), QStringLiteral("8"));
        QCOMPARE(rig.content->text(), QStringLiteral("早安"));
    }

    void deleteKeepsTheIndexOrTakesTheOneBefore()
    {
        PanelRig rig;
        rig.addTask(1, 0, QStringLiteral("a"));
        rig.addTask(2, 0, QStringLiteral("b"));
        rig.addTask(3, 0, QStringLiteral("c"));
        QAction *remove = rig.menuItem(QStringLiteral("删除选中任务"));
        // Deleting row 1 of a, b, c leaves c at index 1, which stays selected. Deleting that last
        // row then moves the selection to the row before.
        rig.view->setCurrentItem(rig.view->topLevelItem(1));
        remove->trigger();
        QCOMPARE(rig.shownContents(), (QStringList{"a", "c"}));
        QCOMPARE(rig.view->currentItem(), rig.view->topLevelItem(1));
        remove->trigger();
        QCOMPARE(rig.shownContents(), QStringList{"a"});
        QCOMPARE(rig.view->currentItem(), rig.view->topLevelItem(0));
        QCOMPARE(rig.fileText(), QStringLiteral("每天</+\\>1:0</+\\>a</+\\></(-_-)\\>"));
        rig.menuItem(QStringLiteral("清空任务列表"))->trigger();
        QCOMPARE(rig.view->topLevelItemCount(), 0);
        // Clearing writes an empty file rather than removing it.
        QCOMPARE(rig.fileText(), QString());
    }

    void dragReorders()
    {
        PanelRig rig;
        rig.addTask(1, 0, QStringLiteral("a"));
        rig.addTask(2, 0, QStringLiteral("b"));
        rig.addTask(3, 0, QStringLiteral("c"));
        // The panel needs real geometry on screen for visualItemRect to give usable positions.
        rig.panel.resize(700, 500);
        rig.panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.panel));
        QWidget *viewport = rig.view->viewport();
        const auto centreOf = [&](int row) { return rig.view->visualItemRect(rig.view->topLevelItem(row)).center(); };
        QTest::mousePress(viewport, Qt::LeftButton, {}, centreOf(0));
        // The move is built by hand so that it carries the held left button.
        QMouseEvent move(QEvent::MouseMove, centreOf(2), viewport->mapToGlobal(centreOf(2)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, centreOf(2));
        // Dragging row 0 onto row 2 moves a to the end, the selection follows it to index 2, and
        // the file is rewritten in the new order.
        QCOMPARE(rig.shownContents(), (QStringList{"b", "c", "a"}));
        QCOMPARE(rig.list.selected(), 2);
        QVERIFY(rig.fileText().endsWith(QStringLiteral("每天</+\\>1:0</+\\>a</+\\></(-_-)\\>")));
    }

    void contentColumnFollowsTheList()
    {
        PanelRig rig;
        rig.panel.resize(700, 500);
        rig.panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.panel));
        // The content column gets whatever width the view has left after 204 pixels.
        QCOMPARE(rig.view->columnWidth(2), rig.view->width() - 204);
        rig.panel.resize(900, 500);
        // After a resize the column is checked with QTRY_COMPARE, which retries while the view
        // catches up.
        QCoreApplication::sendPostedEvents();
        QTRY_COMPARE(rig.view->columnWidth(2), rig.view->width() - 204);
    }

    void announcementBox()
    {
        test::TestDataDir data;
        SetClock clock;
        AnnouncementSpeaker silent;
        ClockAnnouncement announcement(data.settings, clock, silent);
        ClockAnnouncementBox box(announcement);
        QCOMPARE(box.objectName(), QStringLiteral("选择框半整点报时"));
        QCOMPARE(box.text(), QStringLiteral("中文半点、整点；语音报时！"));
        QVERIFY(!box.isChecked());
        box.click();
        QVERIFY(announcement.isEnabled());
        // The box writes straight to the store under "半整点报时", as "真" when checked and "假" when
        // cleared.
        QCOMPARE(data.store.read(QStringLiteral("半整点报时")), QStringLiteral("真"));
        box.click();
        QCOMPARE(data.store.read(QStringLiteral("半整点报时")), QStringLiteral("假"));
    }
};

QTEST_MAIN(TaskListPanelTest)

#include "tst_tasklistpanel.moc"
