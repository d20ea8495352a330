#pragma once

#include "core/documents/CurrentDocument.h"
#include "core/documents/DocumentHooks.h"
#include "core/documents/DocumentView.h"
#include "core/documents/PageView.h"

#include <QString>
#include <QStringList>

namespace vellora {

// Opens, loads and saves the document shown in the editor.
class DocumentController {
public:
    DocumentController(DocumentView &view, DocumentDialogs &dialogs, DocumentHooks hooks = {});

    const CurrentDocument &document() const { return m_document; }
    CurrentDocument &document() { return m_document; }
    PageView &pageView() { return m_pageView; }
    DocumentHooks &hooks() { return m_hooks; }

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
    // Opens the file at a path as if chosen in the open dialog.
    void openPath(const QString &path);
    // Reads, decodes and shows the file at document().path.
    void loadDocument();
    // "保存", Ctrl+S. Returns whether the document was written.
    bool saveDocument();
    // "另存为...".
    bool saveDocumentAs();

    // The editor's text changed: keeps the "文件*" mark.
    void editorTextChanged();

private:
    void clear();
    bool writeDocument(QByteArrayView text);
    bool writeAndReport(QByteArrayView text);
    void rememberFolderOf(const QString &path);
    void takePath(const QString &path);
    void afterSplitOff();
    void showPageBarByPages();

    DocumentView &m_view;
    DocumentDialogs &m_dialogs;
    DocumentHooks m_hooks;
    CurrentDocument m_document;
    PageView m_pageView;
};

} // namespace vellora
