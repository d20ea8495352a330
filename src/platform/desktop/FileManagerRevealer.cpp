/*
 * Reveals a path by calling ShowItems with its file URL. When the path does not exist, or that
 * call gets no ordinary reply within three seconds, it opens the folder containing the path
 * instead.
 */
#include "platform/desktop/FileManagerRevealer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace vellora {

void FileManagerRevealer::reveal(const QString &path)
{
    const QFileInfo file(path);
    if (file.exists()) {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                           QStringLiteral("/org/freedesktop/FileManager1"),
                                                           QStringLiteral("org.freedesktop.FileManager1"),
                                                           QStringLiteral("ShowItems"));
        // ShowItems takes a list of URIs and a startup id; the empty string passes none.
        call << QStringList{QUrl::fromLocalFile(file.absoluteFilePath()).toString()} << QString();
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(file.absolutePath()));
}

} // namespace vellora
