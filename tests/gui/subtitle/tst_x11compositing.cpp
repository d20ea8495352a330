#include "platform/x11/X11CompositingProbe.h"
#include "platform/x11/X11Display.h"

#include <QTest>

using namespace vellora;

// Under the test's X server (Xvfb) no compositor runs until the test plays one: a
// compositing manager is whoever owns _NET_WM_CM_S<screen>.
class X11CompositingTest : public QObject {
    Q_OBJECT
private slots:
    void answersWhetherTheSelectionIsOwned();
    void noServerMeansNoCompositor();
};

void X11CompositingTest::answersWhetherTheSelectionIsOwned()
{
    X11Display display({});
    if (!display.isConnected())
        QSKIP("needs an X server (run under scripts/headless-env.sh)");
    const X11CompositingProbe probe;
    QVERIFY(!probe.isCompositing());

    xcb_connection_t *connection = display.connection();
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, display.root(), 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(display.screenNumber());
    xcb_set_selection_owner(connection, window, display.atom(name.constData()), XCB_CURRENT_TIME);
    xcb_flush(connection);
    QVERIFY(probe.isCompositing());

    xcb_destroy_window(connection, window); // the selection goes with its owner
    // A round trip, so the server has handled the destruction before it is asked again.
    XcbPtr<xcb_get_input_focus_reply_t> sync(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    QVERIFY(!probe.isCompositing());
}

void X11CompositingTest::noServerMeansNoCompositor()
{
    const X11CompositingProbe probe(":97");
    QVERIFY(!probe.isCompositing());
}

QTEST_GUILESS_MAIN(X11CompositingTest)
#include "tst_x11compositing.moc"
