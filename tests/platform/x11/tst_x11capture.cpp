/*
 * Tests the X11 capture code against a live X server. X11SelectionSource must read PRIMARY from
 * owners that answer in UTF-8, answer only in Latin-1, or never answer, and also from no owner and
 * from xclip with a multi-megabyte text. X11MouseWatcher must report button presses and releases
 * with their positions, drop wheel steps and clicks made while not watching, and apply the pointer
 * map. makeCaptureBackends must choose backends from the environment. PrimaryOwner plays the other
 * program on a connection of its own, served while the test waits on its event loop. A FakeClock
 * drives the give-up timer, and m_keep holds one connection open for the whole run.
 */
#include "X11TestSupport.h"
#include "platform/x11/CaptureBackendFactory.h"
#include "platform/x11/X11Display.h"
#include "platform/x11/X11MouseWatcher.h"
#include "platform/x11/X11SelectionSource.h"

#include "fakes/FakeClock.h"

#include <QProcess>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTest>

#include <cstring>
#include <memory>
#include <vector>

using vellora::GlobalMouseWatcher;
using vellora::SelectionSource;
using vellora::X11Display;
using vellora::X11MouseWatcher;
using vellora::X11SelectionSource;
using vellora::XcbPtr;
using vellora::test::FakeClock;

namespace {

// The tools these tests drive the X server with.
const QStringList NeededTools{QStringLiteral("xdotool"), QStringLiteral("xclip")};

// What the X tests lack here, or "" when the X server and the helper programs are at
// hand.
enum class Answer {
    Utf8,      // gives the text as UTF8_STRING
    LatinOnly, // refuses UTF8_STRING, gives STRING
    Never,     // takes requests and does not answer
};

// Another program owning PRIMARY, on its own connection, answering as it is told while
// the test's event loop runs.
class PrimaryOwner {
public:
    // When the connection fails, the constructor returns at once and leaves the window as XCB_NONE
    // with no notifier.
    PrimaryOwner() : m_display({})
    {
        if (!m_display.isConnected())
            return;
        xcb_connection_t *c = m_display.connection();
        // A 1×1 window that is never mapped; it exists only to own the selection and to be named
        // in replies.
        m_window = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, m_window, m_display.root(), 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        m_utf8 = m_display.atom("UTF8_STRING");
        // When the X connection has data, the notifier calls serve, so requests get answered while
        // the test blocks in QSignalSpy::wait or QTRY_*.
        m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(c), QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { serve(); });
    }

    // Takes PRIMARY with this text; true once the server says this program owns it.
    bool own(const QByteArray &text, Answer answer)
    {
        // Stored first, because serve reads them for every request that follows.
        m_text = text;
        m_answer = answer;
        xcb_connection_t *c = m_display.connection();
        xcb_set_selection_owner(c, m_window, XCB_ATOM_PRIMARY, XCB_CURRENT_TIME);
        // Fetching the owner is a round trip, so it also flushes the set-owner request and
        // confirms the server applied it.
        XcbPtr<xcb_get_selection_owner_reply_t> owner(
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, XCB_ATOM_PRIMARY), nullptr));
        return owner && owner->owner == m_window;
    }

    // Counts held-back requests as well as answered ones, so an owner set to Never still shows
    // that it was asked.
    int requestsSeen() const { return int(m_pending.size()) + m_answered; }

    // Answers the requests held back; returns the X error code of the first answer that
    // could not be delivered (0 when all were).
    int answerHeldBack()
    {
        // Every held request is answered and the queue is emptied, but only the first error code
        // found is returned.
        int firstError = 0;
        for (const xcb_selection_request_event_t &request : m_pending) {
            const int error = reply(request, request.property);
            if (firstError == 0)
                firstError = error;
        }
        m_pending.clear();
        return firstError;
    }

private:
    void serve()
    {
        // Drains every event queued on the connection. Masking 0x80 clears the flag for sent
        // events, and any event that is not a selection request is ignored.
        while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(m_display.connection())}) {
            if ((event->response_type & ~0x80) != XCB_SELECTION_REQUEST)
                continue;
            // Copied out because the event is freed at the end of this iteration.
            const auto request = *reinterpret_cast<const xcb_selection_request_event_t *>(event.get());
            if (m_answer == Answer::Never) {
                m_pending.push_back(request);
                continue;
            }
            // LatinOnly refuses only the UTF8_STRING target, replying with property None. Any
            // other target, such as STRING, gets the stored bytes unchanged, so "caf\xe9" must
            // come out as "café".
            const bool refuse = m_answer == Answer::LatinOnly && request.target == m_utf8;
            reply(request, refuse ? xcb_atom_t(XCB_NONE) : request.property);
            ++m_answered;
        }
    }

    // Writes the text as an 8-bit property of the requested target type on the requestor's window,
    // unless property is None, then sends SelectionNotify. Both calls are checked, and
    // xcb_request_check waits for the server's verdict; e.g. XCB_WINDOW comes back when the
    // requestor's window is gone.
    int reply(const xcb_selection_request_event_t &request, xcb_atom_t property)
    {
        xcb_connection_t *c = m_display.connection();
        std::vector<xcb_void_cookie_t> cookies;
        if (property != XCB_NONE)
            cookies.push_back(xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, request.requestor, property,
                                                          request.target, 8, uint32_t(m_text.size()),
                                                          m_text.constData()));
        // A notify whose property is None tells the requester that the conversion was refused.
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = property;
        // With propagate 0 and no event mask, the event goes to the client that created the
        // requestor window.
        cookies.push_back(xcb_send_event_checked(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                                                 reinterpret_cast<const char *>(&notify)));
        int firstError = 0;
        for (const xcb_void_cookie_t cookie : cookies) {
            XcbPtr<xcb_generic_error_t> error(xcb_request_check(c, cookie));
            if (error && firstError == 0)
                firstError = error->error_code;
        }
        return firstError;
    }

    X11Display m_display;
    xcb_window_t m_window = XCB_NONE;
    xcb_atom_t m_utf8 = XCB_NONE;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QByteArray m_text;
    Answer m_answer = Answer::Utf8;
    // Requests held by the Never mode until answerHeldBack runs.
    std::vector<xcb_selection_request_event_t> m_pending;
    // Requests answered at once by serve.
    int m_answered = 0;
};

// Leaves PRIMARY without an owner.
void clearPrimary(const X11Display &display)
{
    xcb_connection_t *c = display.connection();
    xcb_set_selection_owner(c, XCB_NONE, XCB_ATOM_PRIMARY, XCB_CURRENT_TIME);
    // The round trip makes sure the server has processed the owner change before the test goes on.
    XcbPtr<xcb_get_input_focus_reply_t> sync(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// XCB_NONE both when PRIMARY has no owner and when the reply fails.
xcb_window_t primaryOwner(const X11Display &display)
{
    xcb_connection_t *c = display.connection();
    XcbPtr<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, XCB_ATOM_PRIMARY), nullptr));
    return owner ? owner->owner : xcb_window_t(XCB_NONE);
}

bool xdotool(const QStringList &arguments)
{
    // True only when xdotool ran and exited with status 0.
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

} // namespace

class TestX11Capture : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Xvfb starts afresh when its last client leaves: one connection stays for the
        // run.
        if (vellora::test::missingX11(NeededTools).isEmpty())
            m_keep = std::make_unique<X11Display>(QByteArray());
    }

    void selectionArrivesAsTheOwnerGivesIt_data()
    {
        QTest::addColumn<QByteArray>("offered");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("english") << QByteArray("Read this sentence.") << int(Answer::Utf8)
                                 << QStringLiteral("Read this sentence.");
        QTest::newRow("chinese, lines kept") << QStringLiteral("朗读这句话。\n第二行").toUtf8() << int(Answer::Utf8)
                                             << QStringLiteral("朗读这句话。\n第二行");
        QTest::newRow("owner with an empty selection") << QByteArray() << int(Answer::Utf8) << QString();
        QTest::newRow("owner offering only Latin-1")
            << QByteArray("caf\xe9") << int(Answer::LatinOnly) << QStringLiteral("café");
    }

    void selectionArrivesAsTheOwnerGivesIt()
    {
        REQUIRE_X11(NeededTools);
        QFETCH(QByteArray, offered);
        QFETCH(int, answer);
        QFETCH(QString, expected);
        PrimaryOwner owner;
        QVERIFY(owner.own(offered, Answer(answer)));
        FakeClock clock;
        // The FakeClock timer means the give-up time passes only when the test advances it;
        // arrival is awaited on the real event loop.
        X11SelectionSource source({}, clock.createTimer());
        QVERIFY2(source.isConnected(), qPrintable(source.connectionError()));
        QSignalSpy arrived(&source, &SelectionSource::selectionArrived);

        source.requestSelection();
        QCOMPARE(arrived.count(), 0); // never inside the call
        QVERIFY(arrived.wait());
        QCOMPARE(arrived.count(), 1);
        QCOMPARE(arrived.at(0).at(0).toString(), expected);
        // The text must have come through the owner, not from some other source.
        QVERIFY(owner.requestsSeen() >= 1);
    }

    void noOwnerGivesEmptyText()
    {
        REQUIRE_X11(NeededTools);
        // Makes sure no owner is left, so the source finds none and has to answer with empty text.
        clearPrimary(*m_keep);
        FakeClock clock;
        X11SelectionSource source({}, clock.createTimer());
        QSignalSpy arrived(&source, &SelectionSource::selectionArrived);

        source.requestSelection();
        QVERIFY(arrived.wait());
        QCOMPARE(arrived.count(), 1);
        QCOMPARE(arrived.at(0).at(0).toString(), QString());
    }

    // An owner that takes the request and never answers: "" at the give-up time, not
    // before; its late answer reaches nothing, and the next request gets the new answer.
    void silentOwnerIsGivenUpOn()
    {
        REQUIRE_X11(NeededTools);
        PrimaryOwner owner;
        QVERIFY(owner.own("stale", Answer::Never));
        FakeClock clock;
        X11SelectionSource source({}, clock.createTimer());
        QSignalSpy arrived(&source, &SelectionSource::selectionArrived);

        // Two requests are made, but at kGiveUpMs − 1 nothing has arrived; the last millisecond
        // brings exactly one empty result for both.
        source.requestSelection();
        QTRY_COMPARE(owner.requestsSeen(), 1);
        source.requestSelection(); // joins the request under way
        clock.advance(X11SelectionSource::kGiveUpMs - 1);
        QCOMPARE(arrived.count(), 0);
        clock.advance(1);
        QCOMPARE(arrived.count(), 1);
        QCOMPARE(arrived.at(0).at(0).toString(), QString());

        // The window that asked is gone: the late answer cannot be delivered.
        QCOMPARE(owner.answerHeldBack(), int(XCB_WINDOW));
        // The same owner now answers, and the new request must get "fresh", not the held "stale".
        QVERIFY(owner.own("fresh", Answer::Utf8));
        source.requestSelection();
        QVERIFY(arrived.wait());
        QCOMPARE(arrived.count(), 2);
        QCOMPARE(arrived.at(1).at(0).toString(), QStringLiteral("fresh"));
    }

    // Text selected in another program (xclip), large enough that it is sent in pieces.
    void largeSelectionOfAnotherProgramArrivesWhole()
    {
        REQUIRE_X11(NeededTools);
        clearPrimary(*m_keep);
        QByteArray text;
        // Lines are added until the text reaches at least 5 MiB; each line mixes Chinese and
        // ASCII.
        for (int i = 0; text.size() < 5 * 1024 * 1024; ++i)
            text += QStringLiteral("第%1句：the quick brown fox.\n").arg(i).toUtf8();
        QProcess xclip;
        xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("primary"),
                                              QStringLiteral("-i"), QStringLiteral("-quiet")});
        QVERIFY(xclip.waitForStarted());
        xclip.write(text);
        xclip.closeWriteChannel();
        // Waits until xclip actually owns PRIMARY, since before that the source would find no
        // owner.
        QTRY_VERIFY(primaryOwner(*m_keep) != XCB_NONE);

        FakeClock clock;
        X11SelectionSource source({}, clock.createTimer());
        QSignalSpy arrived(&source, &SelectionSource::selectionArrived);
        source.requestSelection();
        // A generous real-time wait, because the text arrives in many pieces.
        QVERIFY(arrived.wait(30'000));
        const QString got = arrived.at(0).at(0).toString();
        xclip.terminate();
        xclip.waitForFinished();
        // The lengths are compared first, so a mismatch shows up as a short message before the
        // full comparison.
        QCOMPARE(got.size(), QString::fromUtf8(text).size());
        QVERIFY(got == QString::fromUtf8(text));
    }

    void mouseButtonsArriveWithPositions_data()
    {
        QTest::addColumn<QString>("xdotoolButton");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("expected");
        QTest::newRow("right") << QStringLiteral("3") << QPoint(100, 200) << 3;
        QTest::newRow("left, screen corner") << QStringLiteral("1") << QPoint(0, 0) << 1;
        QTest::newRow("middle") << QStringLiteral("2") << QPoint(1279, 1023) << 2;
    }

    void mouseButtonsArriveWithPositions()
    {
        REQUIRE_X11(NeededTools);
        QFETCH(QString, xdotoolButton);
        QFETCH(QPoint, at);
        QFETCH(int, expected);
        X11MouseWatcher watcher;
        QVERIFY2(watcher.isAvailable(), qPrintable(watcher.unavailableReason()));
        QSignalSpy pressed(&watcher, &GlobalMouseWatcher::buttonPressed);
        QSignalSpy released(&watcher, &GlobalMouseWatcher::buttonReleased);
        watcher.setWatching(true);

        // A wheel step first: it must not arrive, so the first press seen is the button.
        QVERIFY(xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                         QStringLiteral("click"), QStringLiteral("4"), QStringLiteral("click"), xdotoolButton}));
        QTRY_COMPARE(released.count(), 1);
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(pressed.at(0).at(0).toInt(), expected);
        QCOMPARE(pressed.at(0).at(1).toPoint(), at);
        QCOMPARE(released.at(0).at(0).toInt(), expected);
        QCOMPARE(released.at(0).at(1).toPoint(), at);
    }

    void noButtonsWhileNotWatching()
    {
        REQUIRE_X11(NeededTools);
        X11MouseWatcher watcher;
        QSignalSpy pressed(&watcher, &GlobalMouseWatcher::buttonPressed);
        watcher.setWatching(true);
        // The right click made while not watching must be lost; the only press seen is the left
        // click made after watching starts again.
        watcher.setWatching(false);
        QVERIFY(xdotool({QStringLiteral("click"), QStringLiteral("3")}));
        watcher.setWatching(true);
        QVERIFY(xdotool({QStringLiteral("click"), QStringLiteral("1")}));
        QTRY_COMPARE(pressed.count(), 1);
        QCOMPARE(pressed.at(0).at(0).toInt(), 1);
    }

    // A left-handed pointer map: the button the device reports as 1 is the user's 3.
    void pointerMapIsApplied()
    {
        REQUIRE_X11(NeededTools);
        xcb_connection_t *c = m_keep->connection();
        XcbPtr<xcb_get_pointer_mapping_reply_t> old(
            xcb_get_pointer_mapping_reply(c, xcb_get_pointer_mapping(c), nullptr));
        QVERIFY(old);
        // Copied out because the reply buffer is freed with the reply.
        std::vector<uint8_t> original(xcb_get_pointer_mapping_map(old.get()),
                                      xcb_get_pointer_mapping_map(old.get()) +
                                          xcb_get_pointer_mapping_map_length(old.get()));
        QVERIFY(original.size() >= 3);
        std::vector<uint8_t> swapped = original;
        // Swaps the first and third entries, so physical button 1 reports as 3.
        std::swap(swapped[0], swapped[2]);

        X11MouseWatcher watcher;
        QSignalSpy pressed(&watcher, &GlobalMouseWatcher::buttonPressed);
        watcher.setWatching(true);
        XcbPtr<xcb_set_pointer_mapping_reply_t> set(xcb_set_pointer_mapping_reply(
            c, xcb_set_pointer_mapping(c, uint8_t(swapped.size()), swapped.data()), nullptr));
        QVERIFY(set && set->status == XCB_MAPPING_STATUS_SUCCESS);
        // The click's result and the reported button are checked only after the original map has
        // been set back.
        const bool clicked = xdotool({QStringLiteral("click"), QStringLiteral("1")});
        QTRY_COMPARE(pressed.count(), 1);
        const int button = pressed.at(0).at(0).toInt();
        // Puts the user's map back on the shared server.
        XcbPtr<xcb_set_pointer_mapping_reply_t> back(xcb_set_pointer_mapping_reply(
            c, xcb_set_pointer_mapping(c, uint8_t(original.size()), original.data()), nullptr));
        QVERIFY(clicked);
        QCOMPARE(button, 3);
    }

    void factoryChoosesBySession_data()
    {
        QTest::addColumn<QString>("sessionType");
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("x11");
        QTest::addColumn<QString>("message");
        // A Wayland session does not get X11 even with DISPLAY set, and x11 without a display does
        // not either; only x11 with the real DISPLAY gets the X11 backends.
        QTest::newRow("wayland") << QStringLiteral("wayland") << QStringLiteral(":0") << false
                                 << vellora::captureUnavailableMessage();
        QTest::newRow("no display") << QStringLiteral("x11") << QString() << false
                                    << vellora::captureUnavailableMessage();
        QTest::newRow("x11") << QStringLiteral("x11") << qEnvironmentVariable("DISPLAY") << true << QString();
    }

    void factoryChoosesBySession()
    {
        QFETCH(QString, sessionType);
        QFETCH(QString, display);
        QFETCH(bool, x11);
        QFETCH(QString, message);
        // Only the X11 row needs the server; the other rows run anywhere.
        if (x11)
            REQUIRE_X11(NeededTools);
        // Built from scratch, so the process's own variables play no part.
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), sessionType);
        if (!display.isEmpty())
            environment.insert(QStringLiteral("DISPLAY"), display);
        const vellora::CaptureBackends backends = vellora::makeCaptureBackends(environment);
        // Both backends exist in every row, X11 or not, so callers get objects even when capture
        // is unavailable.
        QVERIFY(backends.selection && backends.mouse);
        QCOMPARE(dynamic_cast<X11SelectionSource *>(backends.selection.get()) != nullptr, x11);
        QCOMPARE(dynamic_cast<X11MouseWatcher *>(backends.mouse.get()) != nullptr, x11);
        QCOMPARE(backends.mouse->isAvailable(), x11);
        QCOMPARE(backends.unavailableMessage, message);
    }

    // An X server that cannot be reached: nulls, and the message names the failure.
    void unreachableServerSaysWhatIsMissing()
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("x11"));
        // A display that the test expects to have no server behind it.
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":999"));
        const vellora::CaptureBackends backends = vellora::makeCaptureBackends(environment);
        QVERIFY(!backends.mouse->isAvailable());
        QVERIFY(backends.unavailableMessage.contains(QStringLiteral(":999")));
        QSignalSpy arrived(backends.selection.get(), &SelectionSource::selectionArrived);
        // Even with the connection failed, a request still ends with one signal carrying empty
        // text.
        backends.selection->requestSelection();
        QVERIFY(arrived.wait());
        QCOMPARE(arrived.at(0).at(0).toString(), QString());
    }

private:
    // Keeps the X server from restarting between tests.
    std::unique_ptr<X11Display> m_keep;
};

QTEST_GUILESS_MAIN(TestX11Capture)
#include "tst_x11capture.moc"
