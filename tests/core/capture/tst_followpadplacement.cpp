/*
 * Checks two placement functions. followPadPosition places a pad of a given size near the pointer
 * inside a screen rectangle, with an extra left shift. floatingIconPosition turns saved left and
 * top strings into a point, falling back to a default.
 */
#include "core/capture/FollowPadPlacement.h"

#include <QtTest>

using namespace vellora;

class FollowPadPlacementTest : public QObject {
    Q_OBJECT
private slots:
    void padPosition_data();
    void padPosition();
    void iconPosition_data();
    void iconPosition();
};

void FollowPadPlacementTest::padPosition_data()
{
    QTest::addColumn<QPoint>("mouse");
    QTest::addColumn<int>("padWidth");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("expected");

    const QRect screen(0, 0, 1920, 1080);
    // In the open, the pad sits 23 pixels left of and 30 above the pointer: 500-23 = 477 and
    // 400-30 = 370. An offset of 21 gives 456.
    QTest::newRow("middle") << QPoint(500, 400) << 21 << 0 << screen << QPoint(477, 370);
    QTest::newRow("middle, collecting") << QPoint(500, 400) << 42 << 21 << screen << QPoint(456, 370);
    // 10-23 would leave the screen, so the pad moves to just left of the pointer at 10-2 = 8, with
    // or without the offset.
    QTest::newRow("left edge") << QPoint(10, 400) << 21 << 0 << screen << QPoint(8, 370);
    QTest::newRow("left edge, collecting") << QPoint(10, 400) << 42 << 21 << screen << QPoint(8, 370);
    QTest::newRow("just off the left edge") << QPoint(23, 400) << 21 << 0 << screen << QPoint(0, 370);
    QTest::newRow("top edge") << QPoint(500, 10) << 21 << 0 << screen << QPoint(477, 31);
    QTest::newRow("just below the top edge") << QPoint(500, 30) << 21 << 0 << screen << QPoint(477, 0);
    // In the top-left corner both rules switch: x becomes 0-2 = -2, which is not clamped, and y
    // becomes 0+21.
    QTest::newRow("top-left corner: below the pointer") << QPoint(0, 0) << 21 << 0 << screen << QPoint(-2, 21);
    QTest::newRow("right edge") << QPoint(1919, 400) << 21 << 0 << screen << QPoint(1896, 370);
    QTest::newRow("bottom edge") << QPoint(500, 1079) << 21 << 0 << screen << QPoint(477, 1049);
    // Edges come from the given rectangle. 1930-23 = 1907 lies left of its edge at 1920, so x
    // becomes 1930-2 = 1928.
    QTest::newRow("second screen, its left edge")
        << QPoint(1930, 500) << 21 << 0 << QRect(1920, 0, 1280, 1024) << QPoint(1928, 470);
    QTest::newRow("second screen, its top edge")
        << QPoint(2500, 5) << 21 << 0 << QRect(1920, 0, 1280, 1024) << QPoint(2477, 26);
}

void FollowPadPlacementTest::padPosition()
{
    QFETCH(QPoint, mouse);
    QFETCH(int, padWidth);
    QFETCH(int, offset);
    QFETCH(QRect, screen);
    QFETCH(QPoint, expected);
    QCOMPARE(followPadPosition(mouse, QSize(padWidth, 21), offset, screen), expected);
}

void FollowPadPlacementTest::iconPosition_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("saved") << u"100"_qs << u"50"_qs << QPoint(100, 50);
    // Zero is a valid saved value, not a missing one.
    QTest::newRow("saved at zero") << u"0"_qs << u"0"_qs << QPoint(0, 0);
    // If either value is missing or not a number, the default is used: 200 pixels in from the
    // right and bottom edges, which is 1920-200 and 1080-200.
    QTest::newRow("only left saved") << u"100"_qs << QString() << QPoint(1720, 880);
    QTest::newRow("nothing saved") << QString() << QString() << QPoint(1720, 880);
    QTest::newRow("not a number") << u"x"_qs << u"5"_qs << QPoint(1720, 880);
}

void FollowPadPlacementTest::iconPosition()
{
    QFETCH(QString, left);
    QFETCH(QString, top);
    QFETCH(QPoint, expected);
    QCOMPARE(floatingIconPosition(left, top, QRect(0, 0, 1920, 1080)), expected);
}

QObject *createFollowPadPlacementTest()
{
    return new FollowPadPlacementTest;
}

#include "tst_followpadplacement.moc"
