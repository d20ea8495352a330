#include "core/documents/DocumentFile.h"

#include "core/common/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

namespace vellora {

QByteArray DocumentFile::read(const QString &path)
{
    return tryRead(path).value_or(QByteArray());
}

std::optional<QByteArray> DocumentFile::tryRead(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QByteArray();
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool DocumentFile::writeAtomically(const QString &path, std::initializer_list<QByteArrayView> pieces)
{
    return AtomicFileWriter::writeFile(path, pieces).ok;
}

} // namespace vellora
