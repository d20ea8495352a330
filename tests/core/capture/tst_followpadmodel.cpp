/*
 * Drives FollowPadModel through sequences of button presses and mode changes, then checks whether
 * the pad is visible, where it is, and how many times appeared fired. Button 1 stands for a left
 * press, 2 for a middle press and 3 for a right press, and every press passes a 1920x1080 screen.
 * The expected positions are the ones followPadPosition gives for a 21-pixel pad, or a 42-pixel
 * pad shifted by 21 while collecting.
 */
#include "core/capture/FollowPadModel.h"

#include <QtTest>

using namespace vellora;

class FollowPadModelTest : public QObject {
    Q_OBJECT
private slots:
    void clicks_data();
    void clicks();
};

void FollowPadModelTest::clicks_data()
{
    // Steps: "right:x,y", "left", "middle", "own" (our menu took the next right click),
    // "unfollow", "suspend", "resume", "collect", "hide".
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<int>("appearances");

    // The pad sits 23 pixels left of and 30 above the pointer: 500-23 = 477 and 400-30 = 370.
    QTest::newRow("right click shows it") << QStringList{u"right:500,400"_qs} << true << QPoint(477, 370) << 1;
    // A right click while visible moves the pad without a new appearance. Near the top, y 10-30
    // would leave the screen, so the pad goes below the pointer at 31.
    QTest::newRow("a second right click moves it")
        << QStringList{u"right:500,400"_qs, u"right:600,10"_qs} << true << QPoint(577, 31) << 1;
    // Hiding keeps the last position.
    QTest::newRow("left click hides it") << QStringList{u"right:500,400"_qs, u"left"_qs} << false << QPoint(477, 370)
                                         << 1;
    QTest::newRow("shown again after hiding")
        << QStringList{u"right:500,400"_qs, u"left"_qs, u"right:100,100"_qs} << true << QPoint(77, 70) << 2;
    // ownRightClick marks the next right click to be ignored.
    QTest::newRow("our own menu's right click is not followed")
        << QStringList{u"own"_qs, u"right:500,400"_qs} << false << QPoint() << 0;
    QTest::newRow("only that one click") << QStringList{u"own"_qs, u"right:500,400"_qs, u"right:500,400"_qs} << true
                                         << QPoint(477, 370) << 1;
    // Any press clears the mark, even a middle one, so the following right click is followed
    // again.
    QTest::newRow("any click clears the mark")
        << QStringList{u"own"_qs, u"middle"_qs, u"right:500,400"_qs} << true << QPoint(477, 370) << 1;
    QTest::newRow("not following") << QStringList{u"unfollow"_qs, u"right:500,400"_qs} << false << QPoint() << 0;
    QTest::newRow("suspended") << QStringList{u"suspend"_qs, u"right:500,400"_qs} << false << QPoint() << 0;
    QTest::newRow("suspended, then resumed")
        << QStringList{u"suspend"_qs, u"right:1,1"_qs, u"resume"_qs, u"right:500,400"_qs} << true << QPoint(477, 370)
        << 1;
    // While suspended, presses neither show nor hide the pad.
    QTest::newRow("suspended left click keeps it")
        << QStringList{u"right:500,400"_qs, u"suspend"_qs, u"left"_qs} << true << QPoint(477, 370) << 1;
    // Collecting shifts x a further 21 pixels to the left: 477-21 = 456.
    QTest::newRow("collecting: wider and shifted")
        << QStringList{u"collect"_qs, u"right:500,400"_qs} << true << QPoint(456, 370) << 1;
    // hide counts as hidden, so the next right click is a second appearance.
    QTest::newRow("hidden for a capture, shown again")
        << QStringList{u"right:500,400"_qs, u"hide"_qs, u"right:500,400"_qs} << true << QPoint(477, 370) << 2;
}

void FollowPadModelTest::clicks()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, visible);
    QFETCH(QPoint, position);
    QFETCH(int, appearances);

    FollowPadModel pad;
    QSignalSpy appeared(&pad, &FollowPadModel::appeared);
    QSignalSpy shows(&pad, &FollowPadModel::showAt);
    const QRect screen(0, 0, 1920, 1080);
    for (const QString &step : std::as_const(steps)) {
        if (step.startsWith(u"right:")) {
            const QStringList xy = step.mid(6).split(u',');
            pad.buttonPressed(3, QPoint(xy.at(0).toInt(), xy.at(1).toInt()), screen);
        } else if (step == u"left") {
            pad.buttonPressed(1, QPoint(5, 5), screen);
        } else if (step == u"middle") {
            pad.buttonPressed(2, QPoint(5, 5), screen);
        } else if (step == u"own") {
            pad.ownRightClick();
        } else if (step == u"unfollow") {
            pad.setFollowing(false);
        } else if (step == u"suspend" || step == u"resume") {
            pad.setSuspended(step == u"suspend");
        } else if (step == u"collect") {
            pad.setCollecting(true);
        } else if (step == u"hide") {
            pad.hide();
        } else {
            QFAIL("unknown step");
        }
    }
    QCOMPARE(pad.isVisible(), visible);
    QCOMPARE(pad.position(), position);
    QCOMPARE(appeared.size(), appearances);
    // When showAt was emitted, its last point must match the position the model reports.
    if (!shows.isEmpty())
        QCOMPARE(shows.last().first().toPoint(), pad.position());
}

QObject *createFollowPadModelTest()
{
    return new FollowPadModelTest;
}

#include "tst_followpadmodel.moc"
