#pragma once

#include "core/documents/PageLayout.h"

#include <QString>

#include <optional>

namespace vellora {

// What the documents need of the window: the editor, the status line and the page bar.
// Implemented over the widgets. The caption and the modified mark are not here: they
// are program state (WindowState), which the window follows.
class DocumentView {
public:
    virtual ~DocumentView() = default;

    // Editor text, one "\n" per line break.
    virtual void setEditorText(const QString &text) = 0;
    virtual QString editorText() const = 0;
    // The editor text replaced by a change of the whole document ("替换全部"), as one
    // step the user can undo.
    virtual void replaceEditorText(const QString &text) { setEditorText(text); }
    virtual void moveCaretToStart() = 0;

    virtual void showStatus(const QString &text) = 0;

    // The page bar.
    virtual void setPageBarVisible(bool visible) = 0;
    virtual void setPageButtons(const PageButtonNumbers &buttons) = 0;
    virtual void setPageLabel(const QString &text) = 0;
    virtual void setPageBoxItems(int pageCount) = 0; // "1".."n", the first selected
    virtual void setPageBoxText(const QString &text) = 0;
    virtual QString pageBoxText() const = 0;
};

// The file choosers.
class DocumentDialogs {
public:
    virtual ~DocumentDialogs() = default;
    // Empty when cancelled.
    virtual QString chooseFileToOpen(const QString &initialFolder) = 0;
    virtual QString chooseFileToSave(const QString &initialFolder) = 0;

    // A plain or rich text file read the way the editor reads it.
    struct ImportedText {
        QString text;
        QString fileName;
    };
    virtual std::optional<ImportedText> importWithEditor(const QString &initialFolder) = 0;
};

} // namespace vellora
