#pragma once

#include <QString>

namespace vellora {

// One place marked in a document: a name, the page shown when it was made (0
// when the document was not paged) and the editor's selection there, in
// character positions of the shown page or text.
struct Bookmark {
    QString name;
    int page = 0;
    int start = 0;
    int length = 0;

    friend bool operator==(const Bookmark &, const Bookmark &) = default;
};

// Where "定位到" leads: the page to turn to (0: stay on the page shown) and the
// text to select there and make the reading position.
struct BookmarkTarget {
    int page = 0;
    int start = 0;
    int length = 1;

    friend bool operator==(const BookmarkTarget &, const BookmarkTarget &) = default;
};

} // namespace vellora
