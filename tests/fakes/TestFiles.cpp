/*
 * Whole-file read and write helpers for tests: a failed read gives an empty array, and a write
 * reports success only when every byte went out.
 */
#include "fakes/TestFiles.h"

#include <QFile>

namespace vellora::test {

QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace vellora::test
