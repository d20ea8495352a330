/*
 * Three forwarding adapters turn the two controllers into the ports each side expects. Reading
 * gets the document's name, path, category and pages. The documents get reading's stop, reset,
 * progress and follow calls. Each adapter holds only a reference to its controller. The
 * constructor registers the adapters with both controllers, and since they are owned here, the
 * link must outlive any use of them.
 */
#include "app/ReadingDocumentLink.h"

#include "core/documents/DocumentController.h"
#include "core/documents/DocumentPorts.h"
#include "core/reading/control/ReadingController.h"
#include "core/reading/control/ReadingPorts.h"

namespace vellora {

class ReadingDocumentLink::DocumentForReading final : public ReadingDocument {
public:
    explicit DocumentForReading(DocumentController &docs) : m_docs(docs) {}
    QString fileName() const override { return m_docs.document().fileName; }
    bool hasPath() const override { return !m_docs.document().path.isEmpty(); }
    // As the last load or save found it: reading does not ask the file system again.
    bool fileMissing() const override { return hasPath() && m_docs.document().fileMissing; }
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
    // An earlier page exists from page 2 on, which treats page 1 as the first. A later page, by
    // contrast, is asked of the page view.
    bool hasEarlierPage() const override { return m_docs.document().currentPage >= 2; }
    void turnToPreviousPage() override { m_docs.pageView().previousPage(); }

private:
    DocumentController &m_docs;
};

class ReadingDocumentLink::ReadingForDocuments final : public DocumentReading {
public:
    explicit ReadingForDocuments(ReadingController &reading) : m_reading(reading) {}
    // Waiting between two passes counts: a page change or a new text must end that run too.
    bool runInProgress() const override { return m_reading.runInProgress(); }
    void stopReading() override { m_reading.stopReading(); }
    // Pending restarts of the navigator are dropped by reading's own signals.
    void pageTurned() override { m_reading.pageTurned(); }
    void resetForNewDocument() override { m_reading.resetForNewDocument(); }
    void unhighlightSentence() override { m_reading.unhighlightSentence(); }
    void resetProgress() override { m_reading.resetProgress(); }
    void checkTextLength() override { m_reading.checkTextLength(); }
    int progressValue() const override { return m_reading.progressValue(); }
    void setProgressValue(int value) override { m_reading.setProgressValue(value); }
    void followReading() override { m_reading.followReading(); }

private:
    ReadingController &m_reading;
};

ReadingDocumentLink::ReadingDocumentLink(ReadingController &reading, DocumentController &docs)
    : m_document(std::make_unique<DocumentForReading>(docs)), m_pages(std::make_unique<PagesForReading>(docs)),
      m_reading(std::make_unique<ReadingForDocuments>(reading))
{
    // Both directions are set at once: reading gets the document and page ports, and the documents
    // get the reading port.
    reading.setDocument(*m_document);
    reading.setPageTurner(*m_pages);
    docs.setReading(*m_reading);
}

// Default destruction frees the adapters without telling either controller, so neither may call
// its ports after the link is gone.
ReadingDocumentLink::~ReadingDocumentLink() = default;

} // namespace vellora
