#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <initializer_list>
#include <optional>

namespace vellora {

// Reading and writing document files.
class DocumentFile {
public:
    // Why something that is at a path could not be read as a document.
    enum class ReadFailure {
        Folder,
        NotRegularFile, // a device, a FIFO, a socket: never read, it may never end or block
        Unreadable,     // no read permission, or an error while reading
    };
    struct ReadResult {
        QByteArray bytes;
        std::optional<ReadFailure> failure;
    };

    // The whole file; no bytes when nothing is at the path. Only a regular file (or a
    // symbolic link to one) is read; it is opened so that a FIFO put in its place after
    // the check cannot block the program.
    static ReadResult readDocument(const QString &path);
    // The whole file; a missing or unreadable file reads as no bytes.
    static QByteArray read(const QString &path);
    // The whole file; no bytes when nothing is at the path; nothing at all when something
    // is there that cannot be read (see readDocument).
    static std::optional<QByteArray> tryRead(const QString &path);

    // Replaces the file atomically with the pieces written one after another: the new
    // contents go to a temporary file beside it, which takes the file's place only when
    // every byte was written. A crash or a full disk leaves the old file as it was.
    // No byte-order mark is ever added.
    static bool writeAtomically(const QString &path, std::initializer_list<QByteArrayView> pieces);
};

} // namespace vellora
