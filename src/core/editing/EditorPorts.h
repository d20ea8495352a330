#pragma once

#include <QByteArray>
#include <QString>

namespace vellora {

// What the editing tools need of the main editor. Positions count the characters of
// text(), in which every line break is one "\n". The defaults stand for an editor that
// holds nothing.
class EditableText {
public:
    virtual ~EditableText() = default;
    virtual QString text() const { return {}; }
    // The caret is the start of the selection.
    virtual int selectionStart() const { return 0; }
    virtual int selectionLength() const { return 0; }
    QString selectedText() const { return text().mid(selectionStart(), selectionLength()); }
    // Selects and scrolls the selection into view.
    virtual void select(int, int) {}
    // Replaces the selection as one undo step; afterwards the caret stands after the new
    // text and nothing is selected.
    virtual void replaceSelection(const QString &) {}
    virtual void focusEditor() {}
};

// The main window's status line (StatusLine).
class StatusLine {
public:
    virtual ~StatusLine() = default;
    virtual void showStatus(const QString &) {}
};

// The document's whole text while it is shown page by page (a paged document): "替换全部"
// works on all pages. The default is a document that is not paged.
class PagedDocument {
public:
    virtual ~PagedDocument() = default;
    virtual bool isPaged() const { return false; }
    // The whole text (GB18030), the edits of the shown page included.
    virtual QByteArray wholeTextForEdit() { return {}; }
    // Puts `after` in place of the whole text and shows the current page again as one
    // undo step. False, and nothing changed, when the whole text is no longer `before`.
    virtual bool replaceWholeText(const QByteArray &, const QByteArray &) { return false; }
};

} // namespace vellora
