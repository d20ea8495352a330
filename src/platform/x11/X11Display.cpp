/*
 * Opens a private xcb connection, finds the root window of the screen that DISPLAY names, and
 * keeps a readable error when either step fails.
 */
#include "platform/x11/X11Display.h"

#include <cstring>

namespace vellora {

X11Display::X11Display(const QByteArray &display)
{
    int screenNumber = 0;
    // nullptr lets xcb read DISPLAY itself, and screenNumber receives the screen part of the
    // display name.
    m_connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber);
    if (xcb_connection_has_error(m_connection)) {
        // The message names the display that was actually tried, even when the constructor was
        // given an empty one.
        const QByteArray name = display.isEmpty() ? qgetenv("DISPLAY") : display;
        m_error = QStringLiteral("无法连接 X 服务器 %1").arg(QString::fromLocal8Bit(name));
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    // Steps the iterator to the requested screen. When the server has fewer screens, rem reaches 0
    // and the error below is set.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0) {
        m_error = QStringLiteral("X 服务器没有屏幕 %1").arg(screenNumber);
        return;
    }
    m_root = screens.data->root;
    m_screenNumber = screenNumber;
}

X11Display::~X11Display()
{
    // xcb_connect returns a connection object even on failure, and that object must also be freed
    // with xcb_disconnect.
    if (m_connection)
        xcb_disconnect(m_connection);
}

xcb_atom_t X11Display::atom(const char *name) const
{
    XcbPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_NONE);
}

} // namespace vellora
