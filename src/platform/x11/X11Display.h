#pragma once

#include <QByteArray>
#include <QString>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace vellora {

struct XcbFree {
    void operator()(void *p) const { std::free(p); }
};
// A reply or event from xcb, which the caller frees.
template <typename T> using XcbPtr = std::unique_ptr<T, XcbFree>;

// A connection of its own to an X server, kept apart from the toolkit's, and the root
// window of its screen. Closes on destruction.
class X11Display {
public:
    // display: as in DISPLAY (":0"); empty takes DISPLAY from the environment.
    explicit X11Display(const QByteArray &display);
    ~X11Display();
    X11Display(const X11Display &) = delete;
    X11Display &operator=(const X11Display &) = delete;

    bool isConnected() const { return m_error.isEmpty(); }
    // Why there is no connection, in the user's words; "" when there is one.
    QString error() const { return m_error; }
    xcb_connection_t *connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }
    // The number of the display's screen (the ".1" of ":0.1").
    int screenNumber() const { return m_screenNumber; }
    xcb_atom_t atom(const char *name) const;

private:
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    int m_screenNumber = 0;
    QString m_error;
};

} // namespace vellora
