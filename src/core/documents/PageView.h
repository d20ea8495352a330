#pragma once

#include "core/documents/CurrentDocument.h"
#include "core/documents/DocumentPorts.h"
#include "core/documents/DocumentView.h"
#include "core/documents/PageLayout.h"

#include <QObject>
#include <QString>

namespace vellora {

class WindowState;

// The page view of a large document: splits wholeText into pages, shows one page at a
// time in the editor and runs the page bar's commands.
class PageView : public QObject {
    Q_OBJECT
public:
    PageView(CurrentDocument &document, DocumentView &view, WindowState &windowState, QObject *parent = nullptr);

    void setReading(DocumentReading &reading) { m_reading = &reading; }

    // A fresh load: shows the stored page, or page 1.
    void splitAndShowFresh();
    // After an edited page was spliced back: stays on the current page.
    void splitAndShowAfterSave();
    // After the whole text changed ("替换全部"): stays on the current page, which the
    // editor takes as one undo step.
    void splitAndShowAfterWholeTextChange();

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

signals:
    // The automatic turn showed the next page: the reading list records where reading is.
    void progressSettled();

private:
    // How a page comes to be shown. A page shown by hand (page bar, load, save) ends a
    // run and puts the stored position back; the automatic turn while reading leaves
    // both to reading.
    enum class Showing { ByHand, ByHandAsEdit, WhileReading };

    bool keepEditsOfShownPage(); // whether the shown page was edited and spliced back
    void split();
    void turnForward(Showing showing);
    void showPage(Showing showing);
    void showCurrentPage(); // buttons, page, label and page box, by hand
    void refreshButtons();
    void showLabel();
    void showPageBox();

    CurrentDocument &m_document;
    DocumentView &m_view;
    WindowState &m_windowState;
    DocumentReading m_noReading;
    DocumentReading *m_reading = &m_noReading;
    PageButtonNumbers m_buttons;
};

} // namespace vellora
