#pragma once

#include "core/documents/DocumentController.h"
#include "core/editing/EditorPorts.h"

namespace vellora {

// The paged document as "替换全部" sees it, over the document controller.
class DocumentPages final : public PagedDocument {
public:
    explicit DocumentPages(DocumentController &documents) : m_documents(documents) {}

    bool isPaged() const override { return m_documents.document().isPaged(); }
    QByteArray wholeTextForEdit() override { return m_documents.wholeTextForEdit(); }
    bool replaceWholeText(const QByteArray &before, const QByteArray &after) override
    {
        return m_documents.replaceWholeText(before, after);
    }

private:
    DocumentController &m_documents;
};

} // namespace vellora
