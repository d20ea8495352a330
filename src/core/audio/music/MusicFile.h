#pragma once

#include <QFileInfo>
#include <QString>

namespace vellora {

// Only a regular file (or a link to one) is handed to a player: a path from a document
// naming a device or a pipe could block the decoder, and the window with it, for ever.
inline bool isMusicFile(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace vellora
