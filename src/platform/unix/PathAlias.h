#pragma once

#include <QString>
#include <optional>

namespace vellora {

// A path from the command line, named so that Qt's file classes reach the very file
// its bytes name. Qt 6 turns every file name into UTF-8 (QFile::encodeName), so a path
// with bytes that are not UTF-8 (see ArgumentBytes) has no QString of its own. Such a
// path is reached through a handle kept open for the life of the process:
// /proc/self/fd/N/NAME for a handle on its folder when NAME itself is UTF-8, else
// /proc/self/fd/N for a handle on the file or folder itself. Every other path is
// passed on unchanged.
class PathAlias {
public:
    enum class Kind {
        // A file to read or to write: its folder must exist.
        File,
        // A folder to keep files in: made when missing, as the data directory is.
        Folder,
    };

    // The path to give to Qt for argument (as decoded by ArgumentBytes), or nothing
    // with error set when a path with such bytes cannot be reached.
    static std::optional<QString> forArgument(const QString &argument, Kind kind, QString *error = nullptr);
};

} // namespace vellora
