#include "core/documents/PageView.h"

#include "core/documents/EditorText.h"
#include "core/shell/WindowState.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cmath>

namespace vellora {

namespace {

// A decimal page number, fractions cut off; "" or text that is no number is 0. A number
// beyond any page (negative or huge) stays out of range instead of becoming 0.
int pageNumberOf(const QString &text)
{
    bool ok = false;
    const double value = std::trunc(text.trimmed().toDouble(&ok));
    if (!ok || std::isnan(value))
        return 0;
    return int(std::clamp(value, -1.0, 1e9));
}

} // namespace

PageView::PageView(CurrentDocument &document, DocumentView &view, WindowState &windowState, QObject *parent)
    : QObject(parent), m_document(document), m_view(view), m_windowState(windowState)
{
}

QString PageView::digestOf(const QString &editorText)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(editorText.constData()), editorText.size() * 2);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

void PageView::split()
{
    m_document.pageBounds = PageLayout::split(m_document.wholeText);
    m_view.setPageBoxItems(m_document.pageCount());
}

void PageView::splitAndShowFresh()
{
    split();
    const int stored = pageNumberOf(m_document.storedPage);
    if (stored != 0) {
        // A record from a longer version of the file may name a page that is gone.
        m_document.currentPage = std::clamp(stored, 1, m_document.pageCount());
        showCurrentPage();
    } else {
        m_document.currentPage = 0;
        nextPage();
    }
}

void PageView::splitAndShowAfterSave()
{
    split();
    m_document.currentPage = std::clamp(m_document.currentPage, 1, m_document.pageCount());
    showCurrentPage();
}

void PageView::splitAndShowAfterWholeTextChange()
{
    split();
    m_document.currentPage = std::clamp(m_document.currentPage, 1, m_document.pageCount());
    refreshButtons();
    showPage(Showing::ByHandAsEdit);
    showLabel();
    showPageBox();
}

// Edits typed into the shown page go into wholeText before another page replaces the
// editor text, so turning the page never throws away what was typed; the "文件*" mark
// stays until a save writes them.
bool PageView::keepEditsOfShownPage()
{
    CurrentDocument &doc = m_document;
    if (!doc.isPaged() || doc.pageDigest.isEmpty())
        return false;
    const QString shown = m_view.editorText();
    if (digestOf(shown) == doc.pageDigest)
        return false;
    doc.pageDigest.clear();
    PageLayout::splice(doc.wholeText, doc.pageStart, doc.pageLength, EditorText::toDocumentBytes(shown));
    doc.pageEditsKept = true;
    split();
    doc.currentPage = std::clamp(doc.currentPage, 1, doc.pageCount());
    return true;
}

void PageView::nextPage()
{
    turnForward(Showing::ByHand);
}

void PageView::turnForward(Showing showing)
{
    keepEditsOfShownPage();
    if (m_document.currentPage < m_document.pageCount())
        ++m_document.currentPage;
    m_document.storedPosition.clear();
    refreshButtons();
    showPage(showing);
    showLabel();
    showPageBox();
}

void PageView::previousPage()
{
    keepEditsOfShownPage();
    m_document.currentPage = std::max(1, m_document.currentPage - 1);
    m_document.storedPosition.clear();
    showCurrentPage();
}

void PageView::pageButtonClicked(int slot)
{
    if (slot < 0 || slot >= int(m_buttons.numbers.size()))
        return;
    const int number = m_buttons.numbers[size_t(slot)];
    if (number == 0)
        return;
    if (keepEditsOfShownPage() && number > m_document.pageCount()) {
        // The kept edit shortened the document and the page is gone: the current page is
        // shown afresh, so that the editor shows wholeText again.
        showCurrentPage();
        return;
    }
    if (number > m_document.pageCount())
        return;
    m_reading->unhighlightSentence();
    m_document.currentPage = number;
    m_document.storedPosition.clear();
    showPage(Showing::ByHand);
    showLabel();
    showPageBox();
    // The numbering stays; only the colours follow the click.
    m_buttons.currentSlot = slot;
    m_view.setPageButtons(m_buttons);
}

void PageView::go()
{
    if (!m_document.isPaged())
        return;
    const QString typed = m_view.pageBoxText();
    const int page = pageNumberOf(typed);
    if (page == 0)
        return;
    if (keepEditsOfShownPage())
        m_view.setPageBoxText(typed); // the new split refilled the box
    if (page >= 1 && page <= m_document.pageCount())
        m_document.currentPage = page;
    m_document.storedPosition.clear();
    refreshButtons();
    showPage(Showing::ByHand);
    showLabel();
}

void PageView::goToPage(int page)
{
    m_view.setPageBoxText(QString::number(page));
    go();
}

bool PageView::hasPageAfterCurrent() const
{
    return m_document.isPaged() && m_document.currentPage < m_document.pageCount();
}

void PageView::turnPageAutomatically()
{
    turnForward(Showing::WhileReading);
    m_reading->pageTurned();
    emit progressSettled();
}

void PageView::clearButtons()
{
    m_buttons = PageButtonNumbers{};
    m_view.setPageButtons(m_buttons);
}

void PageView::showCurrentPage()
{
    refreshButtons();
    showPage(Showing::ByHand);
    showLabel();
    showPageBox();
}

void PageView::refreshButtons()
{
    m_reading->unhighlightSentence();
    m_buttons = PageLayout::buttonNumbers(m_document.currentPage, m_document.pageCount());
    m_view.setPageButtons(m_buttons);
}

void PageView::showPage(Showing showing)
{
    CurrentDocument &doc = m_document;
    if (!doc.isPaged() || doc.currentPage < 1)
        return;
    const bool byHand = showing != Showing::WhileReading;
    if (byHand && m_reading->runInProgress())
        m_reading->stopReading();
    const qsizetype start = doc.pageBounds[doc.currentPage - 1];
    const qsizetype end = doc.pageBounds[doc.currentPage];
    const QString page = EditorText::fromDocumentBytes(QByteArrayView(doc.wholeText).sliced(start, end - start));
    if (showing == Showing::ByHandAsEdit)
        m_view.replaceEditorText(page);
    else
        m_view.setEditorText(page);
    doc.pageDigest = digestOf(m_view.editorText());
    doc.pageStart = start;
    doc.pageLength = end - start;
    doc.storedPage = QString::number(doc.currentPage);
    m_reading->resetProgress();
    m_view.moveCaretToStart();
    if (byHand)
        m_reading->setProgressValue(doc.storedPosition.toInt());
    // The editor shows the page as wholeText holds it; only edits kept from before keep the mark.
    doc.textEdited = false;
    m_windowState.setDocumentModified(doc.hasUnsavedEdits());
}

void PageView::showLabel()
{
    m_view.setPageLabel(QStringLiteral("页：%1/%2").arg(m_document.currentPage).arg(m_document.pageCount()));
}

void PageView::showPageBox()
{
    m_view.setPageBoxText(QString::number(m_document.currentPage));
}

} // namespace vellora
