#pragma once

#include "core/documents/CurrentDocument.h"
#include "core/documents/DocumentHooks.h"
#include "core/documents/DocumentView.h"
#include "core/documents/PageLayout.h"

#include <QString>

namespace vellora {

// The page view of a large document: splits wholeText into pages, shows one page at a
// time in the editor and runs the page bar's commands.
class PageView {
public:
    PageView(CurrentDocument &document, DocumentView &view, const DocumentHooks &hooks);

    // A fresh load: shows the stored page, or page 1.
    void splitAndShowFresh();
    // After an edited page was spliced back: stays on the current page.
    void splitAndShowAfterSave();

    // The page bar.
    void nextPage();
    void previousPage();
    void pageButtonClicked(int slot); // 0..4
    void go();                        // "Go", or Enter in the page box
    void goToPage(int page);          // for bookmarks: the number into the page box, then Go

    // While reading: the reading position reached the end of the shown page.
    bool hasPageAfterCurrent() const;
    void turnPageAutomatically();

    // Empties the five number buttons (a new document).
    void clearButtons();

    const PageButtonNumbers &buttons() const { return m_buttons; }

    // MD5 of an editor text, as hexadecimal text.
    static QString digestOf(const QString &editorText);

private:
    bool keepEditsOfShownPage(); // whether the shown page was edited and spliced back
    void split();
    void showPage();
    void refreshButtons();
    void showLabel();
    void showPageBox();

    CurrentDocument &m_document;
    DocumentView &m_view;
    const DocumentHooks &m_hooks;
    PageButtonNumbers m_buttons;
    bool m_automaticTurn = false;
};

} // namespace vellora
