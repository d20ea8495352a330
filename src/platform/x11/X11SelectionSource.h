#pragma once

#include "core/capture/SelectionSource.h"
#include "core/common/Timer.h"

#include <QByteArray>

#include <memory>

namespace vellora {

// The PRIMARY selection of an X server (the text last selected with the mouse in any
// program), asked for over a connection of its own: nothing is sent to the program that
// holds it, and the clipboard stays as it is. The text is asked for as UTF-8 and, when
// the owner does not offer that, as Latin-1 (STRING). Large selections sent in pieces
// (INCR) are put together, up to kMaxBytes.
//
// The answer never waits inside a call: the owner's reply is read when the connection's
// socket becomes readable. An owner that does not answer within the give-up time gives
// "", and a late answer from it is never taken for the answer to a later request (each
// request has a window of its own, gone once it is answered or given up).
class X11SelectionSource final : public SelectionSource {
    Q_OBJECT
public:
    // How long an owner may take to answer, and between two pieces of a large selection.
    static constexpr int kGiveUpMs = 1100;
    // A selection larger than this is cut there (at a character boundary): reading the
    // first 64 MiB beats reading nothing, and memory stays bounded.
    static constexpr qsizetype kMaxBytes = 64 * 1024 * 1024;

    // display: as in DISPLAY (":0"); empty takes DISPLAY from the environment.
    // giveUpTimer: the timer of the give-up rule (a QtTimer when none is given).
    explicit X11SelectionSource(const QByteArray &display = {}, std::unique_ptr<Timer> giveUpTimer = {},
                                QObject *parent = nullptr);
    ~X11SelectionSource() override;

    // False when the X server could not be reached; connectionError() says why.
    bool isConnected() const;
    QString connectionError() const;

    // A request made while one is under way is answered together with it.
    void requestSelection() override;

private:
    void readEvents();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vellora
