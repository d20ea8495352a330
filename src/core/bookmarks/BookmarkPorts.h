#pragma once

#include "core/bookmarks/Bookmark.h"

#include <QString>

namespace vellora {

// What the bookmarks ask of the document shown in the editor. The defaults
// answer "nothing there": no file, not paged, nothing selected.
class BookmarkDocument {
public:
    virtual ~BookmarkDocument() = default;
    // The document's file name (CurrentDocument::fileName; a whole path does as well, only
    // its last component counts), "" without a file.
    virtual QString fileName() const { return {}; }
    // The page shown (CurrentDocument::currentPage), 0 when not paged.
    virtual int currentPage() const { return 0; }
    // The editor's selection, in character positions of the shown text.
    virtual int selectionStart() const { return 0; }
    virtual int selectionLength() const { return 0; }
    virtual QString selectedText() const { return {}; }
};

// Carries out "定位到": turns to target.page when it is not 0 (as the page box
// and Go do), selects [start, start + length) — clamped to the text, which may
// have changed since — makes start the reading position, clears a pending
// restart and follows it.
class BookmarkNavigation {
public:
    virtual ~BookmarkNavigation() = default;
    virtual void goTo(const BookmarkTarget &) {}
};

} // namespace vellora
