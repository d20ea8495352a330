#pragma once

#include "core/documents/TextEncoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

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

    // How putting a role header in front of a document's file on disk ended.
    enum class Rewrite {
        Written,
        AlreadyThere, // the file already starts with that header: left as it is
        FileChanged,  // the file's text is no longer the text the program knows
        Unreadable,   // nothing, or nothing readable, is at the path
        WriteFailed,
    };
    // The file at path becomes header + separator + its text (everything after its
    // first separator, kept whole, or the whole file without one), in `encoding`, but
    // only while its text, decoded as opening does and with its role header split off as
    // opening does, is `knownText` (GB18030): a file another program changed in between
    // is never overwritten with what this program last saw.
    static Rewrite rewriteFile(const QString &path, QByteArrayView header, const QByteArray &knownText,
                               TextEncoding encoding);
};

} // namespace vellora
