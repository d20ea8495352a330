#pragma once

#include "core/remote/ActionRunner.h"

#include <QDBusConnection>
#include <QString>
#include <QVariantList>

namespace vellora {

// Calls the running program's remote interface: `vellora --action`, `--read-text`, and
// a second start handing over its file. Every call waits for the answer; a program
// that does not run, or does not answer, comes back as not done with the reason.
class ReaderClient {
public:
    explicit ReaderClient(const QString &serviceName,
                          const QDBusConnection &connection = QDBusConnection::sessionBus());

    ActionResult action(const QString &name);
    ActionResult readText(const QString &text);
    // Paths absolute, as the running program's working folder is not the caller's.
    ActionResult openFiles(const QStringList &paths);
    ActionResult readFile(const QString &path);
    ActionResult showWindow();

    static inline const QString NotRunning = QStringLiteral("Vellora is not running");

private:
    ActionResult call(const QString &method, const QVariantList &arguments);

    QString m_serviceName;
    QDBusConnection m_connection;
};

} // namespace vellora
