#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <array>

namespace vellora {

// A text longer than this many bytes is shown page by page.
inline constexpr qsizetype PageThreshold = 1024000;

// The page-number buttons of the page bar: five slots, each showing a page number or
// nothing (0), and which slot belongs to the current page (-1: none).
struct PageButtonNumbers {
    std::array<int, 5> numbers{};
    int currentSlot = -1;
    bool operator==(const PageButtonNumbers &) const = default;
};

// The rules of the page view on the document bytes.
class PageLayout {
public:
    // Page bounds b0 = 0 < b1 < ... < bn = text length; page k is [b(k-1), b(k)).
    // Each cut is at the first line break at or after (last bound + threshold), so a page
    // begins with its line break. A "\r\n" counts as one break and is never cut apart; a
    // lone "\n" or "\r" is a break too, so texts with Unix line breaks are paged as well.
    // When the next `threshold` bytes hold no line break at all, the cut goes to the first
    // character boundary at the offset, so that no page ever grows beyond twice the
    // threshold and the editor never receives a whole huge text.
    static QList<qsizetype> split(QByteArrayView text, qsizetype threshold = PageThreshold);

    // The numbers of the five buttons: the first is 1 while current <= 4, else current - 3.
    static PageButtonNumbers buttonNumbers(int currentPage, int pageCount);

    // Replaces the page's bytes [start, start + length) by `page`, in place.
    static void splice(QByteArray &whole, qsizetype start, qsizetype length, QByteArrayView page);
};

} // namespace vellora
