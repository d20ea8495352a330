#include "gui/documents/WindowDocumentView.h"

#include "gui/documents/PageBar.h"
#include "gui/shell/MainWindow.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace vellora {

WindowDocumentView::WindowDocumentView(MainWindow &window, PageBar &pageBar) : m_window(window), m_pageBar(pageBar) {}

void WindowDocumentView::setEditorText(const QString &text)
{
    m_window.editor()->setPlainText(text);
}

void WindowDocumentView::replaceEditorText(const QString &text)
{
    // One edit over the whole text, which the editor's undo takes back in one step.
    QTextCursor cursor(m_window.editor()->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
}

QString WindowDocumentView::editorText() const
{
    // The raw text keeps no-break spaces, which the plain-text form would turn into
    // blanks; its paragraph separators are the line breaks, and so are the line
    // separators Shift+Enter types (one position each, written back as "\r\n").
    QString text = m_window.editor()->document()->toRawText();
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return text;
}

void WindowDocumentView::moveCaretToStart()
{
    QPlainTextEdit *editor = m_window.editor();
    QTextCursor cursor = editor->textCursor();
    cursor.movePosition(QTextCursor::Start);
    editor->setTextCursor(cursor);
}

void WindowDocumentView::showStatus(const QString &text)
{
    m_window.showStatus(text);
}

void WindowDocumentView::setPageBarVisible(bool visible)
{
    m_pageBar.setVisible(visible);
}

void WindowDocumentView::setPageButtons(const PageButtonNumbers &buttons)
{
    m_pageBar.setButtons(buttons);
}

void WindowDocumentView::setPageLabel(const QString &text)
{
    m_pageBar.setLabel(text);
}

void WindowDocumentView::setPageBoxItems(int pageCount)
{
    m_pageBar.setPageBoxItems(pageCount);
}

void WindowDocumentView::setPageBoxText(const QString &text)
{
    m_pageBar.setPageBoxText(text);
}

QString WindowDocumentView::pageBoxText() const
{
    return m_pageBar.pageBoxText();
}

} // namespace vellora
