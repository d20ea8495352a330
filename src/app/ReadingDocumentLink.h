#pragma once

#include <memory>

namespace vellora {

class DocumentController;
class ReadingController;

// Joins the reading control and the open document both ways, each through the ports
// the asking side owns: reading asks the document for its name and pages
// (ReadingDocument, PageTurner), the documents stop, restart and reposition reading
// when their text changes (DocumentReading). The program and the tests join them
// through this one place; the link must live as long as both.
class ReadingDocumentLink {
public:
    ReadingDocumentLink(ReadingController &reading, DocumentController &docs);
    ~ReadingDocumentLink();
    ReadingDocumentLink(const ReadingDocumentLink &) = delete;
    ReadingDocumentLink &operator=(const ReadingDocumentLink &) = delete;

private:
    class DocumentForReading;
    class PagesForReading;
    class ReadingForDocuments;
    std::unique_ptr<DocumentForReading> m_document;
    std::unique_ptr<PagesForReading> m_pages;
    std::unique_ptr<ReadingForDocuments> m_reading;
};

} // namespace vellora
