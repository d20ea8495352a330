#include "core/documents/ReadingDocumentLink.h"

#include "core/documents/DocumentController.h"
#include "core/reading/control/ReadingController.h"
#include "core/reading/position/ReadingNavigator.h"

namespace vellora {

void linkReadingAndDocuments(ReadingController &reading, ReadingNavigator &navigator, DocumentController &docs)
{
    ReadingHooks &hooks = reading.hooks();
    hooks.newDocument = [&docs] { docs.newDocument(); };
    hooks.documentFileName = [&docs] { return docs.document().fileName; };
    hooks.documentPathSet = [&docs] { return !docs.document().path.isEmpty(); };
    hooks.documentCategory = [&docs] { return docs.document().category; };
    hooks.hasLaterPage = [&docs] { return docs.pageView().hasPageAfterCurrent(); };
    hooks.turnToNextPage = [&docs] { docs.pageView().turnPageAutomatically(); };
    hooks.hasEarlierPage = [&docs] { return docs.document().currentPage >= 2; };
    hooks.turnToPreviousPage = [&docs] { docs.pageView().previousPage(); };

    DocumentHooks &back = docs.hooks();
    // Waiting between two passes counts: a page change or a new text must end that run too.
    back.isReading = [&reading] { return reading.runInProgress(); };
    back.stopReading = [&reading] { reading.stopReading(); };
    back.startReading = [&reading] { reading.startReading(); };
    // Reading from the caret also runs on to the end of the document, so it goes on
    // across a page turn like "朗读" does.
    back.readModeIsContinuous = [&reading] {
        return reading.mode() == ReadMode::Normal || reading.mode() == ReadMode::FromCursor;
    };
    back.unhighlightSentence = [&reading] { reading.unhighlightSentence(); };
    back.resetReadingBookkeeping = [&reading] { reading.resetForNewDocument(); };
    back.resetProgress = [&reading] { reading.resetProgress(); };
    back.checkTextLength = [&reading] { reading.checkTextLength(); };
    back.progressValue = [&reading] { return reading.progress().value(); };
    back.setProgressValue = [&reading](int value) { reading.progress().setValue(value); };
    back.followReading = [&reading] { reading.followReading(); };
    back.clearPendingRestarts = [&navigator] { navigator.clearPendingRestarts(); };
}

} // namespace vellora
