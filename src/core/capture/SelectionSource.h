#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

namespace vellora {

// The text selected in another program (on X11 the PRIMARY selection: nothing is sent
// to that program, and the clipboard is never touched). Calls and signals belong to
// the user-interface thread.
class SelectionSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Asks the selection's owner for its text; the answer comes as selectionArrived,
    // never inside this call. An owner that does not answer in time gives "".
    virtual void requestSelection() = 0;

signals:
    // The selected text; "" when nothing is selected or the owner did not answer.
    void selectionArrived(const QString &text);
};

// Mouse buttons anywhere on the desktop, for the follow pad (no polling).
class GlobalMouseWatcher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void setWatching(bool on) = 0;
    // False where the session does not let a program watch the mouse (Wayland).
    virtual bool isAvailable() const = 0;

signals:
    // button: 1 left, 2 middle, 3 right; pos in global screen coordinates.
    void buttonPressed(int button, QPoint pos);
    void buttonReleased(int button, QPoint pos);
};

// Nothing selected, nothing watched.
class NullSelectionSource final : public SelectionSource {
public:
    using SelectionSource::SelectionSource;
    void requestSelection() override { QMetaObject::invokeMethod(this, [this] { emit selectionArrived({}); }, Qt::QueuedConnection); }
};

class NullMouseWatcher final : public GlobalMouseWatcher {
public:
    using GlobalMouseWatcher::GlobalMouseWatcher;
    void setWatching(bool) override {}
    bool isAvailable() const override { return false; }
};

} // namespace vellora
