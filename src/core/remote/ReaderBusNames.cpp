#include "core/remote/ReaderBusNames.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace vellora::reader_bus {

QString serviceName(const QString &dataDirArgument)
{
    if (dataDirArgument.isEmpty())
        return DefaultService;
    // A bus name element allows letters, digits and "_" only, and no leading digit.
    const QString path = QDir::cleanPath(QFileInfo(dataDirArgument).absoluteFilePath());
    const QByteArray digest = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Md5).toHex().left(16);
    return DefaultService + QStringLiteral(".d") + QString::fromLatin1(digest);
}

} // namespace vellora::reader_bus
