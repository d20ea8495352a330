/*
 * Tests FullScreen against RecordingWindow, a FullScreenWindow that keeps its state in plain
 * fields and logs every change as a string, so each case compares the exact calls and their order.
 * Entering maximises unless already maximised and sets always-on-top unless already on. It hides
 * the frame only in the plain style, then lays out for full screen. Leaving restores the window,
 * shows the plain frame again and lays out normally. It turns always-on-top off only if entering
 * turned it on and it is still on. Only pages 0 and 1 can enter, and each change emits
 * fullScreenChanged with the new state.
 */
#include "core/shell/FullScreen.h"

#include <QSignalSpy>
#include <QTest>

using namespace vellora;

namespace {

// A window that records what full screen did to it.
class RecordingWindow final : public FullScreenWindow {
public:
    // The fields are public, so a test can set the starting state, or change it behind FullScreen,
    // without a call being logged.
    int page = 0;
    bool maximised = false;
    bool onTop = false;
    bool plain = true;
    bool plainFrameShown = true;
    bool fullScreenLayout = false;
    QStringList calls;

    int currentPage() const override { return page; }
    bool isMaximised() const override { return maximised; }
    void maximise() override
    {
        maximised = true;
        calls << QStringLiteral("maximise");
    }
    void restore() override
    {
        maximised = false;
        calls << QStringLiteral("restore");
    }
    bool isAlwaysOnTop() const override { return onTop; }
    void setAlwaysOnTop(bool on) override
    {
        onTop = on;
        calls << (on ? QStringLiteral("top on") : QStringLiteral("top off"));
    }
    bool usesPlainStyle() const override { return plain; }
    void setPlainFrameShown(bool shown) override
    {
        plainFrameShown = shown;
        calls << (shown ? QStringLiteral("frame shown") : QStringLiteral("frame hidden"));
    }
    void layOut(bool fullScreen) override
    {
        fullScreenLayout = fullScreen;
        calls << (fullScreen ? QStringLiteral("full layout") : QStringLiteral("normal layout"));
    }
};

} // namespace

class TestFullScreen : public QObject {
    Q_OBJECT
private slots:
    void enterAndLeave_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<bool>("onTop");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<QStringList>("enterCalls");
        QTest::addColumn<QStringList>("leaveCalls");
        // l splits a comma-joined list, so each call sequence reads as one string per row.
        const auto l = [](const char *joined) { return QString::fromUtf8(joined).split(u','); };
        QTest::newRow("plain, normal, not on top")
            << 0 << false << false << true << l("maximise,top on,frame hidden,full layout")
            << l("restore,top off,frame shown,normal layout");
        // Already on top: there is neither a top on when entering nor a top off when leaving.
        QTest::newRow("role page, already on top stays on top")
            << 1 << false << true << true << l("maximise,frame hidden,full layout")
            << l("restore,frame shown,normal layout");
        // Already maximised: no maximise call is made, yet leaving still calls restore.
        QTest::newRow("maximised before is restored after")
            << 0 << true << false << true << l("top on,frame hidden,full layout")
            << l("restore,top off,frame shown,normal layout");
        // A non-plain style makes no frame calls in either direction.
        QTest::newRow("skinned style keeps its frame")
            << 0 << false << false << false << l("maximise,top on,full layout") << l("restore,top off,normal layout");
    }
    void enterAndLeave()
    {
        QFETCH(int, page);
        QFETCH(bool, maximised);
        QFETCH(bool, onTop);
        QFETCH(bool, plain);
        QFETCH(QStringList, enterCalls);
        QFETCH(QStringList, leaveCalls);
        RecordingWindow window;
        window.page = page;
        window.maximised = maximised;
        window.onTop = onTop;
        window.plain = plain;
        FullScreen fullScreen(window);
        QSignalSpy changes(&fullScreen, &FullScreen::fullScreenChanged);

        fullScreen.toggle();
        QVERIFY(fullScreen.isOn());
        QCOMPARE(window.calls, enterCalls);
        // setTopmost() tells whether FullScreen itself turned always-on-top on, which is true only
        // when the window was not on top before.
        QCOMPARE(fullScreen.setTopmost(), !onTop);
        QVERIFY(window.onTop);
        QVERIFY(window.maximised);

        window.calls.clear();
        fullScreen.toggle();
        QVERIFY(!fullScreen.isOn());
        QCOMPARE(window.calls, leaveCalls);
        QCOMPARE(window.onTop, onTop);
        QVERIFY(!window.maximised);
        QVERIFY(window.plainFrameShown);
        QVERIFY(!window.fullScreenLayout);
        // After leaving, setTopmost() reads false again.
        QVERIFY(!fullScreen.setTopmost());
        // One signal per toggle, carrying the new state: true on entering, false on leaving.
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes.at(0).at(0).toBool(), true);
        QCOMPARE(changes.at(1).at(0).toBool(), false);
    }

    void toggleOnlyEntersFromTheReadingPages_data()
    {
        QTest::addColumn<int>("page");
        // Pages 2 to 4 refuse full screen: toggle makes no call, not even a layout, and emits no
        // signal.
        QTest::newRow("timed") << 2;
        QTest::newRow("settings") << 3;
        QTest::newRow("help") << 4;
    }
    void toggleOnlyEntersFromTheReadingPages()
    {
        QFETCH(int, page);
        RecordingWindow window;
        window.page = page;
        FullScreen fullScreen(window);
        QSignalSpy changes(&fullScreen, &FullScreen::fullScreenChanged);
        fullScreen.toggle();
        QVERIFY(!fullScreen.isOn());
        QVERIFY(window.calls.isEmpty());
        QVERIFY(changes.isEmpty());
    }

    // Should the page change while full screen is on, the toggle still leaves.
    void leavingWorksFromAnyPage()
    {
        RecordingWindow window;
        FullScreen fullScreen(window);
        fullScreen.toggle();
        // The page becomes one from which full screen could not have been entered.
        window.page = 3;
        fullScreen.toggle();
        QVERIFY(!fullScreen.isOn());
        QVERIFY(!window.fullScreenLayout);
    }

    void leaveDoesNothingInNormalDisplay()
    {
        RecordingWindow window;
        FullScreen fullScreen(window);
        // Leaving while not in full screen makes no calls at all.
        fullScreen.leave();
        QVERIFY(window.calls.isEmpty());
        fullScreen.toggle();
        fullScreen.leave();
        QVERIFY(!fullScreen.isOn());
        // leave() goes through the same steps as a second toggle, ending with the normal layout.
        QCOMPARE(window.calls.last(), QStringLiteral("normal layout"));
    }

    // Somebody took always-on-top away during full screen: leaving does not flip it back on.
    void onTopSwitchedOffMeanwhileStaysOff()
    {
        RecordingWindow window;
        FullScreen fullScreen(window);
        fullScreen.toggle();
        // The field is set directly, so nothing is logged, although entering had turned
        // always-on-top on.
        window.onTop = false;
        window.calls.clear();
        fullScreen.leave();
        QVERIFY(!window.onTop);
        // Leaving finds always-on-top already off and makes no always-on-top call either way.
        QVERIFY(!window.calls.contains(QStringLiteral("top off")));
        QVERIFY(!window.calls.contains(QStringLiteral("top on")));
    }
};

QTEST_GUILESS_MAIN(TestFullScreen)
#include "tst_fullscreen.moc"
