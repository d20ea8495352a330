#pragma once

#include <QByteArray>
#include <QString>

namespace vellora::argument_bytes {

// Command-line arguments are bytes. Nearly always they are UTF-8 and decode as usual;
// a byte that is not part of valid UTF-8 (a file name in GBK from an old archive) is
// kept as the lone surrogate U+DC80 + byte, so that a path argument can be turned back
// into the very bytes it was given as. Qt's own decoding (QFile::decodeName in Qt 6 on
// Linux) puts U+FFFD there, which names a different file.
QString decode(QByteArrayView bytes);
// The bytes decode() was given.
QByteArray encode(QStringView text);
// Whether text holds a byte that was not UTF-8.
bool hasUndecodableBytes(QStringView text);
// Text to speak or show: each kept byte as U+FFFD.
QString readable(QStringView text);

} // namespace vellora::argument_bytes
