#pragma once

#include "core/documents/CurrentDocument.h"
#include "core/documents/DocumentFile.h"
#include "core/documents/DocumentPorts.h"
#include "core/documents/DocumentView.h"
#include "core/documents/PageView.h"
#include "core/shell/FailureNotifier.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace vellora {

class Settings;
class WindowState;

// Opens, loads and saves the document shown in the editor. The caption and the
// "文件*" mark go to the window state; the remembered folder "初始目录" to the settings.
class DocumentController : public QObject {
    Q_OBJECT
public:
    DocumentController(DocumentView &view, DocumentDialogs &dialogs, WindowState &windowState, Settings &settings,
                       QObject *parent = nullptr);

    // The other parts, each left at its "nothing there" default until it is set.
    void setReading(DocumentReading &reading);
    void setReadingList(DocumentReadingList &list) { m_list = &list; }
    void setRoles(DocumentRoles &roles) { m_roles = &roles; }
    // Who tells the user of a file that could not be read or written.
    void setFailureNotifier(FailureNotifier &notifier) { m_failures = &notifier; }

    const CurrentDocument &document() const { return m_document; }
    CurrentDocument &document() { return m_document; }
    PageView &pageView() { return m_pageView; }

    // "新建", "关闭当前文件", Ctrl+N, Ctrl+F4.
    void newDocument();
    // "打开...", left click on "导入外部文本", Ctrl+O.
    void openDocument();
    // Right click on "导入外部文本".
    void importWithEditorDialog();
    // Paths dropped on the window (one path loads it; several only enter the list).
    void acceptDroppedFiles(const QStringList &paths);
    // The drop text: paths joined by "\r\n".
    void acceptDroppedFiles(const QString &pathsText);
    // Opens the file at a path as if chosen in the open dialog. A file that is there but
    // cannot be read is reported and leaves the shown document as it was.
    void openPath(const QString &path);
    // Reads, decodes and shows the file at document().path.
    void loadDocument();
    // The reading list's selected entry: the document is cleared, takes the entry's
    // record (path, stored page and position, category) and its file is shown there.
    // Reading is not started. No entry selected: an empty document without a file.
    void loadListEntry();
    // "保存", Ctrl+S. Returns whether the document was written; a failed write is
    // reported and leaves the document's path as it was.
    bool saveDocument();
    // "另存为...": the document takes the new path only once it is written there.
    bool saveDocumentAs();
    // Another part wrote fileBytes to path (a captured text kept as a file). When they
    // are exactly the unpaged editor text, the document becomes that file's, as after
    // saving it there, and true is returned; otherwise nothing changes.
    bool adoptWrittenFile(const QString &path, const QByteArray &fileBytes);

    // A change of the whole paged document ("替换全部"). wholeTextForEdit gives the whole
    // text with the shown page's edits in it; replaceWholeText puts the changed text in
    // its place (the "文件*" mark shows) and shows the current page again as one undo
    // step. It refuses (false) when the whole text is no longer `before`, e.g. another
    // document was opened meanwhile.
    QByteArray wholeTextForEdit();
    bool replaceWholeText(const QByteArray &before, const QByteArray &after);

    // The editor's text changed: the document has edits that are not on disk.
    void editorTextChanged();
    // SaveRoleHeaderOnStop: while role reading saves its roles into documents, the role
    // table goes in front of the document's file, when the file still holds the text
    // last opened or saved (see RoleHeader::rewriteFile). True when the file was written.
    bool saveRoleHeaderOnStop();

signals:
    // The document's entry in the reading list changed (opened, saved, page turned while
    // reading, files dropped): the list is saved with the document's position.
    void progressSettled();
    // Another document is shown, or the shown one took another file name: loaded, new,
    // or saved under a new name. What belongs to a document (its bookmarks) follows.
    void documentShown();

private:
    void clear();
    void showDecoded(QByteArray fileBytes);
    void reportUnreadable(const QString &path, DocumentFile::ReadFailure failure);
    void mergeEditedPage();
    bool saveTo(QString target);
    bool writeDocument(const QString &target, QByteArrayView text);
    QString rememberedFolder() const;
    void rememberFolderOf(const QString &path);
    void takePath(const QString &path);
    void afterSplitOff();
    void showPageBarByPages();
    void putInUnedited(); // the editor now shows the text as the document holds it
    void showModifiedMark();

    DocumentView &m_view;
    DocumentDialogs &m_dialogs;
    WindowState &m_windowState;
    Settings &m_settings;
    DocumentReading m_noReading;
    DocumentReading *m_reading = &m_noReading;
    DocumentReadingList m_noList;
    DocumentReadingList *m_list = &m_noList;
    DocumentRoles m_noRoles;
    DocumentRoles *m_roles = &m_noRoles;
    FailureNotifier m_noFailures;
    FailureNotifier *m_failures = &m_noFailures;
    CurrentDocument m_document;
    PageView m_pageView;
};

} // namespace vellora
