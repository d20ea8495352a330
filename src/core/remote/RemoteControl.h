#pragma once

#include "core/remote/ActionRunner.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace vellora {

// What the remote control asks of the running program besides its actions. A program
// part that is missing (no reading in a test, no window) answers false: nothing
// happened.
class RemoteTarget {
public:
    virtual ~RemoteTarget() = default;
    // Reads text as a new document.
    virtual bool readText(const QString &text)
    {
        Q_UNUSED(text);
        return false;
    }
    // Opens the files as if dropped on the window together.
    virtual bool openFiles(const QStringList &paths)
    {
        Q_UNUSED(paths);
        return false;
    }
    // Opens the file and reads it aloud at once.
    virtual bool readFile(const QString &path)
    {
        Q_UNUSED(path);
        return false;
    }
    // Shows the main window in front, wherever it was (hidden to the tray, minimized).
    virtual void showWindow() {}
};

// The running program as other processes reach it: actions by name, a text to read,
// a file handed over by a second start, and whether reading runs and is paused. Knows
// nothing of the bus it is published on.
class RemoteControl : public QObject {
    Q_OBJECT
public:
    RemoteControl(ActionRunner &actions, RemoteTarget &target, QObject *parent = nullptr);

    ActionResult action(const QString &name);
    ActionResult readText(const QString &text);
    // The paths come from another process, whose working folder is not ours: each must
    // be absolute, and name a file.
    ActionResult openFiles(const QStringList &paths);
    ActionResult readFile(const QString &path);
    void showWindow() { m_target.showWindow(); }

    bool isReading() const { return m_reading; }
    bool isPaused() const { return m_paused; }
    // Fed from reading's own signals.
    void setReading(bool reading);
    void setPaused(bool paused);

signals:
    void readingChanged(bool reading);
    void pausedChanged(bool paused);

private:
    static QString unusablePath(const QString &path);

    ActionRunner &m_actions;
    RemoteTarget &m_target;
    bool m_reading = false;
    bool m_paused = false;
};

} // namespace vellora
