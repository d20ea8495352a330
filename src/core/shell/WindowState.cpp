/*
 * Holds the caption, starting as the program title, and the document's modified mark; each setter
 * emits its signal only when the value actually changes.
 */
#include "core/shell/WindowState.h"

#include "core/common/ProgramVersion.h"

namespace vellora {

WindowState::WindowState(QObject *parent) : QObject(parent), m_caption(programTitle()) {}

void WindowState::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    emit captionChanged(caption);
}

void WindowState::setDocumentModified(bool modified)
{
    if (modified == m_documentModified)
        return;
    m_documentModified = modified;
    emit documentModifiedChanged(modified);
}

QString WindowState::fileKeyText() const
{
    return m_documentModified ? QStringLiteral("文件*") : QStringLiteral("文件");
}

} // namespace vellora
