#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vellora {

// The start-with-the-session entry of the program (menu "开机自动运行").
class AutostartEntry {
public:
    virtual ~AutostartEntry() = default;
    virtual bool exists() const = 0;
    // Adds the entry when it is missing; returns whether it now exists.
    virtual bool add() = 0;
    // Removes the entry when present; returns whether it is gone.
    virtual bool remove() = 0;
};

// The XDG autostart desktop file that starts `program` with `arguments` at login.
// Every argument is quoted and escaped by the desktop-entry rules.
QByteArray autostartDesktopFile(const QString &program, const QStringList &arguments);

} // namespace vellora
