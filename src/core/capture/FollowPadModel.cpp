#include "core/capture/FollowPadModel.h"

#include "core/capture/FollowPadPlacement.h"

namespace vellora {

namespace {
constexpr int LeftButton = 1;
constexpr int RightButton = 3;
} // namespace

void FollowPadModel::hide()
{
    if (!m_visible)
        return;
    m_visible = false;
    emit hidden();
}

void FollowPadModel::buttonPressed(int button, QPoint pos, const QRect &screen)
{
    if (m_suspended)
        return;
    // The mark is for the one click that opened our menu; any later click clears it.
    const bool own = m_ownRightClick;
    m_ownRightClick = false;
    if (button == LeftButton) {
        hide();
        return;
    }
    if (button != RightButton || !m_following || own)
        return;
    m_position = followPadPosition(pos, size(), m_collecting ? ButtonSize : 0, screen);
    const bool wasHidden = !m_visible;
    m_visible = true;
    if (wasHidden)
        emit appeared();
    emit showAt(m_position);
}

} // namespace vellora
