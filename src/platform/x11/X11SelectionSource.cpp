#include "platform/x11/X11SelectionSource.h"

#include "platform/x11/X11Display.h"

#include <cstdlib>
#include <QSocketNotifier>

namespace vellora {

struct X11SelectionSource::Private {
    X11SelectionSource *q = nullptr;
    X11Display display;
    std::unique_ptr<Timer> giveUpTimer;
    QSocketNotifier *notifier = nullptr;
    QString error;

    xcb_atom_t utf8 = XCB_NONE;
    xcb_atom_t incrType = XCB_NONE;
    xcb_atom_t property = XCB_NONE;

    // The request under way: its window (XCB_NONE when idle), the form asked for, and the
    // pieces of a selection sent in pieces.
    xcb_window_t window = XCB_NONE;
    xcb_atom_t target = XCB_NONE;
    bool incremental = false;
    bool cut = false;
    QByteArray data;
    xcb_atom_t dataType = XCB_NONE;

    explicit Private(const QByteArray &name) : display(name) {}
    void ask(xcb_atom_t form);
    void selectionNotified(const xcb_selection_notify_event_t *event);
    void propertyChanged(const xcb_property_notify_event_t *event);
    // Takes the property's value, deleting it (which asks an INCR owner for the next
    // piece). False when the property could not be read.
    bool takeProperty(QByteArray *value, xcb_atom_t *type);
    void append(const QByteArray &piece);
    void finish(const QString &text);
    QString decoded() const;
};

void X11SelectionSource::Private::ask(xcb_atom_t form)
{
    target = form;
    xcb_convert_selection(display.connection(), window, XCB_ATOM_PRIMARY, form, property, XCB_CURRENT_TIME);
    xcb_flush(display.connection());
}

bool X11SelectionSource::Private::takeProperty(QByteArray *value, xcb_atom_t *type)
{
    xcb_connection_t *c = display.connection();
    // Lengths are counted in 32-bit units.
    const uint32_t units = uint32_t((kMaxBytes - data.size()) / 4 + 1);
    XcbPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, units), nullptr));
    if (!reply)
        return false;
    if (reply->bytes_after > 0) {
        // Not all was taken, so the server kept the property: delete it ourselves.
        cut = true;
        xcb_delete_property(c, window, property);
    }
    *type = reply->type;
    *value = QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                        xcb_get_property_value_length(reply.get()));
    return true;
}

void X11SelectionSource::Private::append(const QByteArray &piece)
{
    const qsizetype room = kMaxBytes - data.size();
    if (piece.size() > room)
        cut = true;
    data.append(piece.first(std::min(room, piece.size())));
}

QString X11SelectionSource::Private::decoded() const
{
    if (dataType == XCB_ATOM_STRING)
        return QString::fromLatin1(data);
    QString text = QString::fromUtf8(data);
    // A cut may split the last character; its remains decode as a replacement mark.
    if (cut && text.endsWith(QChar::ReplacementCharacter))
        text.chop(1);
    return text;
}

void X11SelectionSource::Private::selectionNotified(const xcb_selection_notify_event_t *event)
{
    if (window == XCB_NONE || event->requestor != window || event->selection != XCB_ATOM_PRIMARY)
        return;
    if (event->property == XCB_NONE) {
        // No owner, or the owner refused the form: UTF-8 first, then Latin-1.
        if (target == utf8)
            ask(XCB_ATOM_STRING);
        else
            finish({});
        return;
    }
    QByteArray value;
    xcb_atom_t type = XCB_NONE;
    if (!takeProperty(&value, &type)) {
        finish({});
        return;
    }
    if (type == incrType) {
        // The owner sends the text in pieces, each after we deleted the last one; the
        // give-up time now runs between pieces.
        incremental = true;
        data.clear();
        giveUpTimer->start(kGiveUpMs);
        xcb_flush(display.connection());
        return;
    }
    dataType = type;
    append(value);
    finish(decoded());
}

void X11SelectionSource::Private::propertyChanged(const xcb_property_notify_event_t *event)
{
    if (!incremental || event->window != window || event->atom != property || event->state != XCB_PROPERTY_NEW_VALUE)
        return;
    QByteArray piece;
    xcb_atom_t type = XCB_NONE;
    if (!takeProperty(&piece, &type)) {
        finish({});
        return;
    }
    if (piece.isEmpty()) {
        // An empty piece ends the transfer.
        finish(decoded());
        return;
    }
    dataType = type;
    append(piece);
    if (cut) {
        // Abandoning the window ends the owner's transfer too.
        finish(decoded());
        return;
    }
    giveUpTimer->start(kGiveUpMs);
    xcb_flush(display.connection());
}

void X11SelectionSource::Private::finish(const QString &text)
{
    giveUpTimer->stop();
    if (window != XCB_NONE && display.isConnected()) {
        // A late answer from a slow owner goes to a window that no longer exists: the
        // round trip makes sure the server has destroyed it before anything else is asked.
        xcb_destroy_window(display.connection(), window);
        free(xcb_get_input_focus_reply(display.connection(), xcb_get_input_focus(display.connection()), nullptr));
    }
    window = XCB_NONE;
    incremental = false;
    cut = false;
    data.clear();
    dataType = XCB_NONE;
    emit q->selectionArrived(text);
}

X11SelectionSource::X11SelectionSource(const QByteArray &display, std::unique_ptr<Timer> giveUpTimer, QObject *parent)
    : SelectionSource(parent), d(std::make_unique<Private>(display))
{
    d->q = this;
    d->giveUpTimer = giveUpTimer ? std::move(giveUpTimer) : std::make_unique<QtTimer>();
    d->giveUpTimer->setSingleShot(true);
    d->giveUpTimer->setCallback([this] {
        if (d->window != XCB_NONE)
            d->finish({});
    });
    d->error = d->display.error();
    if (!isConnected())
        return;
    d->utf8 = d->display.atom("UTF8_STRING");
    d->incrType = d->display.atom("INCR");
    d->property = d->display.atom("VELLORA_SELECTION");
    if (d->utf8 == XCB_NONE || d->incrType == XCB_NONE || d->property == XCB_NONE) {
        d->error = QStringLiteral("X 服务器没有回应");
        return;
    }
    d->notifier = new QSocketNotifier(xcb_get_file_descriptor(d->display.connection()), QSocketNotifier::Read, this);
    QObject::connect(d->notifier, &QSocketNotifier::activated, this, &X11SelectionSource::readEvents);
}

X11SelectionSource::~X11SelectionSource() = default;

bool X11SelectionSource::isConnected() const
{
    return d->error.isEmpty();
}

QString X11SelectionSource::connectionError() const
{
    return d->error;
}

void X11SelectionSource::requestSelection()
{
    if (!isConnected()) {
        QMetaObject::invokeMethod(
            this, [this] { emit selectionArrived({}); }, Qt::QueuedConnection);
        return;
    }
    if (d->window != XCB_NONE)
        return;
    xcb_connection_t *c = d->display.connection();
    d->window = xcb_generate_id(c);
    // Never mapped: it only receives the answer, and hears when a piece is written.
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, d->window, d->display.root(), 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    d->giveUpTimer->start(kGiveUpMs);
    d->ask(d->utf8);
}

void X11SelectionSource::readEvents()
{
    if (!isConnected())
        return;
    xcb_connection_t *c = d->display.connection();
    while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(c)}) {
        switch (event->response_type & ~0x80) {
        case XCB_SELECTION_NOTIFY:
            d->selectionNotified(reinterpret_cast<const xcb_selection_notify_event_t *>(event.get()));
            break;
        case XCB_PROPERTY_NOTIFY:
            d->propertyChanged(reinterpret_cast<const xcb_property_notify_event_t *>(event.get()));
            break;
        default:
            break;
        }
    }
    if (xcb_connection_has_error(c)) {
        // The server went away: the socket would stay readable for ever.
        d->notifier->setEnabled(false);
        d->error = QStringLiteral("与 X 服务器的连接已断开");
        if (d->window != XCB_NONE)
            d->finish({});
    }
}

} // namespace vellora
