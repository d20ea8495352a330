#pragma once

namespace vellora {

// Whether the desktop draws windows through a compositor, so that a translucent window
// shows the desktop behind it. Without one, the translucent parts are garbage, and the
// subtitle draws on an opaque background instead. The default says no compositor.
class CompositingProbe {
public:
    virtual ~CompositingProbe() = default;
    virtual bool isCompositing() const { return false; }
};

} // namespace vellora
