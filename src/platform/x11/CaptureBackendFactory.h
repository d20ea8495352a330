#pragma once

#include "core/capture/SelectionSource.h"

#include <QProcessEnvironment>

#include <memory>

namespace vellora {

// The selection of other programs and the desktop-wide mouse watcher for the session: the
// X11 ones on an X11 session, the null ones elsewhere (Wayland lets no program read
// another's selection or watch the mouse), with one status message that says what is
// missing ("" when nothing is). The session is told as for the hotkeys.
struct CaptureBackends {
    std::unique_ptr<SelectionSource> selection;
    std::unique_ptr<GlobalMouseWatcher> mouse;
    QString unavailableMessage;
};

CaptureBackends makeCaptureBackends(const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

// The message of a session without X11.
QString captureUnavailableMessage();

} // namespace vellora
