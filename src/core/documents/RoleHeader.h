#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace vellora {

// A document saved from role reading carries the role table in front of its text:
//   role header + RoleHeaderSeparator + text
inline constexpr QByteArrayView RoleHeaderSeparator = "<#~-~(^_^)~-~#>";

class RoleHeader {
public:
    // Splits a role header off `text` in place: returns the bytes before the first
    // separator and leaves in `text` the bytes after it, up to a second separator if
    // there is one. Without a separator `text` is unchanged and the result empty.
    static QByteArray splitOff(QByteArray &text);
};

} // namespace vellora
