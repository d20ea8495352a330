#pragma once

#include "core/capture/SelectionSource.h"

#include <QByteArray>

#include <memory>

namespace vellora {

// Mouse buttons anywhere on an X server's screen, heard as XInput2 raw button events on
// the root window over a connection of its own: no polling, no grab, and the programs
// under the mouse get their clicks as usual. Wheel steps (buttons 4 to 7) are left out.
// The position is the pointer's, asked for when the event is read.
class X11MouseWatcher final : public GlobalMouseWatcher {
    Q_OBJECT
public:
    // display: as in DISPLAY (":0"); empty takes DISPLAY from the environment.
    explicit X11MouseWatcher(const QByteArray &display = {}, QObject *parent = nullptr);
    ~X11MouseWatcher() override;

    // Once it returns true, presses made afterwards by any client arrive.
    void setWatching(bool on) override;
    bool isWatching() const;
    // False when the server could not be reached or lacks XInput 2.2; unavailableReason()
    // says why.
    bool isAvailable() const override;
    QString unavailableReason() const;

private:
    void readEvents();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vellora
