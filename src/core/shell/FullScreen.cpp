/*
 * Turns full screen on and off using the window's own operations: maximise, always-on-top, hiding
 * the plain frame, and the full-screen layout. m_on records whether the mode is active.
 * m_setTopmost records whether enter turned always-on-top on, so that exit undoes only that.
 */
#include "core/shell/FullScreen.h"

namespace vellora {

namespace {
// Compared with the window's currentPage(); on any other page, toggling on does nothing.
constexpr int NormalReadingPage = 0;
constexpr int RoleReadingPage = 1;
} // namespace

FullScreen::FullScreen(FullScreenWindow &window, QObject *parent) : QObject(parent), m_window(window) { }

void FullScreen::toggle()
{
    // Turning off works from any page, not only the two reading pages.
    if (m_on) {
        exit();
        return;
    }
    const int page = m_window.currentPage();
    if (page == NormalReadingPage || page == RoleReadingPage)
        enter();
}

void FullScreen::leave()
{
    // Does nothing when full screen is already off, so it can be called whenever the mode must
    // end.
    if (m_on)
        exit();
}

void FullScreen::enter()
{
    m_on = true;
    // The signal goes out before the window is changed.
    emit fullScreenChanged(true);
    if (!m_window.isMaximised())
        m_window.maximise();
    // A window that was already on top keeps that state after exit, because m_setTopmost stays
    // false.
    if (m_window.isAlwaysOnTop()) {
        m_setTopmost = false;
    } else {
        m_window.setAlwaysOnTop(true);
        m_setTopmost = true;
    }
    if (m_window.usesPlainStyle())
        m_window.setPlainFrameShown(false);
    m_window.layOut(true);
}

void FullScreen::exit()
{
    m_on = false;
    emit fullScreenChanged(false);
    // Restored even when it was maximised before: the restore goes back to the
    // rectangle from before that maximise.
    if (m_window.isMaximised())
        m_window.restore();
    if (m_setTopmost) {
        // The flag is cleared even if something else already turned on-top off.
        if (m_window.isAlwaysOnTop())
            m_window.setAlwaysOnTop(false);
        m_setTopmost = false;
    }
    if (m_window.usesPlainStyle())
        m_window.setPlainFrameShown(true);
    m_window.layOut(false);
}

} // namespace vellora
