#include "app/ReadingDocumentLink.h"

#include "core/documents/DocumentController.h"
#include "core/reading/control/ReadingController.h"
#include "core/reading/position/ReadingNavigator.h"

#include <QFileInfo>

namespace vellora {

class ReadingDocumentLink::DocumentForReading final : public ReadingDocument {
public:
    explicit DocumentForReading(DocumentController &docs) : m_docs(docs) {}
    QString fileName() const override { return m_docs.document().fileName; }
    bool hasPath() const override { return !m_docs.document().path.isEmpty(); }
    bool fileMissing() const override { return hasPath() && !QFileInfo::exists(m_docs.document().path); }
    QString category() const override { return m_docs.document().category; }
    void startNewDocument() override { m_docs.newDocument(); }

private:
    DocumentController &m_docs;
};

class ReadingDocumentLink::PagesForReading final : public PageTurner {
public:
    explicit PagesForReading(DocumentController &docs) : m_docs(docs) {}
    bool hasLaterPage() const override { return m_docs.pageView().hasPageAfterCurrent(); }
    void turnToNextPage() override { m_docs.pageView().turnPageAutomatically(); }
    bool hasEarlierPage() const override { return m_docs.document().currentPage >= 2; }
    void turnToPreviousPage() override { m_docs.pageView().previousPage(); }

private:
    DocumentController &m_docs;
};

ReadingDocumentLink::ReadingDocumentLink(ReadingController &reading, ReadingNavigator &navigator,
                                         DocumentController &docs)
    : m_document(std::make_unique<DocumentForReading>(docs)), m_pages(std::make_unique<PagesForReading>(docs))
{
    reading.setDocument(*m_document);
    reading.setPageTurner(*m_pages);

    DocumentHooks &back = docs.hooks();
    // Waiting between two passes counts: a page change or a new text must end that run too.
    back.isReading = [&reading] { return reading.runInProgress(); };
    back.stopReading = [&reading] { reading.stopReading(); };
    back.pageTurned = [&reading, &navigator] {
        reading.pageTurned();
        navigator.clearPendingRestarts();
    };
    back.unhighlightSentence = [&reading] { reading.unhighlightSentence(); };
    back.resetReadingBookkeeping = [&reading] { reading.resetForNewDocument(); };
    back.resetProgress = [&reading] { reading.resetProgress(); };
    back.checkTextLength = [&reading] { reading.checkTextLength(); };
    back.progressValue = [&reading] { return reading.progressValue(); };
    back.setProgressValue = [&reading](int value) { reading.setProgressValue(value); };
    back.followReading = [&reading] { reading.followReading(); };
    back.clearPendingRestarts = [&navigator] { navigator.clearPendingRestarts(); };
}

ReadingDocumentLink::~ReadingDocumentLink() = default;

} // namespace vellora
