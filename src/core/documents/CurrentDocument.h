#pragma once

#include "core/documents/TextEncoding.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace vellora {

// The document shown in the editor. wholeText holds the whole decoded text as GB18030
// bytes; a paged document shows one page of it, so page bounds are byte offsets.
struct CurrentDocument {
    QString path;      // empty for unsaved or imported text
    QString fileName;  // last component of path
    QString category;  // reading-list category it was loaded from
    QByteArray wholeText;
    TextEncoding encoding = TextEncoding::Gb18030; // the file's own, which a save keeps
    QByteArray roleHeader;  // kept until role reading applies it
    // The text (GB18030, without a role header) as the program last read it from the
    // file or wrote it there; a later rewrite of the file checks that it is still so.
    QByteArray textOnDisk;
    QString storedPage;     // "" or a decimal page number
    QString storedPosition; // "" or a decimal reading position
    int currentPage = 0;    // 1..n while paged, else 0
    QList<qsizetype> pageBounds;
    QString pageDigest;     // MD5 (hex) of the editor text right after a page was shown
    qsizetype pageStart = 0;
    qsizetype pageLength = 0;
    bool fileMissing = false;   // a path was given but no file was there at the last load or save
    bool textEdited = false;    // the editor text changed since the documents last put it in or saved it
    bool pageEditsKept = false; // edits of a page left unsaved are in wholeText, not on disk

    bool isPaged() const { return pageBounds.size() >= 2; }
    // The "文件*" mark: something the user typed is not on disk yet.
    bool hasUnsavedEdits() const { return textEdited || pageEditsKept; }
    int pageCount() const { return isPaged() ? int(pageBounds.size() - 1) : 0; }
};

} // namespace vellora
