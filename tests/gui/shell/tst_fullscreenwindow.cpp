/*
 * Tests how FullScreen drives MainWindow in and out of full screen. The Rig pairs a shown window
 * with a FullScreen and connects the window's leave request to FullScreen::leave, the way the
 * program wires it. Entering must fill the screen with the editor alone, keep the window on top,
 * and show only the reading menu and an exit item. Leaving must restore the earlier rectangle, the
 * on-top state, the menus and the editor's place under the tabs. Escape and the exit item leave,
 * and toggling while the settings page is shown does nothing. Geometry checks use QTRY_ because
 * the window system applies changes asynchronously.
 */
#include "gui/shell/MainWindow.h"

#include "core/shell/FullScreen.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

using namespace vellora;

namespace {

// The main window with full screen wired the way the program does it.
struct Rig {
    MainWindow window;
    // Built after window, which it takes, because members are constructed in declaration order.
    FullScreen fullScreen{window};

    Rig()
    {
        QObject::connect(&window, &MainWindow::leaveFullScreenRequested, &fullScreen, &FullScreen::leave);
        // A known normal rectangle that leaving full screen must give back.
        window.setGeometry(100, 80, 720, 580);
        window.show();
    }
    bool exposed() { return QTest::qWaitForWindowExposed(&window); }
    void settle()
    {
        // The window system answers state changes asynchronously.
        QCoreApplication::processEvents();
    }
};

} // namespace

class TestFullScreenWindow : public QObject {
    Q_OBJECT
private slots:
    // The rows cover the three earlier states that leaving must restore: plain, maximised and
    // already on top.
    void enteringFillsTheScreenWithTheEditorAndLeavingRestores_data()
    {
        QTest::addColumn<bool>("maximisedBefore");
        QTest::addColumn<bool>("onTopBefore");
        QTest::newRow("normal window") << false << false;
        QTest::newRow("maximised window") << true << false;
        QTest::newRow("always on top") << false << true;
    }
    void enteringFillsTheScreenWithTheEditorAndLeavingRestores()
    {
        QFETCH(bool, maximisedBefore);
        QFETCH(bool, onTopBefore);
        Rig rig;
        QVERIFY(rig.exposed());
        const QRect normal = rig.window.geometry();
        if (onTopBefore)
            rig.window.setAlwaysOnTop(true);
        if (maximisedBefore)
            rig.window.maximise();
        QTRY_COMPARE(rig.window.isMaximised(), maximisedBefore);
        // Created after the setup, so only the changes made by entering and leaving are counted.
        QSignalSpy onTop(&rig.window, &MainWindow::alwaysOnTopChanged);

        rig.fullScreen.toggle();
        QVERIFY(rig.fullScreen.isOn());
        const QRect screen = rig.window.screen()->geometry();
        QTRY_COMPARE(rig.window.geometry().size(), screen.size());
        QVERIFY(rig.window.isAlwaysOnTop());
        QVERIFY(!rig.window.tabs()->isVisible());
        QVERIFY(rig.window.editor()->isVisible());
        // The editor may fall short of the screen width by at most one pixel.
        QTRY_VERIFY(rig.window.editor()->width() >= screen.width() - 1);
        QVERIFY(rig.window.editor()->height() >= rig.window.centralWidget()->height() - 1);
        QVERIFY(!rig.window.fileMenu()->menuAction()->isVisible());
        QVERIFY(!rig.window.editMenu()->menuAction()->isVisible());
        QVERIFY(!rig.window.otherMenu()->menuAction()->isVisible());
        QVERIFY(rig.window.readingMenu()->menuAction()->isVisible());
        QVERIFY(rig.window.exitFullScreenAction()->isVisible());

        rig.fullScreen.toggle();
        QVERIFY(!rig.fullScreen.isOn());
        // Maximised before or not, the window comes back to its earlier rectangle.
        QTRY_COMPARE(rig.window.geometry(), normal);
        QVERIFY(!rig.window.isMaximised());
        QCOMPARE(rig.window.isAlwaysOnTop(), onTopBefore);
        // On top is switched on when entering and off when leaving, which sends two signals,
        // unless the window was on top already, in which case it stays and nothing is sent.
        QCOMPARE(onTop.size(), onTopBefore ? 0 : 2);
        QVERIFY(rig.window.isVisible());
        QVERIFY(rig.window.tabs()->isVisible());
        QVERIFY(rig.window.statusLabel()->isVisible());
        QVERIFY(rig.window.fileMenu()->menuAction()->isVisible());
        QVERIFY(rig.window.otherMenu()->menuAction()->isVisible());
        QVERIFY(!rig.window.exitFullScreenAction()->isVisible());
        // The editor is back in its panel's column, under the tab control.
        QTRY_VERIFY(rig.window.editor()->mapTo(&rig.window, QPoint(0, 0)).y() >
                    rig.window.tabs()->mapTo(&rig.window, QPoint(0, 0)).y());
        // Index 0: the editor is put back as the first item of its panel's layout.
        QCOMPARE(rig.window.editorPanelLayout()->indexOf(rig.window.editor()), 0);
    }

    void escapeLeavesOnlyInFullScreen()
    {
        Rig rig;
        QVERIFY(rig.exposed());
        QSignalSpy requests(&rig.window, &MainWindow::leaveFullScreenRequested);
        QTest::keyRelease(rig.window.editor(), Qt::Key_Escape);
        QVERIFY(requests.isEmpty());
        QVERIFY(!rig.fullScreen.isOn());

        rig.fullScreen.toggle();
        // A key other than Escape must not leave.
        QTest::keyRelease(rig.window.editor(), Qt::Key_A);
        QVERIFY(rig.fullScreen.isOn());
        QTest::keyRelease(rig.window.editor(), Qt::Key_Escape);
        // Escape only asks to leave; FullScreen leaves because Rig connected the request to leave.
        QCOMPARE(requests.size(), 1);
        QVERIFY(!rig.fullScreen.isOn());
    }

    void exitItemLeaves()
    {
        Rig rig;
        QVERIFY(rig.exposed());
        rig.fullScreen.toggle();
        rig.window.exitFullScreenAction()->trigger();
        QVERIFY(!rig.fullScreen.isOn());
        QVERIFY(!rig.window.showsFullScreenLayout());
    }

    void toggleFromTheSettingsPageDoesNothing()
    {
        Rig rig;
        QVERIFY(rig.exposed());
        rig.window.tabs()->setCurrentIndex(MainWindow::SettingsPage);
        const QRect before = rig.window.geometry();
        rig.fullScreen.toggle();
        // Processing events gives any deferred change a chance to show before the checks.
        rig.settle();
        QVERIFY(!rig.fullScreen.isOn());
        QVERIFY(!rig.window.isAlwaysOnTop());
        QVERIFY(!rig.window.showsFullScreenLayout());
        QCOMPARE(rig.window.geometry(), before);
        QVERIFY(rig.window.fileMenu()->menuAction()->isVisible());
    }
};

QTEST_MAIN(TestFullScreenWindow)
#include "tst_fullscreenwindow.moc"
