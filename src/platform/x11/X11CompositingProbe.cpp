/*
 * Checks for a compositing manager by opening a fresh connection on each call and asking who owns
 * the _NET_WM_CM_S selection for its screen.
 */
#include "platform/x11/X11CompositingProbe.h"

#include "platform/x11/X11Display.h"

namespace vellora {

X11CompositingProbe::X11CompositingProbe(QByteArray display) : m_display(std::move(display)) { }

bool X11CompositingProbe::isCompositing() const
{
    // The connection lasts only for this call and is closed by the destructor when the call
    // returns.
    const X11Display display(m_display);
    if (!display.isConnected())
        return false;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(display.screenNumber());
    const xcb_atom_t selection = display.atom(name.constData());
    if (selection == XCB_NONE)
        return false;
    xcb_connection_t *connection = display.connection();
    XcbPtr<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
    // A failed request gives a null reply, which also counts as no compositing.
    return reply && reply->owner != XCB_NONE;
}

} // namespace vellora
