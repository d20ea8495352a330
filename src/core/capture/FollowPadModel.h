#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace vellora {

// When the follow pad shows and where: a right click anywhere brings it to the pointer,
// a left click anywhere hides it. A right click on one of the program's own controls
// that opens a menu is not meant for it; that control says so with ownRightClick().
class FollowPadModel : public QObject {
    Q_OBJECT
public:
    static constexpr int ButtonSize = 21;

    using QObject::QObject;

    // "右键朗读图标跟随".
    void setFollowing(bool on) { m_following = on; }
    bool following() const { return m_following; }
    // While the sound-file window is open every click is ignored.
    void setSuspended(bool suspended) { m_suspended = suspended; }
    // The collect button shows beside the read button; the pad is that much wider and
    // shifted left by one button.
    void setCollecting(bool collecting) { m_collecting = collecting; }
    QSize size() const { return {m_collecting ? 2 * ButtonSize : ButtonSize, ButtonSize}; }

    bool isVisible() const { return m_visible; }
    QPoint position() const { return m_position; }

    // The next right click belongs to one of the program's own menus.
    void ownRightClick() { m_ownRightClick = true; }
    // The pad hid itself (a collect capture starts).
    void hide();

    // Buttons from the desktop-wide mouse watcher (1 left, 3 right), in global positions;
    // `screen` is the geometry of the screen under the pointer.
    void buttonPressed(int button, QPoint pos, const QRect &screen);

signals:
    // Show at the position (moved when already shown).
    void showAt(QPoint position);
    void hidden();
    // A right click brought the pad up from hiding: the tray shows its normal icon again.
    void appeared();

private:
    bool m_following = true;
    bool m_suspended = false;
    bool m_collecting = false;
    bool m_visible = false;
    bool m_ownRightClick = false;
    QPoint m_position;
};

} // namespace vellora
