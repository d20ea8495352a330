#pragma once

#include <QString>
#include <functional>

namespace vellora {

// What the reading control calls in other parts of the program. Every hook is
// optional: an empty one means that part is not present and its step is skipped.
// The app wiring fills them in.
struct ReadingHooks {
    // Documents: make a new empty document (it calls ReadingController::resetForNewDocument);
    // the current document's file name and whether a path is set; record the reading
    // progress in the reading list; what follows a finished document (reading order).
    std::function<void()> newDocument;
    std::function<QString()> documentFileName;
    std::function<bool()> documentPathSet;
    // The reading-list category of the current document, "" when it has none.
    std::function<QString()> documentCategory;
    std::function<void()> saveReadingList;
    std::function<void()> endOfDocument;

    // Page view of large texts. hasLaterPage: the page shown is not the last one.
    // turnToNextPage is the automatic page turn: it shows the next page and, in mode
    // "朗读" while reading, calls StartReading again (it starts at the top of the page),
    // then FollowReading and ReadingNavigator::clearPendingRestarts.
    // hasEarlierPage / turnToPreviousPage: the page shown is page 2 or later; show the one before.
    std::function<bool()> hasLaterPage;
    std::function<void()> turnToNextPage;
    std::function<bool()> hasEarlierPage;
    std::function<void()> turnToPreviousPage;

    // Sound-file generation window open: starting to read does nothing.
    std::function<bool()> generationWindowOpen;
    // Brings the reading page (page 0 of 高级选择夹) to the front.
    std::function<void()> showReadingPage;
};

} // namespace vellora
