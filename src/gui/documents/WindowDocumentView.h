#pragma once

#include "core/documents/DocumentView.h"

namespace vellora {

class MainWindow;
class PageBar;

// The documents' view of the main window: the editor 超级编辑框朗读, the status line
// and the page bar.
class WindowDocumentView : public DocumentView {
public:
    WindowDocumentView(MainWindow &window, PageBar &pageBar);

    void setEditorText(const QString &text) override;
    QString editorText() const override;
    void replaceEditorText(const QString &text) override;
    void moveCaretToStart() override;
    void showStatus(const QString &text) override;
    void setPageBarVisible(bool visible) override;
    void setPageButtons(const PageButtonNumbers &buttons) override;
    void setPageLabel(const QString &text) override;
    void setPageBoxItems(int pageCount) override;
    void setPageBoxText(const QString &text) override;
    QString pageBoxText() const override;

private:
    MainWindow &m_window;
    PageBar &m_pageBar;
};

} // namespace vellora
