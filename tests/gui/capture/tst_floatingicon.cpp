/*
 * Qt Test cases for FloatingIcon, a frameless tool window that stays on top without taking focus.
 * It is a 32 by 32 read button with a small expand button in its corner, and it grows into a panel
 * of search buttons over a background label. Most tests send synthetic mouse, context-menu, enter
 * and drag-and-drop events straight to child widgets found by object name, and watch the icon's
 * signals with QSignalSpy. startPosition is static and is tested as a plain function of saved
 * strings and screen rectangles.
 */
#include "fakes/FindControl.h"
#include "gui/capture/FloatingIcon.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using namespace vellora;
using namespace vellora::test;

namespace {

struct Fixture {
    FloatingIcon icon;

    // A known start of (500, 400) lets the drag test compute where the icon must end up, and
    // showing it makes visibility checks meaningful.
    Fixture()
    {
        icon.move(500, 400);
        icon.show();
    }
    template <typename T> T *find(const char *name) const { return findControl<T>(icon, name); }
    // findControl takes a char pointer, so the name goes through UTF-8.
    QToolButton *button(const QString &name) const { return find<QToolButton>(name.toUtf8().constData()); }
};

// Sends a mouse-reason context-menu event at local (5, 5) with the matching global point, so
// rightClicks can compare the reported position with mapToGlobal of the same point.
void rightClick(QWidget *widget)
{
    const QPoint at(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
}

// Takes a global point and converts it to widget coordinates; the event's button is always left,
// while held gives the buttons down at that moment, NoButton on release.
void sendMouse(QWidget *widget, QEvent::Type type, QPoint global, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(widget->mapFromGlobal(global)), QPointF(global), Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Scans the rectangle inclusively and returns at the first strongly red pixel: red above 200,
// green and blue below 80.
bool hasRedIn(const QImage &image, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                return true;
        }
    return false;
}

} // namespace

class TestFloatingIcon : public QObject {
    Q_OBJECT
private slots:
    void staysOnTopWithoutTakingTheFocus();
    void startPosition_data();
    void startPosition();
    void extendedPanelOpensAndCloses();
    void panelButtons_data();
    void panelButtons();
    void rightClicks_data();
    void rightClicks();
    void clickReadsButDragOnlyMoves();
    void doubleClickOnTheLabelTogglesMainWindow();
    void pointingTexts_data();
    void pointingTexts();
    void drops_data();
    void drops();
    void readingMarkAndSearchStar();
};

void TestFloatingIcon::staysOnTopWithoutTakingTheFocus()
{
    Fixture f;
    const Qt::WindowFlags flags = f.icon.windowFlags();
    for (const Qt::WindowType flag :
         {Qt::Tool, Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint, Qt::WindowDoesNotAcceptFocus})
        QVERIFY(flags.testFlag(flag));
    QVERIFY(f.icon.testAttribute(Qt::WA_ShowWithoutActivating));
    QVERIFY(f.icon.acceptDrops());
    QVERIFY(QApplication::activeWindow() != &f.icon);
    QCOMPARE(f.icon.size(), QSize(32, 32));
    QCOMPARE(f.find<QToolButton>("朗读按钮")->geometry(), QRect(0, 0, 32, 32));
    // The 9 by 9 expand button fills the bottom-right corner: 23 + 9 = 32 on both axes.
    QCOMPARE(f.find<QToolButton>("扩展按钮")->geometry(), QRect(23, 23, 9, 9));
}

void TestFloatingIcon::startPosition_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QRect>("primary");
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<QPoint>("expected");

    const QRect one(0, 0, 1920, 1080);
    QTest::newRow("saved") << "100"
                           << "50" << one << one << QPoint(100, 50);
    // With no usable saved place the icon starts 200 px in from the primary screen's right and
    // bottom edges: 1920 − 200 = 1720 and 1080 − 200 = 880.
    QTest::newRow("nothing saved") << ""
                                   << "" << one << one << QPoint(1720, 880);
    // Both coordinates must be saved and numeric; one missing or unparsable value drops both.
    QTest::newRow("only left saved") << "100"
                                     << "" << one << one << QPoint(1720, 880);
    QTest::newRow("not a number") << "abc"
                                  << "50" << one << one << QPoint(1720, 880);
    // A saved place only partly off the edge is kept as it is.
    QTest::newRow("partly off the edge stays") << "-20"
                                               << "1070" << one << one << QPoint(-20, 1070);
    // A saved place outside the desktop falls back, but the same place is kept once a wider
    // desktop contains it.
    QTest::newRow("on a screen that is gone") << "3000"
                                              << "200" << one << one << QPoint(1720, 880);
    QTest::newRow("on the second screen") << "3000"
                                          << "200" << one << QRect(0, 0, 3840, 1080) << QPoint(3000, 200);
    // The fallback follows the primary screen's own edges, not the desktop's origin: its right
    // edge is 1280 + 1920 = 3200, so x is 3000.
    QTest::newRow("primary right of another")
        << ""
        << "" << QRect(1280, 0, 1920, 1080) << QRect(0, 0, 3200, 1080) << QPoint(3000, 880);
}

void TestFloatingIcon::startPosition()
{
    QFETCH(QString, left);
    QFETCH(QString, top);
    QFETCH(QRect, primary);
    QFETCH(QRect, desktop);
    QFETCH(QPoint, expected);
    QCOMPARE(FloatingIcon::startPosition(left, top, primary, desktop), expected);
}

void TestFloatingIcon::extendedPanelOpensAndCloses()
{
    Fixture f;
    QSignalSpy changed(&f.icon, &FloatingIcon::extendedPanelChanged);
    auto *read = f.find<QToolButton>("朗读按钮");
    auto *expand = f.find<QToolButton>("扩展按钮");
    auto *label = f.find<QLabel>("悬浮标签");
    QVERIFY(label->isHidden());

    QTest::mouseClick(expand, Qt::LeftButton);
    QVERIFY(f.icon.isExtendedPanelOpen());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toBool(), true);
    // The open panel is 132 by 68: four 32 px columns from x 2 end at 130, and two rows from y 2
    // end at 66, each leaving 2 px spare.
    QCOMPARE(f.icon.size(), QSize(132, 68));
    QCOMPARE(read->pos(), QPoint(2, 2));
    QVERIFY(expand->isHidden());
    QVERIFY(label->isVisible());
    QCOMPARE(label->geometry(), f.icon.rect());
    // Three right of the read button, the rest in the row below starting under it.
    const QList<QPair<QString, QPoint>> places{
        {QStringLiteral("百度"), {34, 2}},      {QStringLiteral("谷歌"), {66, 2}},
        {QStringLiteral("淘宝"), {98, 2}},      {QStringLiteral("谷歌翻译"), {2, 34}},
        {QStringLiteral("有道翻译"), {34, 34}}, {QStringLiteral("返回"), {66, 34}},
    };
    // Buttons touch with no gap, so each column starts at 2 + 32 × n and the lower row starts
    // under the read button.
    for (const auto &[name, place] : places) {
        QToolButton *button = f.button(name);
        QVERIFY2(button->isVisible(), qPrintable(name));
        QCOMPARE(button->geometry(), QRect(place, QSize(32, 32)));
    }

    // The back button closes the panel and restores the closed layout, emitting false.
    QTest::mouseClick(f.button(QStringLiteral("返回")), Qt::LeftButton);
    QVERIFY(!f.icon.isExtendedPanelOpen());
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(0).toBool(), false);
    QCOMPARE(f.icon.size(), QSize(32, 32));
    QCOMPARE(read->geometry(), QRect(0, 0, 32, 32));
    QVERIFY(expand->isVisible());
    QVERIFY(label->isHidden());
    QVERIFY(f.button(QStringLiteral("百度"))->isHidden());

    // Setting what is already set tells nobody.
    f.icon.setExtendedPanelOpen(false);
    QCOMPARE(changed.count(), 2);
}

void TestFloatingIcon::panelButtons_data()
{
    QTest::addColumn<QString>("name");
    // One row per service name, so the test covers every search button the panel offers.
    for (const QString &service : FloatingIcon::serviceNames())
        QTest::newRow(service.toUtf8().constData()) << service;
}

void TestFloatingIcon::panelButtons()
{
    QFETCH(QString, name);
    Fixture f;
    f.icon.setExtendedPanelOpen(true);
    QSignalSpy search(&f.icon, &FloatingIcon::searchRequested);
    QSignalSpy read(&f.icon, &FloatingIcon::readClicked);

    // A panel button searches with its own name, does not count as a read click, and leaves the
    // panel open.
    QTest::mouseClick(f.button(name), Qt::LeftButton);
    QCOMPARE(search.count(), 1);
    QCOMPARE(search.at(0).at(0).toString(), name);
    QCOMPARE(read.count(), 0);
    QVERIFY(f.icon.isExtendedPanelOpen());
}

void TestFloatingIcon::rightClicks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pasteCaption"); // the popup's item; "" when none opens
    QTest::addColumn<bool>("iconMenu");
    QTest::addColumn<bool>("clearsSearchText");

    // Search rows and translation rows expect different captions on the popup's single item.
    QTest::newRow("百度") << "百度"
                          << "粘贴并搜索" << false << false;
    QTest::newRow("谷歌") << "谷歌"
                          << "粘贴并搜索" << false << false;
    QTest::newRow("淘宝") << "淘宝"
                          << "粘贴并搜索" << false << false;
    QTest::newRow("谷歌翻译") << "谷歌翻译"
                              << "粘贴并翻译" << false << false;
    QTest::newRow("有道翻译") << "有道翻译"
                              << "粘贴并翻译" << false << false;
    // The back button opens no popup; instead it asks for the search text to be cleared.
    QTest::newRow("返回") << "返回"
                          << "" << false << true;
    // The read button and the label ask for the icon's menu at the click's global position.
    QTest::newRow("read button") << "朗读按钮"
                                 << "" << true << false;
    QTest::newRow("label") << "悬浮标签"
                           << "" << true << false;
}

void TestFloatingIcon::rightClicks()
{
    QFETCH(QString, name);
    QFETCH(QString, pasteCaption);
    QFETCH(bool, iconMenu);
    QFETCH(bool, clearsSearchText);
    Fixture f;
    f.icon.setExtendedPanelOpen(true);
    QSignalSpy menu(&f.icon, &FloatingIcon::menuRequested);
    QSignalSpy paste(&f.icon, &FloatingIcon::pasteAndSearchRequested);
    QSignalSpy clear(&f.icon, &FloatingIcon::clearSearchTextRequested);
    // One popup, found by object name, is expected to show for each search and translation button.
    auto *popup = f.find<QMenu>("粘贴并");

    QWidget *target = f.find<QWidget>(name.toUtf8().constData());
    rightClick(target);

    QCOMPARE(menu.count(), iconMenu ? 1 : 0);
    if (iconMenu)
        QCOMPARE(menu.at(0).at(0).toPoint(), target->mapToGlobal(QPoint(5, 5)));
    QCOMPARE(clear.count(), clearsSearchText ? 1 : 0);
    QCOMPARE(popup->isVisible(), !pasteCaption.isEmpty());
    if (pasteCaption.isEmpty())
        return;
    QCOMPARE(popup->actions().size(), 1);
    QAction *item = popup->actions().first();
    QCOMPARE(item->text(), pasteCaption);
    // Triggering the item asks to paste and search with the button's own name.
    item->trigger();
    QCOMPARE(paste.count(), 1);
    QCOMPARE(paste.at(0).at(0).toString(), name);
    // The popup really was shown, so it is hidden before the fixture goes away.
    popup->hide();
}

void TestFloatingIcon::clickReadsButDragOnlyMoves()
{
    Fixture f;
    QSignalSpy read(&f.icon, &FloatingIcon::readClicked);
    QSignalSpy moved(&f.icon, &FloatingIcon::moved);
    auto *button = f.find<QToolButton>("朗读按钮");

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(read.count(), 1);
    QCOMPARE(moved.count(), 0);

    // The drag of (40, −25) is sent in two moves; the icon must end at (540, 375) and report that
    // place once, without a read click.
    const QPoint start = button->mapToGlobal(QPoint(10, 10));
    const QPoint delta(40, -25);
    sendMouse(button, QEvent::MouseButtonPress, start, Qt::LeftButton);
    sendMouse(button, QEvent::MouseMove, start + delta / 2, Qt::LeftButton);
    sendMouse(button, QEvent::MouseMove, start + delta, Qt::LeftButton);
    sendMouse(button, QEvent::MouseButtonRelease, start + delta, Qt::NoButton);

    QCOMPARE(f.icon.pos(), QPoint(500, 400) + delta);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.at(0).at(0).toPoint(), QPoint(500, 400) + delta);
    QCOMPARE(read.count(), 1);
    QVERIFY(!button->isDown());

    // A jitter below the drag distance is still a click.
    sendMouse(button, QEvent::MouseButtonPress, start + delta, Qt::LeftButton);
    sendMouse(button, QEvent::MouseMove, start + delta + QPoint(1, 0), Qt::LeftButton);
    sendMouse(button, QEvent::MouseButtonRelease, start + delta + QPoint(1, 0), Qt::NoButton);
    QCOMPARE(read.count(), 2);
    QCOMPARE(f.icon.pos(), QPoint(500, 400) + delta);
}

void TestFloatingIcon::doubleClickOnTheLabelTogglesMainWindow()
{
    Fixture f;
    f.icon.setExtendedPanelOpen(true);
    QSignalSpy toggle(&f.icon, &FloatingIcon::toggleMainWindowRequested);
    QSignalSpy read(&f.icon, &FloatingIcon::readClicked);
    // Below the read button, left of the lower row's first button is the label
    // only.
    auto *label = f.find<QLabel>("悬浮标签");
    // x 1 lies left of both the read button and the lower row's first button, which start at x 2,
    // so only the label is hit there.
    QCOMPARE(f.icon.childAt(QPoint(1, 40)), label);
    // A double click on the label toggles the main window and is not taken as a read click.
    QTest::mouseDClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(1, 40));
    QCOMPARE(toggle.count(), 1);
    QCOMPARE(read.count(), 0);
}

void TestFloatingIcon::pointingTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    const QString window = QStringLiteral("按住可以移动，窗口悬浮图标！双击：显示/隐藏 Vellora主窗口！");
    QTest::newRow("window") << "悬浮图标" << window;
    QTest::newRow("label") << "悬浮标签" << window;
    QTest::newRow("read") << "朗读按钮"
                          << "单击：添加选中文本到Vellora并朗读（如果在朗读时没有"
                             "选中任何文本，单击相当于 "
                             "暂停/恢复 朗读！）";
    QTest::newRow("small") << "扩展按钮"
                           << "单击：打开扩展功能！";
    QTest::newRow("百度") << "百度"
                          << "单击：百度搜索选中文本！";
    QTest::newRow("谷歌") << "谷歌"
                          << "单击：谷歌搜索选中文本！";
    QTest::newRow("淘宝") << "淘宝"
                          << "单击：淘宝搜索选中文本！";
    QTest::newRow("谷歌翻译") << "谷歌翻译"
                              << "单击：谷歌翻译选中文本或网址！";
    QTest::newRow("有道翻译") << "有道翻译"
                              << "单击：有道翻译选中文本！";
    QTest::newRow("返回") << "返回"
                          << "单击：返回！右击：有[ * ]号时清空已有搜索文本";
}

void TestFloatingIcon::pointingTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    Fixture f;
    QSignalSpy status(&f.icon, &FloatingIcon::statusMessage);
    // The row for the window itself targets the icon; every other row looks up a child by name.
    QWidget *target = name == QStringLiteral("悬浮图标") ? &f.icon : f.find<QWidget>(name.toUtf8().constData());
    // Entering a widget must emit exactly one status message with that widget's text; the icon and
    // its label share one text.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(target->mapToGlobal(QPoint(1, 1))));
    QApplication::sendEvent(target, &enter);
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.at(0).at(0).toString(), text);
}

void TestFloatingIcon::drops_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("droppedText");

    // Local file URLs arrive as their local paths, with spaces and non-ASCII characters kept.
    QTest::newRow("files") << QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt")),
                                          QUrl::fromLocalFile(QStringLiteral("/tmp/b 文.txt"))}
                           << "" << QStringList{QStringLiteral("/tmp/a.txt"), QStringLiteral("/tmp/b 文.txt")} << "";
    QTest::newRow("text") << QList<QUrl>{} << "选中的一句话" << QStringList{} << "选中的一句话";
    // A web address is not a local file, so the drop falls back to the mime data's text.
    QTest::newRow("web address goes as text") << QList<QUrl>{QUrl(QStringLiteral("https://example.org/x"))}
                                              << "https://example.org/x" << QStringList{} << "https://example.org/x";
    QTest::newRow("nothing usable") << QList<QUrl>{} << "" << QStringList{} << "";
}

void TestFloatingIcon::drops()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, text);
    QFETCH(QStringList, files);
    QFETCH(QString, droppedText);
    Fixture f;
    QSignalSpy filesSpy(&f.icon, &FloatingIcon::filesDropped);
    QSignalSpy textSpy(&f.icon, &FloatingIcon::textDropped);
    QMimeData mime;
    // Formats are set only when given, so the empty rows carry no URLs or text at all.
    if (!urls.isEmpty())
        mime.setUrls(urls);
    if (!text.isEmpty())
        mime.setText(text);

    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&f.icon, &enter);
    // The drag enter is accepted only when the drop would yield files or text; a drop with neither
    // emits nothing.
    const bool usable = !files.isEmpty() || !droppedText.isEmpty();
    QCOMPARE(enter.isAccepted(), usable);

    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&f.icon, &drop);
    QCOMPARE(filesSpy.count(), files.isEmpty() ? 0 : 1);
    if (!files.isEmpty())
        QCOMPARE(filesSpy.at(0).at(0).toStringList(), files);
    QCOMPARE(textSpy.count(), droppedText.isEmpty() ? 0 : 1);
    if (!droppedText.isEmpty())
        QCOMPARE(textSpy.at(0).at(0).toString(), droppedText);
}

void TestFloatingIcon::readingMarkAndSearchStar()
{
    Fixture f;
    auto *mark = f.find<QLabel>("朗读标记");
    QVERIFY(!f.icon.readingMark());
    f.icon.setReadingMark(true);
    QVERIFY(f.icon.readingMark());
    QVERIFY(mark->isVisible());
    // The 9 by 9 reading mark covers the read button's top-left corner.
    QCOMPARE(mark->geometry(), QRect(0, 0, 9, 9));
    // The mark sits over the read button but lets its clicks through.
    QVERIFY(mark->testAttribute(Qt::WA_TransparentForMouseEvents));
    f.icon.setReadingMark(false);
    QVERIFY(mark->isHidden());

    f.icon.setExtendedPanelOpen(true);
    QToolButton *back = f.button(QStringLiteral("返回"));
    // The star area is 7 by 14 px from (25, 3) in the back button's own image; red appears there
    // only while the search text is marked.
    const QRect star(25, 3, 7, 14);
    QVERIFY(!hasRedIn(back->grab().toImage(), star));
    f.icon.setSearchTextMarked(true);
    QVERIFY(f.icon.searchTextMarked());
    QVERIFY(hasRedIn(back->grab().toImage(), star));
    f.icon.setSearchTextMarked(false);
    QVERIFY(!hasRedIn(back->grab().toImage(), star));
}

QTEST_MAIN(TestFloatingIcon)
#include "tst_floatingicon.moc"
