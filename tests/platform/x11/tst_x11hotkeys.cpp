/*
 * Exercises the X11 hotkey backend against a live X server. Each test registers key combinations
 * on an X11HotkeyBackend, sends key presses through the external xdotool program, and counts the
 * backend's activated signals with a QSignalSpy. OtherClient opens a separate xcb connection, so
 * grabs held by another program can be set up and checked against. The data-driven rows pair a
 * KeyCombination with xdotool's name for the same keys. Further tests cover the factory that picks
 * a backend from environment variables, and a backend that refuses registrations and then emits
 * unavailable.
 */
#include "X11TestSupport.h"
#include "platform/x11/HotkeyBackendFactory.h"
#include "platform/x11/UnavailableHotkeyBackend.h"
#include "platform/x11/X11HotkeyBackend.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <utility>

using vellora::HotkeyBackend;
using vellora::KeyCombination;
using vellora::UnavailableHotkeyBackend;
using vellora::X11HotkeyBackend;

// Registers KeyCombination with Qt's meta-type system, so QTest data columns can hold it and
// QFETCH can read it back.
Q_DECLARE_METATYPE(vellora::KeyCombination)

namespace {

// The tools these tests drive the X server with.
const QStringList NeededTools{QStringLiteral("xdotool")};

KeyCombination combo(bool ctrl, bool shift, bool alt, const QString &key)
{
    // The flags are passed by position, so their order here has to match the member order of
    // KeyCombination.
    return KeyCombination{ctrl, shift, alt, key};
}

KeyCombination altZ()
{
    return combo(false, false, true, QStringLiteral("Z"));
}

// What the X tests lack here, or "" when the X server and xdotool are at hand.
// Sends keys as from the keyboard, in xdotool's names ("alt+z").
bool press(const QString &keys)
{
    // QProcess::execute waits for xdotool to finish and returns its exit code. It returns a
    // negative value when the program cannot start or crashes, so anything other than 0 counts as
    // failure.
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}) == 0;
}

// Lights a lock key for the length of a test, and puts it out again afterwards.
class LitLock {
public:
    // Pressing a lock key toggles it, so pressing it again in the destructor restores the earlier
    // state. An empty key presses nothing at all.
    explicit LitLock(QString key) : m_key(std::move(key))
    {
        if (!m_key.isEmpty())
            m_ok = press(m_key);
    }
    ~LitLock()
    {
        if (!m_key.isEmpty())
            press(m_key);
    }
    bool ok() const { return m_ok; }

private:
    QString m_key;
    // Starts true so that a LitLock with an empty key reports success.
    bool m_ok = true;
};

// Another program on the same server, holding one exact key and modifier state.
class OtherClient {
public:
    // xcb_connect reads DISPLAY when given null. Even a failed connection returns an object, so
    // the error check comes before reading the setup, and on failure m_root stays XCB_NONE.
    OtherClient() : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (!xcb_connection_has_error(m_connection))
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    // Connection state is judged only by whether a root window was found.
    bool connected() const { return m_root != XCB_NONE; }
    // Disconnecting also ends any grabs this client still holds on the server.
    ~OtherClient() { xcb_disconnect(m_connection); }

    // The key giving keysym without modifiers.
    xcb_keycode_t keycodeOf(xcb_keysym_t keysym)
    {
        const xcb_setup_t *setup = xcb_get_setup(m_connection);
        // Keycodes run from min to max inclusive; with min 8 and max 255, count is 248.
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_generic_error_t *error = nullptr;
        auto *map = xcb_get_keyboard_mapping_reply(
            m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, uint8_t(count)), &error);
        if (!map) {
            // The error pointer may be null here, and std::free accepts null.
            qWarning("GetKeyboardMapping failed: error %d", error ? error->error_code : -1);
            std::free(error);
            return 0;
        }
        xcb_keycode_t found = 0;
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map);
        // The loop stops at the first match. A result of 0 means "not found", because X never
        // assigns keycode 0.
        for (int i = 0; i < count && found == 0; ++i) {
            // The reply holds keysyms_per_keycode entries per keycode, and the first entry is the
            // unmodified symbol. For example, with 7 per keycode and min 8, i = 30 reads entry
            // 210, which is keycode 38.
            if (syms[i * map->keysyms_per_keycode] == keysym)
                found = xcb_keycode_t(setup->min_keycode + i);
        }
        std::free(map);
        return found;
    }

    bool grab(xcb_keycode_t key, uint16_t modifiers)
    {
        // The checked request together with xcb_request_check waits for the server's verdict. A
        // key already grabbed by another client comes back as an error rather than passing
        // silently.
        xcb_generic_error_t *error = xcb_request_check(
            m_connection, xcb_grab_key_checked(m_connection, 1, m_root, modifiers, key, XCB_GRAB_MODE_ASYNC,
                                               XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return error == nullptr;
    }

    void ungrab(xcb_keycode_t key, uint16_t modifiers)
    {
        xcb_ungrab_key(m_connection, key, m_root, modifiers);
        // The ungrab is sent unchecked. The GetInputFocus round trip forces the server to process
        // it before this returns, so the next client already sees the key as free.
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

private:
    xcb_connection_t *m_connection;
    xcb_window_t m_root = XCB_NONE;
};

} // namespace

class TestX11Hotkeys : public QObject {
    Q_OBJECT
private slots:
    // Xvfb starts afresh when its last client leaves, refusing connections meanwhile:
    // one connection held for the whole run keeps the tests' own connections apart.
    void initTestCase()
    {
        // Connects only when DISPLAY is set; otherwise m_keepServer stays null and cleanup skips
        // it.
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))
            m_keepServer = xcb_connect(nullptr, nullptr);
    }

    void cleanupTestCase()
    {
        // A non-null pointer is released even when the connection failed, since xcb returns an
        // object in that case too.
        if (m_keepServer)
            xcb_disconnect(m_keepServer);
    }

    void pressedCombinationActivatesItsHotkey_data()
    {
        QTest::addColumn<KeyCombination>("combination");
        QTest::addColumn<QString>("keys");
        // The combination column uses the backend's key names, including alternates such as "←"
        // and "空格". The keys column uses X keysym names that xdotool accepts, such as Left, Next
        // or KP_Add.
        QTest::newRow("Alt+ Z") << altZ() << QStringLiteral("alt+z");
        QTest::newRow("Ctrl+Shift+ ←") << combo(true, true, false, QStringLiteral("←"))
                                       << QStringLiteral("ctrl+shift+Left");
        QTest::newRow("Ctrl+ Right") << combo(true, false, false, QStringLiteral("Right"))
                                     << QStringLiteral("ctrl+Right");
        QTest::newRow("Ctrl+Alt+ 空格") << combo(true, false, true, QStringLiteral("空格"))
                                      << QStringLiteral("ctrl+alt+space");
        QTest::newRow("F11 alone") << combo(false, false, false, QStringLiteral("F11")) << QStringLiteral("F11");
        QTest::newRow("Alt+ F1") << combo(false, false, true, QStringLiteral("F1")) << QStringLiteral("alt+F1");
        QTest::newRow("Shift+Alt+ 5") << combo(false, true, true, QStringLiteral("5")) << QStringLiteral("shift+alt+5");
        QTest::newRow("Ctrl+Shift+Alt+ PageDown")
            << combo(true, true, true, QStringLiteral("PageDown")) << QStringLiteral("ctrl+shift+alt+Next");
        QTest::newRow("Ctrl+ -") << combo(true, false, false, QStringLiteral("-")) << QStringLiteral("ctrl+minus");
        QTest::newRow("Shift+ =") << combo(false, true, false, QStringLiteral("=")) << QStringLiteral("shift+equal");
        // The keypad rows check that a combination naming "*" or "+" also answers to the keypad
        // key of that symbol.
        QTest::newRow("Ctrl+ * on the keypad") << combo(true, false, false, QStringLiteral("*"))
                                               << QStringLiteral("ctrl+KP_Multiply");
        QTest::newRow("Alt+ + on the keypad") << combo(false, false, true, QStringLiteral("+"))
                                              << QStringLiteral("alt+KP_Add");
        QTest::newRow("Alt+ \\") << combo(false, false, true, QStringLiteral("\\")) << QStringLiteral("alt+backslash");
        QTest::newRow("Alt+ '") << combo(false, false, true, QStringLiteral("'")) << QStringLiteral("alt+apostrophe");
        QTest::newRow("Ctrl+ Delete") << combo(true, false, false, QStringLiteral("Delete"))
                                      << QStringLiteral("ctrl+Delete");
    }

    void pressedCombinationActivatesItsHotkey()
    {
        REQUIRE_X11(NeededTools);
        QFETCH(KeyCombination, combination);
        QFETCH(QString, keys);
        X11HotkeyBackend backend;
        // On failure, this prints the backend's connection error as the reason.
        QVERIFY2(backend.isConnected(), qPrintable(backend.connectionError()));
        QVERIFY(backend.isGlobal());
        // An empty string means the combination was registered; a non-empty string is the reason
        // it was refused.
        QCOMPARE(backend.registerHotkey(7, combination), QString());
        // The spy is attached after registering, so only the simulated press can be counted.
        QSignalSpy spy(&backend, &HotkeyBackend::activated);
        QVERIFY(press(keys));
        // QTRY_COMPARE keeps running the event loop until the count matches or its timeout ends,
        // which gives the backend time to read the X event.
        QTRY_COMPARE(spy.count(), 1);
        // The first argument of activated is the id passed to registerHotkey.
        QCOMPARE(spy.at(0).at(0).toInt(), 7);
    }

    void hotkeyWorksWhateverLockIsLit_data()
    {
        QTest::addColumn<QString>("lock");
        QTest::newRow("NumLock") << QStringLiteral("Num_Lock");
        QTest::newRow("CapsLock") << QStringLiteral("Caps_Lock");
    }

    void hotkeyWorksWhateverLockIsLit()
    {
        REQUIRE_X11(NeededTools);
        QFETCH(QString, lock);
        X11HotkeyBackend backend;
        QCOMPARE(backend.registerHotkey(1, altZ()), QString());
        QSignalSpy spy(&backend, &HotkeyBackend::activated);
        // The lock adds a modifier bit to the press. Because X matches grabs on the exact modifier
        // state, Alt+Z only fires if the backend also covers the lock variants.
        LitLock lit(lock);
        // lit is destroyed on every exit from this function, including a failed QVERIFY, so the
        // lock is always toggled back.
        QVERIFY(lit.ok());
        QVERIFY(press(QStringLiteral("alt+z")));
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 1);
    }

    // Other modifiers on the same key, and other keys, belong to other hotkeys or to
    // nobody; the server delivers in order, so the last press arriving shows that the
    // earlier ones were not taken for it.
    void eachPressActivatesOnlyItsOwnHotkey()
    {
        REQUIRE_X11(NeededTools);
        X11HotkeyBackend backend;
        QCOMPARE(backend.registerHotkey(1, altZ()), QString());
        QCOMPARE(backend.registerHotkey(2, combo(false, false, true, QStringLiteral("X"))), QString());
        QCOMPARE(backend.registerHotkey(3, combo(true, false, true, QStringLiteral("Z"))), QString());
        QSignalSpy spy(&backend, &HotkeyBackend::activated);
        // Tracing the presses: shift+alt+z matches no hotkey, ctrl+alt+z matches 3, alt+x matches
        // 2, plain z matches none, and alt+z matches 1.
        for (const char *keys : {"shift+alt+z", "ctrl+alt+z", "alt+x", "z", "alt+z"})
            QVERIFY(press(QString::fromLatin1(keys)));
        // Three activations from five presses. The order checked below shows that the two
        // unmatched presses were not taken for any hotkey.
        QTRY_COMPARE(spy.count(), 3);
        QCOMPARE(spy.at(0).at(0).toInt(), 3);
        QCOMPARE(spy.at(1).at(0).toInt(), 2);
        QCOMPARE(spy.at(2).at(0).toInt(), 1);
    }

    void combinationHeldByAnotherProgramIsRefusedUntilReleased()
    {
        REQUIRE_X11(NeededTools);
        X11HotkeyBackend first;
        X11HotkeyBackend second;
        QCOMPARE(first.registerHotkey(1, altZ()), QString());
        // The second backend uses its own connection, so the clash is reported with the message
        // for another program.
        QCOMPARE(second.registerHotkey(5, altZ()), QStringLiteral("已被其他程序占用"));

        QSignalSpy firstSpy(&first, &HotkeyBackend::activated);
        QSignalSpy secondSpy(&second, &HotkeyBackend::activated);
        QVERIFY(press(QStringLiteral("alt+z")));
        QTRY_COMPARE(firstSpy.count(), 1);

        // Releasing the first backend's grabs is what allows the second backend to register the
        // same combination.
        first.unregisterAll();
        QCOMPARE(second.registerHotkey(5, altZ()), QString());
        QVERIFY(press(QStringLiteral("alt+z")));
        QTRY_COMPARE(secondSpy.count(), 1);
        QCOMPARE(secondSpy.at(0).at(0).toInt(), 5);
        // The first backend's count stays at 1, so it saw nothing after unregisterAll.
        QCOMPARE(firstSpy.count(), 1);
    }

    // Another program holding only the CapsLock state of Alt+Z: the variants grabbed
    // before the refusal must be let go, or the combination stays taken by a hotkey
    // that was reported as not registered.
    void refusedCombinationKeepsNothingGrabbed()
    {
        REQUIRE_X11(NeededTools);
        OtherClient other;
        QVERIFY(other.connected());
        // keycodeOf returns 0 when no key produces the keysym, which the next check rejects.
        const xcb_keycode_t z = other.keycodeOf(0x7a);
        QVERIFY(z != 0);
        // The test treats Mod1 as Alt and Lock as CapsLock, so this grabs only the CapsLock
        // variant of Alt+Z.
        const uint16_t altWithCaps = XCB_MOD_MASK_1 | XCB_MOD_MASK_LOCK;
        // The grab is made before the backend registers, so its registration runs into the clash
        // partway through its variants.
        QVERIFY(other.grab(z, altWithCaps));

        X11HotkeyBackend refused;
        QCOMPARE(refused.registerHotkey(1, altZ()), QStringLiteral("已被其他程序占用"));
        // Once this ungrab is done, only grabs left over from the refused backend could still
        // block Alt+Z.
        other.ungrab(z, altWithCaps);

        X11HotkeyBackend later;
        // The refused backend is still alive at this point, so this succeeds only if it already
        // released the variants it had grabbed.
        QCOMPARE(later.registerHotkey(1, altZ()), QString());
    }

    void registeringAnIdAgainReplacesItsCombination()
    {
        REQUIRE_X11(NeededTools);
        X11HotkeyBackend backend;
        QCOMPARE(backend.registerHotkey(4, altZ()), QString());
        // Registering id 4 again with Alt+X must take the place of Alt+Z.
        QCOMPARE(backend.registerHotkey(4, combo(false, false, true, QStringLiteral("X"))), QString());
        QSignalSpy spy(&backend, &HotkeyBackend::activated);
        QVERIFY(press(QStringLiteral("alt+x")));
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 4);

        X11HotkeyBackend other;
        // Success here shows that the first backend released Alt+Z even though it is still alive.
        QCOMPARE(other.registerHotkey(1, altZ()), QString());
    }

    void unusableCombinationsAreRefused_data()
    {
        QTest::addColumn<KeyCombination>("combination");
        QTest::newRow("unknown name") << combo(false, false, true, QStringLiteral("Foo"));
        QTest::newRow("beyond F16") << combo(false, false, true, QStringLiteral("F17"));
        // A modifier with no key.
        QTest::newRow("no key") << combo(true, false, false, QString());
        // The server acts on these itself (switches terminals, video modes) before any
        // program sees them.
        QTest::newRow("Ctrl+Alt+ F1") << combo(true, false, true, QStringLiteral("F1"));
        QTest::newRow("Ctrl+Alt+ F12") << combo(true, false, true, QStringLiteral("F12"));
        QTest::newRow("Ctrl+Alt+ + on the keypad") << combo(true, false, true, QStringLiteral("+"));
    }

    void unusableCombinationsAreRefused()
    {
        REQUIRE_X11(NeededTools);
        QFETCH(KeyCombination, combination);
        X11HotkeyBackend backend;
        // Only the refusal is checked, not the wording of the message.
        QVERIFY(!backend.registerHotkey(1, combination).isEmpty());
    }

    // Windows refuses a combination a program has registered already; so does this,
    // instead of one key press answering for two hotkeys.
    void sameCombinationTwiceIsRefused()
    {
        REQUIRE_X11(NeededTools);
        X11HotkeyBackend backend;
        // "←" and "Left" name the same key. The duplicate is detected after the names are
        // resolved, and it gets the message for another hotkey of this program.
        QCOMPARE(backend.registerHotkey(1, combo(true, false, false, QStringLiteral("←"))), QString());
        QCOMPARE(backend.registerHotkey(2, combo(true, false, false, QStringLiteral("Left"))),
                 QStringLiteral("已被本程序的另一个热键占用"));
    }

    void factoryFollowsTheSession_data()
    {
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<bool>("global");
        // DISPLAY is copied from the test's own environment so the backend can reach the real
        // server, while the rows vary only the session variables.
        const QString display = QStringLiteral("DISPLAY=") + qEnvironmentVariable("DISPLAY");
        QTest::newRow("X11 session") << QStringList{display, QStringLiteral("XDG_SESSION_TYPE=x11")} << true;
        QTest::newRow("X server without session type") << QStringList{display} << true;
        QTest::newRow("X11 session with a stray Wayland socket")
            << QStringList{display, QStringLiteral("XDG_SESSION_TYPE=x11"), QStringLiteral("WAYLAND_DISPLAY=wayland-0")}
            << true;
        QTest::newRow("Wayland session with XWayland")
            << QStringList{display, QStringLiteral("XDG_SESSION_TYPE=wayland")} << false;
        QTest::newRow("Wayland socket, no session type")
            << QStringList{display, QStringLiteral("WAYLAND_DISPLAY=wayland-0")} << false;
        QTest::newRow("no display") << QStringList{} << false;
        // A display number with no server expected behind it, so the factory must fall back to the
        // non-global backend.
        QTest::newRow("unreachable display") << QStringList{QStringLiteral("DISPLAY=:9999")} << false;
    }

    void factoryFollowsTheSession()
    {
        REQUIRE_X11(NeededTools);
        QFETCH(QStringList, variables);
        QFETCH(bool, global);
        // A default-constructed QProcessEnvironment is empty, so none of this process's own
        // variables leak into a row.
        QProcessEnvironment environment;
        // The name is the text before the first "=", and everything after it is the value. For
        // example, "WAYLAND_DISPLAY=wayland-0" gives "WAYLAND_DISPLAY" and "wayland-0".
        for (const QString &variable : variables)
            environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        const std::unique_ptr<HotkeyBackend> backend = vellora::makeHotkeyBackend(environment);
        QCOMPARE(backend->isGlobal(), global);
        // A global backend registers Alt+Z with an empty result; a non-global one refuses it.
        QCOMPARE(backend->registerHotkey(1, altZ()).isEmpty(), global);
    }

    void standInRefusesAndExplainsOnce()
    {
        UnavailableHotkeyBackend backend(vellora::globalHotkeysUnavailableMessage());
        QSignalSpy spy(&backend, &HotkeyBackend::unavailable);
        QVERIFY(!backend.isGlobal());
        QVERIFY(!backend.registerHotkey(1, altZ()).isEmpty());
        QVERIFY(!backend.registerHotkey(2, combo(false, false, false, QStringLiteral("F11"))).isEmpty());
        // The explanation follows the caller's own reports of the refusals.
        QCOMPARE(spy.count(), 0);
        // The unavailable signal is delivered through the event loop. After the two refusals it
        // arrives here exactly once.
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), 1);
        // The explanation must point to the command-line alternative.
        QVERIFY(spy.at(0).at(0).toString().contains(QStringLiteral("vellora --action")));
    }

private:
    // Holds the server connection opened in initTestCase until cleanupTestCase.
    xcb_connection_t *m_keepServer = nullptr;
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, without any GUI.
QTEST_GUILESS_MAIN(TestX11Hotkeys)
#include "tst_x11hotkeys.moc"
