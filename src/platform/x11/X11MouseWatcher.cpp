/*
 * Reports mouse button presses and releases made anywhere on an X screen, using a connection it
 * opens for itself. The constructor opens the display, and setUp checks for XInput 2.2 and loads
 * the pointer map. A socket notifier then calls readEvents whenever the connection's socket
 * becomes readable. setWatching selects or clears the raw-button events on the root window through
 * select. readEvents reloads the map when the pointer mapping changes and passes raw button events
 * to buttonEvent, which turns them into logical buttons with a position. An empty error string
 * means the watcher works; a connection failure, a failed setup or a later disconnect sets it,
 * after which every public call returns early.
 */
#include "platform/x11/X11MouseWatcher.h"

#include "platform/x11/X11Display.h"

#include <QSocketNotifier>

#include <xcb/xinput.h>

#include <vector>

namespace vellora {

struct X11MouseWatcher::Private {
    X11MouseWatcher *q = nullptr;
    X11Display display;
    QSocketNotifier *notifier = nullptr;
    QString error;
    // Major opcode XInput got on this connection; generic events carry it in their extension
    // field, which is how readEvents tells XInput events from other extensions' events.
    uint8_t xinputOpcode = 0;
    // Whether raw-button events are selected. readEvents drops XInput events while it is false, so
    // events still queued from before turning off are not emitted.
    bool watching = false;
    // The server's pointer map: physical button i+1 acts as buttonMap[i].
    std::vector<uint8_t> buttonMap;

    explicit Private(const QByteArray &name) : display(name) {}
    bool setUp();
    void loadButtonMap();
    void select(uint32_t mask);
    void buttonEvent(const xcb_input_raw_button_press_event_t *event);
};

// Returns false with error set, and the constructor then creates no notifier. The opcode must be
// stored before any event is read.
bool X11MouseWatcher::Private::setUp()
{
    xcb_connection_t *c = display.connection();
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(c, &xcb_input_id);
    if (!extension || !extension->present) {
        error = QStringLiteral("X 服务器不支持 XInput 扩展");
        return false;
    }
    xinputOpcode = extension->major_opcode;
    // 2.2: raw events reach the root window also while another program holds a grab.
    XcbPtr<xcb_input_xi_query_version_reply_t> version(
        xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr));
    // A failed query gives a null reply and counts as too old. A server answering 2.1 fails here;
    // 2.2 or 3.0 passes.
    if (!version || version->major_version < 2 || (version->major_version == 2 && version->minor_version < 2)) {
        error = QStringLiteral("X 服务器的 XInput 扩展早于 2.2 版");
        return false;
    }
    loadButtonMap();
    return true;
}

// Raw events carry the button as the device reports it; the pointer map (left-handed mice
// swap 1 and 3) says which button the user means.
void X11MouseWatcher::Private::loadButtonMap()
{
    xcb_connection_t *c = display.connection();
    XcbPtr<xcb_get_pointer_mapping_reply_t> reply(
        xcb_get_pointer_mapping_reply(c, xcb_get_pointer_mapping(c), nullptr));
    // Cleared before the reply check: if the query fails, buttonMap stays empty and buttonEvent
    // uses physical numbers unchanged.
    buttonMap.clear();
    if (!reply)
        return;
    const uint8_t *map = xcb_get_pointer_mapping_map(reply.get());
    buttonMap.assign(map, map + xcb_get_pointer_mapping_map_length(reply.get()));
}

// Replaces this client's selection on the root for all master devices; mask 0 removes it. The
// struct follows the wire layout: a header saying one 32-bit mask word follows, then that word.
void X11MouseWatcher::Private::select(uint32_t mask)
{
    xcb_connection_t *c = display.connection();
    struct {
        xcb_input_event_mask_t head;
        uint32_t mask;
    } eventMask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, mask};
    xcb_input_xi_select_events(c, display.root(), 1, &eventMask.head);
    // A round trip: once the server has the selection, every later click is heard.
    XcbPtr<xcb_get_input_focus_reply_t> sync(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // Events read while waiting sit in xcb's queue, where the socket notifier misses
    // them.
    QMetaObject::invokeMethod(q, &X11MouseWatcher::readEvents, Qt::QueuedConnection);
}

// With a left-handed map {3, 2, 1}, physical 1 reads buttonMap[0] and is emitted as 3. A number
// outside the map passes through unmapped. Anything but 1 to 3 is dropped, so wheel steps never
// reach the signals. If the pointer query fails, the event is dropped.
void X11MouseWatcher::Private::buttonEvent(const xcb_input_raw_button_press_event_t *event)
{
    const uint32_t physical = event->detail;
    const uint32_t button = physical >= 1 && physical <= buttonMap.size() ? buttonMap[physical - 1] : physical;
    if (button < 1 || button > 3)
        return;
    xcb_connection_t *c = display.connection();
    XcbPtr<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, display.root()), nullptr));
    if (!pointer)
        return;
    const QPoint pos(pointer->root_x, pointer->root_y);
    // Release events share the press event's layout, so one cast serves both, and event_type tells
    // them apart.
    if (event->event_type == XCB_INPUT_RAW_BUTTON_PRESS)
        emit q->buttonPressed(int(button), pos);
    else
        emit q->buttonReleased(int(button), pos);
}

X11MouseWatcher::X11MouseWatcher(const QByteArray &display, QObject *parent)
    : GlobalMouseWatcher(parent), d(std::make_unique<Private>(display))
{
    // select and buttonEvent use q to queue readEvents and emit signals.
    d->q = this;
    d->error = d->display.error();
    if (!d->error.isEmpty() || !d->setUp())
        return;
    // Parented to this, so it goes with the watcher.
    d->notifier = new QSocketNotifier(xcb_get_file_descriptor(d->display.connection()), QSocketNotifier::Read, this);
    QObject::connect(d->notifier, &QSocketNotifier::activated, this, &X11MouseWatcher::readEvents);
}

X11MouseWatcher::~X11MouseWatcher() = default;

void X11MouseWatcher::setWatching(bool on)
{
    // A call that changes nothing sends no request, so repeated calls are cheap.
    if (!isAvailable() || on == d->watching)
        return;
    d->watching = on;
    d->select(on ? uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE)
                 : 0u);
}

bool X11MouseWatcher::isWatching() const
{
    return d->watching;
}

bool X11MouseWatcher::isAvailable() const
{
    return d->error.isEmpty();
}

QString X11MouseWatcher::unavailableReason() const
{
    return d->error;
}

// Drains every queued event, because the notifier fires only when the socket has new bytes, and
// xcb may already hold some events in its queue.
void X11MouseWatcher::readEvents()
{
    if (!isAvailable())
        return;
    xcb_connection_t *c = d->display.connection();
    while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(c)}) {
        // The high bit marks events delivered through SendEvent; masking it treats them like the
        // server's own events.
        const uint8_t type = event->response_type & ~0x80;
        // Mapping changes reach every client without being selected, so the map stays current even
        // while not watching.
        if (type == XCB_MAPPING_NOTIFY) {
            if (reinterpret_cast<const xcb_mapping_notify_event_t *>(event.get())->request == XCB_MAPPING_POINTER)
                d->loadButtonMap();
            continue;
        }
        if (type != XCB_GE_GENERIC)
            continue;
        const auto *generic = reinterpret_cast<const xcb_ge_generic_event_t *>(event.get());
        if (generic->extension != d->xinputOpcode || !d->watching)
            continue;
        if (generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS || generic->event_type == XCB_INPUT_RAW_BUTTON_RELEASE)
            d->buttonEvent(reinterpret_cast<const xcb_input_raw_button_press_event_t *>(event.get()));
    }
    // A broken connection leaves the socket readable for ever, so the notifier is turned off.
    // Setting error makes isAvailable false, so later setWatching and readEvents calls do nothing.
    if (xcb_connection_has_error(c)) {
        d->notifier->setEnabled(false);
        d->watching = false;
        d->error = QStringLiteral("与 X 服务器的连接已断开");
    }
}

} // namespace vellora
