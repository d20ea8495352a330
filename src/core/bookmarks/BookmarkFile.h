#pragma once

#include "core/bookmarks/Bookmark.h"
#include "core/common/AtomicFile.h"

#include <QList>
#include <QString>

namespace vellora {

// The bookmark file of a document: "书签-" + the document's file name, in the
// folder "书签" of the data directory. GB18030 text, one line per bookmark:
//   "++" name "++" page "++" start "++" length "++<//>\r\n"
namespace BookmarkFile {

inline const QString FolderName = QStringLiteral("书签");
inline const QString FilePrefix = QStringLiteral("书签-");

// The file name for a document's file name. Only the last path component counts
// (two documents of the same name in different folders share their bookmarks),
// and the result is always one plain name inside the folder: characters that
// are separators, controls or not allowed in names on Windows file systems (the
// data directory may sit on a stick) become "_", so do trailing dots and
// spaces, and a name too long for the file system is cut and told apart from
// others by a digest of the whole name.
QString fileNameFor(const QString &documentFileName);
QString folderIn(const QString &dataDir);
QString pathFor(const QString &dataDir, const QString &documentFileName);

// The name as it can be written: the format has no escape, so a "+" (which next
// to the field separator "++" would shift the fields) becomes the full-width
// "＋", a "<//>" (the record end) becomes "<／/>", and line breaks become
// spaces.
QString storableName(const QString &name);

// The rows of a file's text. The text is split at "<//>" (what follows the last
// one is ignored) and each piece at "++"; a piece of more than four fields is a
// row of fields 2..5. Pieces with fewer fields, an empty name, or a page, start
// or length that is no non-negative number are skipped.
QList<Bookmark> parse(const QString &text);
// The file's text of the rows that have a name.
QString format(const QList<Bookmark> &rows);

struct ReadResult {
    QList<Bookmark> rows;
    // The file is there but could not be read; it must not be overwritten
    // blindly.
    bool unreadable = false;
    QString error;
};
// A missing file is an empty list.
ReadResult read(const QString &path);
// Creates the folder, then replaces the file atomically with the rows that have
// a name; with none, the file is removed instead.
FileWriteResult write(const QString &path, const QList<Bookmark> &rows);
// Removes the file; a file that is not there is no failure.
FileWriteResult remove(const QString &path);
// Removes the temporaries of bookmark files that a program killed while saving left in
// the folder (none that a write is filling now). Returns how many went.
int removeStaleTemporaries(const QString &dataDir);

} // namespace BookmarkFile

} // namespace vellora
