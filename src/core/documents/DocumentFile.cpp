#include "core/documents/DocumentFile.h"

#include <QFile>
#include <QSaveFile>

namespace vellora {

QByteArray DocumentFile::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool DocumentFile::writeAtomically(const QString &path, std::initializer_list<QByteArrayView> pieces)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QByteArrayView piece : pieces) {
        if (piece.isEmpty())
            continue;
        if (file.write(piece.data(), piece.size()) != piece.size()) {
            file.cancelWriting();
            break;
        }
    }
    return file.commit();
}

} // namespace vellora
