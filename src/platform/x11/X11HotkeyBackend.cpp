#include "platform/x11/X11HotkeyBackend.h"

#include "platform/x11/X11KeyNames.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace vellora {

namespace {

// A grab is made without any lock lit, and again under each combination of lit locks.
constexpr uint16_t kNoModifier = 0;
// The modifier bits a key press carries (the higher bits are mouse buttons).
constexpr uint16_t kModifierBits = 0xff;

struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

struct KeymapDeleter {
    void operator()(xkb_keymap *k) const { xkb_keymap_unref(k); }
};
struct ContextDeleter {
    void operator()(xkb_context *c) const { xkb_context_unref(c); }
};
struct StateDeleter {
    void operator()(xkb_state *s) const { xkb_state_unref(s); }
};

struct KeysymSearch {
    xkb_keysym_t keysym;
    std::vector<xkb_keycode_t> keycodes;
};

// Keys that give keysym without Shift or AltGr, in the first layout (the one a
// keyboard starts with).
void collectKeycode(xkb_keymap *keymap, xkb_keycode_t keycode, void *data)
{
    auto *search = static_cast<KeysymSearch *>(data);
    if (xkb_keymap_num_layouts_for_key(keymap, keycode) == 0)
        return;
    const xkb_keysym_t *syms = nullptr;
    const int count = xkb_keymap_key_get_syms_by_level(keymap, keycode, 0, 0, &syms);
    if (std::find(syms, syms + count, search->keysym) != syms + count)
        search->keycodes.push_back(keycode);
}

std::vector<xkb_keycode_t> keycodesFor(xkb_keymap *keymap, xkb_keysym_t keysym)
{
    KeysymSearch search{keysym, {}};
    xkb_keymap_key_for_each(keymap, collectKeycode, &search);
    return search.keycodes;
}

// X's real modifiers as xkbcommon names them in a keymap read from the server.
constexpr const char *kRealModifierNames[8] = {XKB_MOD_NAME_SHIFT, XKB_MOD_NAME_CAPS, XKB_MOD_NAME_CTRL, "Mod1",
                                               "Mod2", "Mod3", "Mod4", "Mod5"};

} // namespace

struct X11HotkeyBackend::Private {
    struct Hotkey {
        int id;
        std::vector<xkb_keycode_t> keycodes;
        uint16_t modifiers;
    };

    X11HotkeyBackend *q = nullptr;
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = XCB_NONE;
    std::unique_ptr<xkb_context, ContextDeleter> context;
    std::unique_ptr<xkb_keymap, KeymapDeleter> keymap;
    QString error;
    QSocketNotifier *notifier = nullptr;

    uint16_t altMask = XCB_MOD_MASK_1;
    std::vector<uint16_t> lockVariants{kNoModifier};
    std::vector<Hotkey> hotkeys;

    bool connect(const QByteArray &display);
    bool loadKeyboard();
    uint16_t modifierOf(const xcb_get_modifier_mapping_reply_t *mapping, xkb_keysym_t keysym) const;
    bool serverActsOn(xkb_keycode_t keycode, uint16_t modifiers) const;
    void ungrab(const Hotkey &hotkey);
    void release(int id);
    void sync();
    void drainLater();
};

bool X11HotkeyBackend::Private::connect(const QByteArray &display)
{
    int screenNumber = 0;
    connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber);
    if (xcb_connection_has_error(connection)) {
        const QByteArray name = display.isEmpty() ? qgetenv("DISPLAY") : display;
        error = QStringLiteral("无法连接 X 服务器 %1").arg(QString::fromLocal8Bit(name));
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0) {
        error = QStringLiteral("X 服务器没有屏幕 %1").arg(screenNumber);
        return false;
    }
    root = screens.data->root;
    if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr)) {
        error = QStringLiteral("X 服务器不支持 XKB 扩展");
        return false;
    }
    return loadKeyboard();
}

bool X11HotkeyBackend::Private::loadKeyboard()
{
    // The keymap comes whole from the server: no include paths or environment names needed.
    context.reset(xkb_context_new(
        xkb_context_flags(XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES)));
    const int32_t device = context ? xkb_x11_get_core_keyboard_device_id(connection) : -1;
    if (device >= 0)
        keymap.reset(xkb_x11_keymap_new_from_device(context.get(), connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap) {
        error = QStringLiteral("读不到 X 服务器的键盘布局");
        return false;
    }

    // Alt, NumLock and ScrollLock sit on whichever real modifier the server's
    // modifier map gives their keys (usually Mod1, Mod2 and none).
    XcbReply<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr));
    if (!mapping) {
        error = QStringLiteral("读不到 X 服务器的修饰键表");
        return false;
    }
    if (const uint16_t alt = modifierOf(mapping.get(), XKB_KEY_Alt_L) | modifierOf(mapping.get(), XKB_KEY_Alt_R))
        altMask = alt;
    const uint16_t locks[] = {XCB_MOD_MASK_LOCK, modifierOf(mapping.get(), XKB_KEY_Num_Lock),
                              modifierOf(mapping.get(), XKB_KEY_Scroll_Lock)};
    lockVariants = {kNoModifier};
    for (const uint16_t lock : locks) {
        if (lock == 0 || std::any_of(lockVariants.begin(), lockVariants.end(), [&](uint16_t v) { return v & lock; }))
            continue;
        const std::size_t count = lockVariants.size();
        for (std::size_t i = 0; i < count; ++i)
            lockVariants.push_back(lockVariants[i] | lock);
    }
    return true;
}

uint16_t X11HotkeyBackend::Private::modifierOf(const xcb_get_modifier_mapping_reply_t *mapping,
                                               xkb_keysym_t keysym) const
{
    const std::vector<xkb_keycode_t> keys = keycodesFor(keymap.get(), keysym);
    const xcb_keycode_t *table = xcb_get_modifier_mapping_keycodes(mapping);
    const int perModifier = mapping->keycodes_per_modifier;
    uint16_t mask = 0;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t key = table[modifier * perModifier + i];
            if (key != 0 && std::find(keys.begin(), keys.end(), key) != keys.end())
                mask |= uint16_t(1u << modifier);
        }
    }
    return mask;
}

// The server acts itself on some keys before any grab sees them: Ctrl+Alt+F1..F12
// switch virtual terminals, Ctrl+Alt+keypad +/- switch video modes, and a keymap may
// add grab breaking and Ctrl+Alt+Backspace. Such a hotkey would never arrive.
bool X11HotkeyBackend::Private::serverActsOn(xkb_keycode_t keycode, uint16_t modifiers) const
{
    std::unique_ptr<xkb_state, StateDeleter> state(xkb_state_new(keymap.get()));
    if (!state)
        return false;
    xkb_mod_mask_t held = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (!(modifiers & (1u << bit)))
            continue;
        const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap.get(), kRealModifierNames[bit]);
        if (index != XKB_MOD_INVALID)
            held |= xkb_mod_mask_t(1) << index;
    }
    xkb_state_update_mask(state.get(), held, 0, 0, 0, 0, 0);
    const xkb_keysym_t sym = xkb_state_key_get_one_sym(state.get(), keycode);
    return (sym >= XKB_KEY_XF86Switch_VT_1 && sym <= XKB_KEY_XF86Switch_VT_12) ||
           (sym >= XKB_KEY_XF86Ungrab && sym <= XKB_KEY_XF86LogGrabInfo) || sym == XKB_KEY_Terminate_Server;
}

void X11HotkeyBackend::Private::ungrab(const Hotkey &hotkey)
{
    for (const xkb_keycode_t keycode : hotkey.keycodes) {
        for (const uint16_t lock : lockVariants)
            xcb_ungrab_key(connection, xcb_keycode_t(keycode), root, uint16_t(hotkey.modifiers | lock));
    }
}

// Waits until the server has handled every request sent so far: a combination let go
// is free for other programs by the time the call returns.
void X11HotkeyBackend::Private::sync()
{
    XcbReply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    drainLater();
}

// Waiting for a reply reads from the connection: key presses that came along wait in
// xcb's queue, where the socket notifier does not see them.
void X11HotkeyBackend::Private::drainLater()
{
    QMetaObject::invokeMethod(q, &X11HotkeyBackend::readEvents, Qt::QueuedConnection);
}

void X11HotkeyBackend::Private::release(int id)
{
    const auto found = std::find_if(hotkeys.begin(), hotkeys.end(), [id](const Hotkey &h) { return h.id == id; });
    if (found == hotkeys.end())
        return;
    ungrab(*found);
    hotkeys.erase(found);
    sync();
}

X11HotkeyBackend::X11HotkeyBackend(const QByteArray &display, QObject *parent)
    : HotkeyBackend(parent), d(std::make_unique<Private>())
{
    d->q = this;
    if (!d->connect(display))
        return;
    d->notifier = new QSocketNotifier(xcb_get_file_descriptor(d->connection), QSocketNotifier::Read, this);
    QObject::connect(d->notifier, &QSocketNotifier::activated, this, &X11HotkeyBackend::readEvents);
}

X11HotkeyBackend::~X11HotkeyBackend()
{
    // Closing the connection would free the grabs too, but only once the server gets
    // round to it; ungrabbing first frees them before the object is gone.
    unregisterAll();
    if (d->connection)
        xcb_disconnect(d->connection);
}

bool X11HotkeyBackend::isConnected() const
{
    return d->error.isEmpty();
}

QString X11HotkeyBackend::connectionError() const
{
    return d->error;
}

QString X11HotkeyBackend::registerHotkey(int id, const KeyCombination &combination)
{
    if (!isConnected())
        return d->error;
    d->release(id);
    if (combination.isEmpty())
        return QStringLiteral("没有指定按键");
    const xkb_keysym_t keysym = keysymForKeyName(combination.key);
    if (keysym == XKB_KEY_NoSymbol)
        return QStringLiteral("按键名称“%1”无法识别").arg(combination.key);
    Private::Hotkey hotkey{id, keycodesFor(d->keymap.get(), keysym), 0};
    if (hotkey.keycodes.empty())
        return QStringLiteral("当前键盘布局上没有“%1”键").arg(combination.key);
    hotkey.modifiers = uint16_t((combination.ctrl ? XCB_MOD_MASK_CONTROL : 0) |
                                (combination.shift ? XCB_MOD_MASK_SHIFT : 0) | (combination.alt ? d->altMask : 0));
    for (const xkb_keycode_t keycode : hotkey.keycodes) {
        if (d->serverActsOn(keycode, hotkey.modifiers))
            return QStringLiteral("X 服务器自己使用这个组合（如切换终端），程序收不到它");
    }
    for (const Private::Hotkey &other : d->hotkeys) {
        const bool sameKey = std::any_of(hotkey.keycodes.begin(), hotkey.keycodes.end(), [&](xkb_keycode_t k) {
            return std::find(other.keycodes.begin(), other.keycodes.end(), k) != other.keycodes.end();
        });
        if (sameKey && other.modifiers == hotkey.modifiers)
            return QStringLiteral("已被本程序的另一个热键占用");
    }

    // Every variant is sent before any is checked: one round trip for the lot.
    std::vector<xcb_void_cookie_t> cookies;
    for (const xkb_keycode_t keycode : hotkey.keycodes) {
        for (const uint16_t lock : d->lockVariants)
            cookies.push_back(xcb_grab_key_checked(d->connection, 1, d->root, uint16_t(hotkey.modifiers | lock),
                                                   xcb_keycode_t(keycode), XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    QString reason;
    for (const xcb_void_cookie_t cookie : cookies) {
        XcbReply<xcb_generic_error_t> error(xcb_request_check(d->connection, cookie));
        if (!error || !reason.isEmpty())
            continue;
        reason = error->error_code == XCB_ACCESS ? QStringLiteral("已被其他程序占用")
                                                 : QStringLiteral("X 服务器拒绝了这个组合（错误 %1）").arg(error->error_code);
    }
    d->drainLater();
    if (!reason.isEmpty()) {
        // A half-grabbed combination would still keep other programs from it.
        d->ungrab(hotkey);
        d->sync();
        return reason;
    }
    d->hotkeys.push_back(std::move(hotkey));
    return {};
}

void X11HotkeyBackend::unregisterAll()
{
    if (!isConnected())
        return;
    for (const Private::Hotkey &hotkey : d->hotkeys)
        d->ungrab(hotkey);
    d->hotkeys.clear();
    d->sync();
}

void X11HotkeyBackend::readEvents()
{
    if (!isConnected())
        return;
    while (XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(d->connection)}) {
        if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
            continue;
        const auto *press = reinterpret_cast<const xcb_key_press_event_t *>(event.get());
        uint16_t modifiers = press->state & kModifierBits;
        for (const uint16_t lock : d->lockVariants)
            modifiers &= uint16_t(~lock);
        for (const Private::Hotkey &hotkey : d->hotkeys) {
            if (hotkey.modifiers == modifiers &&
                std::find(hotkey.keycodes.begin(), hotkey.keycodes.end(), press->detail) != hotkey.keycodes.end()) {
                emit activated(hotkey.id);
                break;
            }
        }
    }
    if (xcb_connection_has_error(d->connection)) {
        // The server went away: the socket would stay readable for ever.
        d->notifier->setEnabled(false);
        d->hotkeys.clear();
        d->error = QStringLiteral("与 X 服务器的连接已断开");
    }
}

} // namespace vellora
