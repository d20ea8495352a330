/*
 * Qt Test cases for CaptureSettingsPanel and CaptureTrayItems. Each check box and tray action is
 * tested the same way: its caption is compared, its setter shows a stored value without emitting
 * the toggled signal, and a user click or trigger flips it and emits once with the new state. The
 * browse and double-click tests plug in FakeFolderDialogs through setDialogs. No real dialog or
 * file manager opens, and the test sees which folder was asked for or opened.
 */
#include "fakes/FindControl.h"
#include "gui/capture/CaptureSettingsPanel.h"
#include "gui/capture/CaptureTrayItems.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// Gives the folder it was told and remembers what it was asked.
class FakeFolderDialogs final : public CaptureFolderDialogs {
public:
    // Returned from every chooseFolder call; an empty answer stands for a cancelled dialog.
    QString answer;
    // Each chooseFolder call appends the folder the panel passed in as current.
    QStringList askedWith;
    // Each openFolder call appends its path, so an empty list means the panel never asked to open
    // anything.
    QStringList opened;
    QString chooseFolder(QWidget *, const QString &current) override
    {
        askedWith << current;
        return answer;
    }
    void openFolder(const QString &path) override { opened << path; }
};

using PanelSignal = void (CaptureSettingsPanel::*)(bool);
using PanelSetter = void (CaptureSettingsPanel::*)(bool);

} // namespace

// Lets member-function pointers be stored in QTest data columns; PanelSetter names the same type
// as PanelSignal, so setters fill the setter column declared as PanelSignal.
Q_DECLARE_METATYPE(PanelSignal)

class TestCaptureSettings : public QObject {
    Q_OBJECT
private slots:
    void checkBoxes_data();
    void checkBoxes();
    void browse_data();
    void browse();
    void doubleClickOpensTheFolder_data();
    void doubleClickOpensTheFolder();
    void trayItems();
};

void TestCaptureSettings::checkBoxes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<PanelSignal>("toggled");
    // Both pointer columns hold member functions taking one bool, so one spy and one call shape
    // serve every row.
    QTest::addColumn<PanelSignal>("setter");

    QTest::newRow("icon") << "显示朗读悬浮图标"
                          << "显示朗读悬浮图标" << &CaptureSettingsPanel::showIconToggled
                          << PanelSetter(&CaptureSettingsPanel::setShowIcon);
    QTest::newRow("follow") << "右键朗读图标跟随"
                            << "右键朗读图标跟随" << &CaptureSettingsPanel::followToggled
                            << PanelSetter(&CaptureSettingsPanel::setFollow);
    // The only row whose object name and caption differ.
    QTest::newRow("save") << "保存为临时文件"
                          << "取屏朗读时，将要朗读内容保存到文件夹：" << &CaptureSettingsPanel::saveCapturesToggled
                          << PanelSetter(&CaptureSettingsPanel::setSaveCaptures);
    QTest::newRow("watch") << "监控且自动朗读剪贴板内容"
                           << "监控且自动朗读剪贴板内容" << &CaptureSettingsPanel::watchClipboardToggled
                           << PanelSetter(&CaptureSettingsPanel::setWatchClipboard);
    QTest::newRow("hide") << "朗读剪贴板内容时不在编辑框中显示"
                          << "朗读剪贴板内容时不在编辑框中显示" << &CaptureSettingsPanel::hideClipboardTextToggled
                          << PanelSetter(&CaptureSettingsPanel::setHideClipboardText);
}

void TestCaptureSettings::checkBoxes()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(PanelSignal, toggled);
    QFETCH(PanelSignal, setter);
    CaptureSettingsPanel panel;
    // findControl takes a char pointer, so the name goes through UTF-8.
    auto *box = findControl<QCheckBox>(panel, name.toUtf8().constData());
    QCOMPARE(box->text(), caption);
    QSignalSpy all(&panel, toggled);

    // Showing the stored value is not a change by the user.
    (panel.*setter)(true);
    QVERIFY(box->isChecked());
    QCOMPARE(all.count(), 0);

    // The setter left the box checked, so the click unchecks it and the one emission carries
    // false.
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!box->isChecked());
    QCOMPARE(all.count(), 1);
    QCOMPARE(all.at(0).at(0).toBool(), false);
}

void TestCaptureSettings::browse_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("a folder") << "/home/u/抓取";
    // The empty answer is the cancelled dialog; the signal is still expected once, carrying the
    // empty string.
    QTest::newRow("cancelled") << "";
}

void TestCaptureSettings::browse()
{
    QFETCH(QString, answer);
    CaptureSettingsPanel panel;
    FakeFolderDialogs dialogs;
    dialogs.answer = answer;
    panel.setDialogs(dialogs);
    // The folder set here is what chooseFolder must receive as the current one.
    panel.setCaptureFolder(QStringLiteral("/home/u/ntxt"));
    QSignalSpy chosen(&panel, &CaptureSettingsPanel::captureFolderChosen);

    QTest::mouseClick(findControl<QPushButton>(panel, "浏览"), Qt::LeftButton);
    QCOMPARE(dialogs.askedWith, QStringList{QStringLiteral("/home/u/ntxt")});
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toString(), answer);
    // The box shows what the receiver decides, not the raw answer.
    QCOMPARE(findControl<QLineEdit>(panel, "编辑框临时目录")->text(), QStringLiteral("/home/u/ntxt"));
}

void TestCaptureSettings::doubleClickOpensTheFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("set") << "/home/u/ntxt";
    QTest::newRow("empty") << "";
}

void TestCaptureSettings::doubleClickOpensTheFolder()
{
    QFETCH(QString, folder);
    CaptureSettingsPanel panel;
    FakeFolderDialogs dialogs;
    panel.setDialogs(dialogs);
    panel.setCaptureFolder(folder);
    auto *box = findControl<QLineEdit>(panel, "编辑框临时目录");
    // The folder box is read-only, so a double click is its only action.
    QVERIFY(box->isReadOnly());
    QTest::mouseDClick(box, Qt::LeftButton);
    // Only a non-empty folder is passed to openFolder; an empty one opens nothing.
    QCOMPARE(dialogs.opened, folder.isEmpty() ? QStringList{} : QStringList{folder});
}

void TestCaptureSettings::trayItems()
{
    QMenu menu;
    QAction *before = menu.addAction(QStringLiteral("显示/隐藏主程序窗口"));
    CaptureTrayItems items(menu);
    // The three tray actions go after whatever the menu already held, in this order.
    QCOMPARE(menu.actions(),
             (QList<QAction *>{before, items.showIconAction(), items.followAction(), items.watchClipboardAction()}));

    // Each case is an action, its caption, its toggled signal and its setter, checked the same way
    // as the panel's check boxes.
    const QList<std::tuple<QAction *, QString, void (CaptureTrayItems::*)(bool), void (CaptureTrayItems::*)(bool)>>
        cases{
            {items.showIconAction(), QStringLiteral("显示/隐藏悬浮朗读图标"), &CaptureTrayItems::showIconToggled,
             &CaptureTrayItems::setShowIcon},
            {items.followAction(), QStringLiteral("单击鼠标右键-朗读小图标自动跟踪出现"),
             &CaptureTrayItems::followToggled, &CaptureTrayItems::setFollow},
            {items.watchClipboardAction(), QStringLiteral("自动朗读剪贴板中的文本"),
             &CaptureTrayItems::watchClipboardToggled, &CaptureTrayItems::setWatchClipboard},
        };
    for (const auto &[action, text, toggled, setter] : cases) {
        QCOMPARE(action->text(), text);
        QVERIFY(action->isCheckable());
        QSignalSpy spy(&items, toggled);
        (items.*setter)(true);
        QVERIFY(action->isChecked());
        QCOMPARE(spy.count(), 0);
        action->trigger();
        QVERIFY(!action->isChecked());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), false);
    }
}

QTEST_MAIN(TestCaptureSettings)
#include "tst_capturesettings.moc"
