#pragma once

#include <QByteArray>
#include <QString>

namespace vellora {

// The program's data files are GBK text; we write GB18030, which equals GBK for every
// GBK character and stays lossless for the rest. Backed by the C library's iconv.
class GbkCodec {
public:
    // Unicode text to GB18030 bytes.
    static QByteArray encode(const QString &text);
    // GBK/GB18030 bytes to Unicode; an invalid byte becomes U+FFFD and decoding goes on.
    static QString decode(const QByteArray &bytes);
};

} // namespace vellora
