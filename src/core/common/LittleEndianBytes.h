#pragma once

#include <QByteArray>
#include <QtEndian>

namespace vellora {

// Appends a value in little-endian byte order, as file headers such as WAV's hold them.
inline void appendLittleEndian16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

inline void appendLittleEndian32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace vellora
