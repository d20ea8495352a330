/*
 * Adapts a QPlainTextEdit to the editing port: text, selection by start and length, replacement,
 * focus, and the basic edit commands. Every method allows a null editor and then returns empty
 * text, 0 or false, or does nothing. Offsets are document character positions. text() maps each
 * separator to a single "\n", so offsets into the returned string match cursor positions.
 */
#include "gui/editing/PlainTextEditorPort.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace vellora {

namespace {

int documentLength(const QPlainTextEdit &editor)
{
    // characterCount includes the document's final paragraph separator, so 1 is taken off. An
    // empty document counts 1, which gives 0.
    return std::max(0, editor.document()->characterCount() - 1);
}

} // namespace

PlainTextEditorPort::PlainTextEditorPort(QPlainTextEdit *editor) : m_editor(editor) {}

QString PlainTextEditorPort::text() const
{
    if (!m_editor)
        return {};
    // The raw text keeps no-break spaces, which the plain-text form turns into blanks.
    QString text = m_editor->document()->toRawText();
    // Each separator becomes one "\n", so the text keeps the same length as the document's
    // positions.
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return text;
}

int PlainTextEditorPort::selectionStart() const
{
    return m_editor ? m_editor->textCursor().selectionStart() : 0;
}

int PlainTextEditorPort::selectionLength() const
{
    if (!m_editor)
        return 0;
    const QTextCursor cursor = m_editor->textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void PlainTextEditorPort::select(int start, int length)
{
    if (!m_editor)
        return;
    const int total = documentLength(*m_editor);
    // The range is clamped into the document. With 10 characters, select(8, 5) selects 8..10
    // (length 2), and a negative start becomes 0.
    start = std::clamp(start, 0, total);
    length = std::clamp(length, 0, total - start);
    QTextCursor cursor = m_editor->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    m_editor->setTextCursor(cursor);
    m_editor->ensureCursorVisible();
}

void PlainTextEditorPort::replaceSelection(const QString &text)
{
    if (!m_editor)
        return;
    QTextCursor cursor = m_editor->textCursor();
    // insertText is one undo step, and a "\n" becomes a new block.
    cursor.insertText(text);
    // Setting the cursor back leaves the caret right after the inserted text in the editor.
    m_editor->setTextCursor(cursor);
}

void PlainTextEditorPort::focusEditor()
{
    if (m_editor)
        m_editor->setFocus(Qt::OtherFocusReason);
}

// Returns true for every command handled here and false for any other, or when there is no editor.
bool PlainTextEditorPort::runEditCommand(EditingCommand command)
{
    if (!m_editor)
        return false;
    QPlainTextEdit &editor = *m_editor;
    switch (command) {
    case EditingCommand::Undo:
        editor.undo();
        return true;
    case EditingCommand::Redo:
        // The Ctrl+Y the menu item stands for.
        editor.setFocus(Qt::OtherFocusReason);
        editor.redo();
        return true;
    case EditingCommand::Cut:
        editor.cut();
        return true;
    case EditingCommand::Copy:
        editor.copy();
        return true;
    case EditingCommand::Paste:
        editor.paste();
        return true;
    case EditingCommand::Delete: {
        // A read-only editor still reports the command handled, but its text is left unchanged.
        if (editor.isReadOnly())
            return true;
        QTextCursor cursor = editor.textCursor();
        cursor.removeSelectedText();
        editor.setTextCursor(cursor);
        return true;
    }
    case EditingCommand::SelectAll:
        editor.selectAll();
        return true;
    case EditingCommand::SelectBeforeCaret: {
        QTextCursor cursor = editor.textCursor();
        // Re-anchoring at the caret drops any old selection. With the caret at 7, this selects
        // 0..7 and leaves the caret at 0.
        const int caret = cursor.position();
        cursor.setPosition(caret);
        cursor.setPosition(0, QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);
        return true;
    }
    case EditingCommand::SelectAfterCaret: {
        QTextCursor cursor = editor.textCursor();
        // Anchors at the caret and extends to the end, dropping any old selection.
        cursor.setPosition(cursor.position());
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);
        return true;
    }
    default:
        return false;
    }
}

} // namespace vellora
