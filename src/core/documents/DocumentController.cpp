#include "core/documents/DocumentController.h"

#include "core/documents/DocumentCaption.h"
#include "core/documents/DocumentFile.h"
#include "core/documents/EditorText.h"
#include "core/documents/RoleHeader.h"
#include "core/documents/TextFileDecoder.h"

#include <QFileInfo>

namespace vellora {

namespace {

const QString FileKey = QStringLiteral("文件");
const QString FileKeyModified = QStringLiteral("文件*");

QString fileNameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

// The folder part of a path, ending with its separator.
QString folderOf(const QString &path)
{
    return path.left(path.size() - fileNameOf(path).size());
}

} // namespace

DocumentController::DocumentController(DocumentView &view, DocumentDialogs &dialogs, DocumentHooks hooks)
    : m_view(view), m_dialogs(dialogs), m_hooks(std::move(hooks)), m_pageView(m_document, m_view, m_hooks)
{
}

void DocumentController::clear()
{
    if (callHook(m_hooks.isReading))
        callHook(m_hooks.stopReading);
    callHook(m_hooks.resetReadingBookkeeping);
    m_view.setCaption(DocumentCaption::none());
    m_document.wholeText = QByteArray();
    m_view.setEditorText(QString());
    m_view.showStatus(QString());
    m_document.path.clear();
    m_document.fileName.clear();
    m_document.category.clear();
    m_document.storedPage.clear();
    m_document.storedPosition.clear();
    m_document.pageDigest.clear();
    m_document.roleHeader = QByteArray();
    m_document.pageBounds.clear();
    m_document.currentPage = 0;
    m_document.pageStart = 0;
    m_document.pageLength = 0;
    m_document.pageEditsKept = false;
    // Reading's per-document reset (above) also puts the progress at 0 of 1.
    callHook(m_hooks.unhighlightSentence);
    callHook(m_hooks.clearPendingRestarts);
    m_pageView.clearButtons();
    m_view.setPageBoxItems(0);
    m_view.setPageLabel(QStringLiteral("页：0/0"));
    m_view.setFileKeyText(FileKey);
}

void DocumentController::showPageBarByPages()
{
    m_view.setPageBarVisible(m_document.pageBounds.size() > 1);
}

void DocumentController::newDocument()
{
    clear();
    showPageBarByPages();
}

void DocumentController::rememberFolderOf(const QString &path)
{
    callHook(m_hooks.setRememberedFolder, folderOf(path));
}

void DocumentController::takePath(const QString &path)
{
    m_document.path = path;
    m_document.fileName = fileNameOf(path);
}

void DocumentController::openDocument()
{
    const QString path = m_dialogs.chooseFileToOpen(callHook(m_hooks.rememberedFolder));
    if (path.isEmpty())
        return;
    openPath(path);
}

void DocumentController::openPath(const QString &path)
{
    clear();
    takePath(path);
    rememberFolderOf(path);
    callHook(m_hooks.selectListEntry, path);
    callHook(m_hooks.readSelectedRecord);
    loadDocument();
    callHook(m_hooks.saveReadingList);
}

void DocumentController::acceptDroppedFiles(const QString &pathsText)
{
    acceptDroppedFiles(pathsText.split(QStringLiteral("\r\n")));
}

void DocumentController::acceptDroppedFiles(const QStringList &paths)
{
    if (paths.size() == 1) {
        if (!paths.first().isEmpty())
            openPath(paths.first());
        return;
    }
    if (paths.isEmpty())
        return;
    rememberFolderOf(paths.first());
    for (const QString &path : paths) {
        if (!path.isEmpty())
            callHook(m_hooks.selectListEntry, path);
    }
    callHook(m_hooks.saveReadingList);
}

void DocumentController::afterSplitOff()
{
    // The role header is split off; role reading takes it when it is wired.
    m_document.roleHeader = RoleHeader::splitOff(m_document.wholeText);
    if (!m_document.roleHeader.isEmpty() && m_hooks.applyRoleHeader) {
        m_hooks.applyRoleHeader(m_document.roleHeader);
        m_document.roleHeader = QByteArray();
    }
    if (m_document.wholeText.size() > PageThreshold)
        m_pageView.splitAndShowFresh();
    else
        // The whole text, NUL characters included: cutting at the first NUL would make
        // the next save drop the rest of the file.
        m_view.setEditorText(EditorText::fromDocumentBytes(m_document.wholeText));
    callHook(m_hooks.resetProgress);
    callHook(m_hooks.setProgressValue, m_document.storedPosition.toInt());
    callHook(m_hooks.followReading);
    showPageBarByPages();
}

void DocumentController::loadDocument()
{
    m_document.loading = true;
    m_document.wholeText = DecodeTextFile(DocumentFile::read(m_document.path));
    m_view.setCaption(DocumentCaption::forFile(m_document.path, m_document.fileName));
    afterSplitOff();
    m_view.setFileKeyText(FileKey);
    m_document.loading = false;
}

void DocumentController::importWithEditorDialog()
{
    newDocument();
    const auto imported = m_dialogs.importWithEditor(callHook(m_hooks.rememberedFolder));
    if (!imported)
        return;
    QByteArray bytes = EditorText::toDocumentBytes(imported->text);
    if (bytes.size() <= PageThreshold) {
        // Small texts stay in the editor as they were read; they have no path yet.
        m_view.setEditorText(imported->text);
        return;
    }
    m_document.loading = true;
    m_view.setCaption(DocumentCaption::largeImport());
    m_document.wholeText = std::move(bytes);
    afterSplitOff();
    m_view.setCaption(DocumentCaption::loaded(imported->fileName));
    m_view.setFileKeyText(FileKey);
    m_document.loading = false;
}

bool DocumentController::writeDocument(QByteArrayView text)
{
    if (callHook(m_hooks.roleTabShown) && callHook(m_hooks.autoSaveRoleHeader) && m_hooks.buildRoleTable) {
        const QByteArray header = m_hooks.buildRoleTable();
        return DocumentFile::writeAtomically(m_document.path, {header, RoleHeaderSeparator, text});
    }
    // A role header that no role reading took is still the only copy of those roles:
    // it goes back in front of the text instead of being dropped from the file.
    if (!m_document.roleHeader.isEmpty())
        return DocumentFile::writeAtomically(m_document.path, {m_document.roleHeader, RoleHeaderSeparator, text});
    return DocumentFile::writeAtomically(m_document.path, {text});
}

bool DocumentController::writeAndReport(QByteArrayView text)
{
    const bool written = writeDocument(text);
    const QString where = m_document.fileName + QStringLiteral(" ( ") + m_document.path + QStringLiteral(" ) ");
    m_view.showStatus((written ? QStringLiteral("  已保存：") : QStringLiteral("  保存失败：")) + where);
    return written;
}

bool DocumentController::saveDocument()
{
    if (m_document.isPaged()) {
        const QString shown = m_view.editorText();
        if (!m_document.pageDigest.isEmpty() && PageView::digestOf(shown) != m_document.pageDigest) {
            m_document.pageDigest.clear();
            PageLayout::splice(m_document.wholeText, m_document.pageStart, m_document.pageLength,
                               EditorText::toDocumentBytes(shown));
            // The page is shown afresh; the reading position stays where it was. The edit
            // counts as unsaved until the write below succeeds.
            m_document.pageEditsKept = true;
            m_document.storedPosition = QString::number(callHook(m_hooks.progressValue));
            m_pageView.splitAndShowAfterSave();
        }
    }
    if (m_document.path.isEmpty()) {
        const QString path = m_dialogs.chooseFileToSave(callHook(m_hooks.rememberedFolder));
        if (!path.isEmpty()) {
            takePath(path);
            callHook(m_hooks.selectListEntry, path);
        }
    }
    bool written = false;
    if (!m_document.path.isEmpty()) {
        if (m_document.isPaged())
            written = writeAndReport(m_document.wholeText);
        else
            written = writeAndReport(EditorText::toDocumentBytes(m_view.editorText()));
    }
    // The mark stays while the text is not on disk (a cancelled dialog or a failed write).
    if (written) {
        m_document.pageEditsKept = false;
        m_view.setFileKeyText(FileKey);
    }
    if (!m_document.path.isEmpty() && QFileInfo::exists(m_document.path))
        m_view.setCaption(DocumentCaption::loaded(m_document.fileName));
    callHook(m_hooks.checkTextLength);
    callHook(m_hooks.followReading);
    callHook(m_hooks.saveReadingList);
    return written;
}

bool DocumentController::saveDocumentAs()
{
    const QString path = m_dialogs.chooseFileToSave(callHook(m_hooks.rememberedFolder));
    if (path.isEmpty())
        return false;
    takePath(path);
    callHook(m_hooks.selectListEntry, path);
    return saveDocument();
}

void DocumentController::editorTextChanged()
{
    if (!m_document.loading && m_view.fileKeyText() == FileKey)
        m_view.setFileKeyText(FileKeyModified);
}

} // namespace vellora
