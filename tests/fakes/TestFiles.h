#pragma once

#include <QByteArray>
#include <QString>

namespace vellora::test {

// The whole file as bytes; empty when it cannot be read.
QByteArray readFileBytes(const QString &path);
// Makes the file hold exactly these bytes; false when it cannot be opened or written in full.
[[nodiscard]] bool writeFileBytes(const QString &path, const QByteArray &bytes);

} // namespace vellora::test
