#pragma once

#include "core/documents/DocumentView.h"

namespace vellora {

class MainWindow;
class PageBar;

// The documents' view of the main window: the editor 超级编辑框朗读, the caption and
// the title label 透明标签1, the File key (the File menu's title, and the label 文件键
// when a skinned layout has one), the status line and the page bar.
class WindowDocumentView : public DocumentView {
public:
    WindowDocumentView(MainWindow &window, PageBar &pageBar);

    void setEditorText(const QString &text) override;
    QString editorText() const override;
    void moveCaretToStart() override;
    void setCaption(const QString &caption) override;
    QString fileKeyText() const override;
    void setFileKeyText(const QString &text) override;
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
