#pragma once

#include "core/subtitle/CompositingProbe.h"

#include <QByteArray>

namespace vellora {

// Asks the X server whether a compositing manager runs: one owns the selection
// _NET_WM_CM_S<screen> while it composites that screen. Asked afresh on every call, over
// a short connection of its own; without an X server the answer is no.
class X11CompositingProbe final : public CompositingProbe {
public:
    // display: as in DISPLAY (":0"); empty takes DISPLAY from the environment.
    explicit X11CompositingProbe(QByteArray display = {});
    bool isCompositing() const override;

private:
    QByteArray m_display;
};

} // namespace vellora
