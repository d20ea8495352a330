#include "core/documents/DocumentController.h"

#include "core/documents/DocumentCaption.h"
#include "core/documents/DocumentFile.h"
#include "core/documents/EditorText.h"
#include "core/documents/RoleHeader.h"
#include "core/documents/TextFileDecoder.h"
#include "core/common/ProgramVersion.h"
#include "core/shell/Settings.h"
#include "core/shell/WindowState.h"

#include <QFileInfo>

namespace vellora {

namespace {

const QString RememberedFolderKey = QStringLiteral("初始目录");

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

DocumentController::DocumentController(DocumentView &view, DocumentDialogs &dialogs, WindowState &windowState,
                                       Settings &settings, QObject *parent)
    : QObject(parent), m_view(view), m_dialogs(dialogs), m_windowState(windowState), m_settings(settings),
      m_pageView(m_document, m_view, windowState)
{
    connect(&m_pageView, &PageView::progressSettled, this, &DocumentController::progressSettled);
}

void DocumentController::setReading(DocumentReading &reading)
{
    m_reading = &reading;
    m_pageView.setReading(reading);
}

void DocumentController::clear()
{
    if (m_reading->runInProgress())
        m_reading->stopReading();
    m_reading->resetForNewDocument();
    m_windowState.setCaption(DocumentCaption::none());
    m_document.wholeText = QByteArray();
    m_document.textOnDisk = QByteArray();
    m_document.encoding = TextEncoding::Gb18030;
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
    m_document.fileMissing = false;
    m_document.pageEditsKept = false;
    // Reading's per-document reset (above) also puts the progress at 0 of 1.
    m_reading->unhighlightSentence();
    m_pageView.clearButtons();
    m_view.setPageBoxItems(0);
    m_view.setPageLabel(QStringLiteral("页：0/0"));
    putInUnedited();
}

void DocumentController::showPageBarByPages()
{
    m_view.setPageBarVisible(m_document.pageBounds.size() > 1);
}

void DocumentController::putInUnedited()
{
    // Whatever the editor reported while the documents put their text in was not typed.
    m_document.textEdited = false;
    showModifiedMark();
}

void DocumentController::showModifiedMark()
{
    m_windowState.setDocumentModified(m_document.hasUnsavedEdits());
}

void DocumentController::newDocument()
{
    clear();
    showPageBarByPages();
    emit documentShown();
}

QString DocumentController::rememberedFolder() const
{
    return m_settings.text(RememberedFolderKey);
}

void DocumentController::rememberFolderOf(const QString &path)
{
    m_settings.setText(RememberedFolderKey, folderOf(path));
}

void DocumentController::takePath(const QString &path)
{
    m_document.path = path;
    m_document.fileName = fileNameOf(path);
}

void DocumentController::openDocument()
{
    const QString path = m_dialogs.chooseFileToOpen(rememberedFolder());
    if (path.isEmpty())
        return;
    openPath(path);
}

void DocumentController::openPath(const QString &path)
{
    // Read before anything is cleared: a folder, a device or a file without read
    // permission must not replace the shown document with an empty one.
    DocumentFile::ReadResult read = DocumentFile::readDocument(path);
    if (read.failure) {
        reportUnreadable(path, *read.failure);
        return;
    }
    clear();
    takePath(path);
    rememberFolderOf(path);
    m_list->selectEntryFor(path);
    m_list->readSelectedRecord(m_document);
    showDecoded(std::move(read.bytes));
    emit progressSettled();
}

void DocumentController::reportUnreadable(const QString &path, DocumentFile::ReadFailure failure)
{
    QString why;
    switch (failure) {
    case DocumentFile::ReadFailure::Folder:
        why = QStringLiteral("这是一个文件夹，不是文本文件。");
        break;
    case DocumentFile::ReadFailure::NotRegularFile:
        why = QStringLiteral("这是一个设备、管道或套接字，不是普通文件。");
        break;
    case DocumentFile::ReadFailure::Unreadable:
        why = QStringLiteral("没有读取权限，或读取时出错。");
        break;
    }
    m_failures->showFailure(programTitle() + QStringLiteral(" 打开失败"),
                            QStringLiteral("无法打开：") + path + QStringLiteral("\n") + why);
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
            m_list->selectEntryFor(path);
    }
    emit progressSettled();
}

void DocumentController::afterSplitOff()
{
    m_document.roleHeader = RoleHeader::splitOff(m_document.wholeText);
    if (!m_document.roleHeader.isEmpty() && m_roles->takeHeader(m_document.roleHeader))
        m_document.roleHeader = QByteArray();
    if (m_document.wholeText.size() > PageThreshold)
        m_pageView.splitAndShowFresh();
    else
        // The whole text, NUL characters included: cutting at the first NUL would make
        // the next save drop the rest of the file.
        m_view.setEditorText(EditorText::fromDocumentBytes(m_document.wholeText));
    m_reading->resetProgress();
    m_reading->setProgressValue(m_document.storedPosition.toInt());
    m_reading->followReading();
    showPageBarByPages();
}

void DocumentController::loadDocument()
{
    DocumentFile::ReadResult read = DocumentFile::readDocument(m_document.path);
    if (read.failure)
        reportUnreadable(m_document.path, *read.failure);
    showDecoded(std::move(read.bytes));
}

void DocumentController::loadListEntry()
{
    clear();
    m_list->readSelectedRecord(m_document);
    loadDocument();
}

void DocumentController::showDecoded(QByteArray fileBytes)
{
    DecodedTextFile decoded = DecodeTextFileAndEncoding(std::move(fileBytes));
    m_document.wholeText = std::move(decoded.text);
    m_document.encoding = decoded.encoding;
    m_document.pageEditsKept = false;
    m_document.fileMissing = !QFileInfo::exists(m_document.path);
    m_windowState.setCaption(DocumentCaption::forFile(m_document.path, m_document.fileName, m_document.fileMissing));
    afterSplitOff();
    m_document.textOnDisk = m_document.wholeText;
    putInUnedited();
    emit documentShown();
}

void DocumentController::importWithEditorDialog()
{
    newDocument();
    const auto imported = m_dialogs.importWithEditor(rememberedFolder());
    if (!imported)
        return;
    QByteArray bytes = EditorText::toDocumentBytes(imported->text);
    if (bytes.size() <= PageThreshold) {
        // Small texts stay in the editor as they were read, with the mark of a text
        // not on disk; they have no path yet.
        m_view.setEditorText(imported->text);
        return;
    }
    m_windowState.setCaption(DocumentCaption::largeImport());
    m_document.wholeText = std::move(bytes);
    afterSplitOff();
    m_windowState.setCaption(DocumentCaption::loaded(imported->fileName));
    putInUnedited();
}

bool DocumentController::writeDocument(const QString &target, QByteArrayView text)
{
    // A role header that no role reading took is still the only copy of those roles:
    // it goes back in front of the text instead of being dropped from the file.
    const bool rolesWrite = m_roles->writesHeaderOnSave();
    const QByteArray header = rolesWrite ? m_roles->roleTable() : m_document.roleHeader;
    const QByteArrayView separator = rolesWrite || !header.isEmpty() ? RoleHeaderSeparator : QByteArrayView();
    if (m_document.encoding == TextEncoding::Gb18030)
        return DocumentFile::writeAtomically(target, {header, separator, text});
    // Written back in the encoding the file came in, so other programs still read it.
    QByteArray whole;
    whole.reserve(header.size() + separator.size() + text.size());
    whole.append(header).append(separator).append(text);
    return DocumentFile::writeAtomically(target, {EncodeTextFile(whole, m_document.encoding)});
}

void DocumentController::mergeEditedPage()
{
    if (!m_document.isPaged())
        return;
    const QString shown = m_view.editorText();
    if (m_document.pageDigest.isEmpty() || PageView::digestOf(shown) == m_document.pageDigest)
        return;
    m_document.pageDigest.clear();
    PageLayout::splice(m_document.wholeText, m_document.pageStart, m_document.pageLength,
                       EditorText::toDocumentBytes(shown));
    // The page is shown afresh; the reading position stays where it was. The edit
    // counts as unsaved until a write succeeds.
    m_document.pageEditsKept = true;
    m_document.storedPosition = QString::number(m_reading->progressValue());
    m_pageView.splitAndShowAfterSave();
}

bool DocumentController::saveDocument()
{
    return saveTo(QString());
}

bool DocumentController::saveDocumentAs()
{
    const QString path = m_dialogs.chooseFileToSave(rememberedFolder());
    if (path.isEmpty())
        return false;
    return saveTo(path);
}

bool DocumentController::adoptWrittenFile(const QString &path, const QByteArray &fileBytes)
{
    if (path.isEmpty() || m_document.isPaged() || EditorText::toDocumentBytes(m_view.editorText()) != fileBytes)
        return false;
    takePath(path);
    emit documentShown();
    m_document.textOnDisk = fileBytes;
    m_document.fileMissing = false;
    m_document.pageEditsKept = false;
    putInUnedited();
    m_windowState.setCaption(DocumentCaption::loaded(m_document.fileName));
    emit progressSettled();
    return true;
}

// `target` empty: the document's own path, asked for when it has none.
bool DocumentController::saveTo(QString target)
{
    mergeEditedPage();
    if (target.isEmpty())
        target = m_document.path;
    if (target.isEmpty())
        target = m_dialogs.chooseFileToSave(rememberedFolder());
    bool written = false;
    if (!target.isEmpty()) {
        const QByteArray text =
            m_document.isPaged() ? m_document.wholeText : EditorText::toDocumentBytes(m_view.editorText());
        written = writeDocument(target, text);
        if (written)
            m_document.textOnDisk = text;
        // Only a file that was written becomes the document's path.
        if (written && target != m_document.path) {
            takePath(target);
            m_list->selectEntryFor(target);
            emit documentShown();
        }
    }
    // The mark stays while the text is not on disk (a cancelled dialog or a failed write).
    if (written) {
        m_document.pageEditsKept = false;
        putInUnedited();
    }
    if (!m_document.path.isEmpty()) {
        m_document.fileMissing = !QFileInfo::exists(m_document.path);
        if (!m_document.fileMissing)
            m_windowState.setCaption(DocumentCaption::loaded(m_document.fileName));
    }
    m_reading->checkTextLength();
    m_reading->followReading();
    emit progressSettled();
    if (target.isEmpty())
        return false;
    // Told last, so that nothing the steps above show takes its place on the status line.
    const QString where = fileNameOf(target) + QStringLiteral(" ( ") + target + QStringLiteral(" ) ");
    m_view.showStatus((written ? QStringLiteral("  已保存：") : QStringLiteral("  保存失败：")) + where);
    if (!written)
        m_failures->showFailure(programTitle() + QStringLiteral(" 保存失败"),
                                QStringLiteral("无法写入：") + target +
                                    QStringLiteral("\n文件夹不存在或不可写，或磁盘已满。文本仍在编辑器中，原文件未被改动；"
                                                   "可用“另存为...”保存到别处。"));
    return written;
}

bool DocumentController::saveRoleHeaderOnStop()
{
    if (m_document.path.isEmpty() || !m_roles->writesHeaderOnSave())
        return false;
    return RoleHeader::rewriteFile(m_document.path, m_roles->roleTable(), m_document.textOnDisk,
                                   m_document.encoding) == RoleHeader::Rewrite::Written;
}

QByteArray DocumentController::wholeTextForEdit()
{
    mergeEditedPage();
    return m_document.wholeText;
}

bool DocumentController::replaceWholeText(const QByteArray &before, const QByteArray &after)
{
    // The same shared bytes: nothing replaced or edited the whole text since it was taken.
    if (!m_document.isPaged() || m_document.wholeText.constData() != before.constData() ||
        m_document.wholeText.size() != before.size())
        return false;
    mergeEditedPage();
    if (m_document.wholeText.constData() != before.constData())
        return false; // the shown page was edited meanwhile; its edits stay
    m_document.wholeText = after;
    m_document.pageEditsKept = true;
    m_document.storedPosition = QString::number(m_reading->progressValue());
    m_pageView.splitAndShowAfterWholeTextChange();
    m_reading->checkTextLength();
    return true;
}

void DocumentController::editorTextChanged()
{
    m_document.textEdited = true;
    showModifiedMark();
}

} // namespace vellora
