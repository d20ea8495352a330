/*
 * Checks FollowPad, a floating pad of tool buttons found by object name: its narrow and wide
 * layouts, how it appears at a screen point without taking the focus, which signal each left or
 * right click on its buttons emits, and the status text each button sends when the pointer enters
 * it. Each test builds its own pad, watches signals with QSignalSpy, and sends context menu and
 * enter events straight to the buttons instead of going through the window system.
 */
#include "fakes/FindControl.h"
#include "gui/capture/FollowPad.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace vellora;
using namespace vellora::test;

namespace {

// Sends a mouse-kind context menu event, the kind a right click produces, at point 5,5 inside the
// widget, so the widget's own context menu handling runs.
void rightClick(QWidget *widget)
{
    const QPoint at(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestFollowPad : public QObject {
    Q_OBJECT
private slots:
    void narrowAndWide();
    void showsAtThePlaceWithoutTakingTheFocus();
    void buttons_data();
    void buttons();
    void pointingTexts();
};

void TestFollowPad::narrowAndWide()
{
    FollowPad pad;
    auto *read = findControl<QToolButton>(pad, "跟随朗读");
    auto *collect = findControl<QToolButton>(pad, "跟随收集");
    // A new pad is narrow: one 21 x 21 read button fills it and the collect button stays hidden.
    QVERIFY(!pad.isWide());
    QCOMPARE(pad.size(), QSize(21, 21));
    QCOMPARE(read->geometry(), QRect(0, 0, 21, 21));
    QVERIFY(collect->isHidden());

    // Going wide doubles the width to 42 and puts the collect button in the second 21-pixel cell
    // at x 21; going narrow again hides it.
    pad.setWide(true);
    QVERIFY(pad.isWide());
    QCOMPARE(pad.size(), QSize(42, 21));
    QVERIFY(!collect->isHidden());
    QCOMPARE(collect->geometry(), QRect(21, 0, 21, 21));

    pad.setWide(false);
    QCOMPARE(pad.size(), QSize(21, 21));
    QVERIFY(collect->isHidden());
}

void TestFollowPad::showsAtThePlaceWithoutTakingTheFocus()
{
    FollowPad pad;
    const Qt::WindowFlags flags = pad.windowFlags();
    // The pad must be a frameless, always-on-top tool window that refuses focus and shows without
    // activating, so the active window stays what it was after showAt.
    for (const Qt::WindowType flag :
         {Qt::Tool, Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint, Qt::WindowDoesNotAcceptFocus})
        QVERIFY(flags.testFlag(flag));
    QVERIFY(pad.testAttribute(Qt::WA_ShowWithoutActivating));
    pad.showAt(QPoint(300, 200));
    QVERIFY(pad.isVisible());
    QCOMPARE(pad.pos(), QPoint(300, 200));
    QVERIFY(QApplication::activeWindow() != &pad);
    // After hiding, a second showAt moves the pad to the new point, so no position is kept from
    // the earlier showing.
    pad.hide();
    pad.showAt(QPoint(10, 700));
    QCOMPARE(pad.pos(), QPoint(10, 700));
}

void TestFollowPad::buttons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("read");
    QTest::addColumn<int>("startCollecting");
    QTest::addColumn<int>("collect");

    // Each row names a button, says whether it is right clicked, and gives how many times each of
    // the three signals must fire; a right click on the collect button must emit none of them.
    QTest::newRow("click read") << "跟随朗读" << false << 1 << 0 << 0;
    QTest::newRow("right click read") << "跟随朗读" << true << 0 << 1 << 0;
    QTest::newRow("click collect") << "跟随收集" << false << 0 << 0 << 1;
    QTest::newRow("right click collect") << "跟随收集" << true << 0 << 0 << 0;
}

void TestFollowPad::buttons()
{
    QFETCH(QString, name);
    QFETCH(bool, right);
    QFETCH(int, read);
    QFETCH(int, startCollecting);
    QFETCH(int, collect);
    FollowPad pad;
    // The pad is made wide and shown so the collect button is visible and can take a click.
    pad.setWide(true);
    pad.showAt(QPoint(100, 100));
    QSignalSpy readSpy(&pad, &FollowPad::readClicked);
    QSignalSpy startSpy(&pad, &FollowPad::startCollectingRequested);
    QSignalSpy collectSpy(&pad, &FollowPad::collectClicked);
    // The name is passed as UTF-8 bytes because findControl is given a C string here.
    auto *button = findControl<QToolButton>(pad, name.toUtf8().constData());
    if (right)
        rightClick(button);
    else
        QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(readSpy.count(), read);
    QCOMPARE(startSpy.count(), startCollecting);
    QCOMPARE(collectSpy.count(), collect);
}

void TestFollowPad::pointingTexts()
{
    FollowPad pad;
    pad.setWide(true);
    QSignalSpy status(&pad, &FollowPad::statusMessage);
    // Hovering the read button must describe both its left and its right click, while the collect
    // button describes only its single click.
    const QList<QPair<const char *, QString>> cases{
        {"跟随朗读",
         QStringLiteral("单击：添加选中的文本到Vellora并朗读! "
                        "右击：添加选中的文本到Vellora等待朗读!")},
        {"跟随收集", QStringLiteral("单击：添加选中的文本到Vellora等待朗读!")},
    };
    for (const auto &[name, text] : cases) {
        QWidget *button = findControl<QToolButton>(pad, name);
        // takeFirst reads one message and removes it from the spy, so a button that emitted more
        // than one message would shift the comparison made for the next button.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(button->mapToGlobal(QPoint(1, 1))));
        QApplication::sendEvent(button, &enter);
        QCOMPARE(status.takeFirst().at(0).toString(), text);
    }
}

QTEST_MAIN(TestFollowPad)
#include "tst_followpad.moc"
