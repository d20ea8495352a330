/*
 * Presents a QPlainTextEdit to the reading code. It reads the text or ranges of it with line
 * breaks as "\n", selects without scrolling, and colours the sentence being read and a word inside
 * it through extra selections. It also hides the selection while the editor lacks focus and
 * showing is off. highlight stores the sentence range that markWord checks words against, and
 * clearHighlight drops both. Focus changes from FocusWatcher and setSelectionShown feed one
 * palette logic, which paintHiddenSelection recolours whenever highlighting turns on or off.
 * Ranges are clamped to the text's current length each time they are used, because the text can
 * change between calls.
 */
#include "gui/reading/EditorReadingView.h"

#include "core/shell/Settings.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

namespace vellora {

namespace {
// Keeps the editor's scroll position across a change that would scroll it.
class ScrollKeeper {
public:
    explicit ScrollKeeper(QPlainTextEdit *editor)
        : m_editor(editor),
          m_vertical(editor->verticalScrollBar()->value()),
          m_horizontal(editor->horizontalScrollBar()->value())
    {
    }
    // Runs when the keeper leaves scope, after the change, so the view ends where it began.
    ~ScrollKeeper()
    {
        m_editor->verticalScrollBar()->setValue(m_vertical);
        m_editor->horizontalScrollBar()->setValue(m_horizontal);
    }

private:
    QPlainTextEdit *m_editor;
    int m_vertical;
    int m_horizontal;
};
} // namespace

// Tells the view when the editor gains or loses the keyboard focus.
class EditorReadingView::FocusWatcher final : public QObject {
public:
    explicit FocusWatcher(EditorReadingView &view) : m_view(view) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            m_view.focusChanged(true);
        else if (event->type() == QEvent::FocusOut)
            m_view.focusChanged(false);
        // Events are only observed here, and the editor still receives them.
        return QObject::eventFilter(watched, event);
    }

private:
    EditorReadingView &m_view;
};

// m_focused starts from hasFocus, because focus the editor already has sends no FocusIn.
EditorReadingView::EditorReadingView(QPlainTextEdit *editor, const Settings &settings)
    : m_editor(editor), m_settings(settings), m_focused(editor->hasFocus())
{
    m_focusWatcher = std::make_unique<FocusWatcher>(*this);
    m_editor->installEventFilter(m_focusWatcher.get());
}

EditorReadingView::~EditorReadingView()
{
    // The watcher is detached only if m_editor is still non-null.
    if (m_editor)
        m_editor->removeEventFilter(m_focusWatcher.get());
}

QColor EditorReadingView::colourFromWindowsValue(int value)
{
    // Red sits in the lowest byte, then green, then blue. For example, 0x00FF00 gives green 255
    // with red and blue at 0.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QColor EditorReadingView::highlightColour() const
{
    return colourFromWindowsValue(m_settings.integer(QStringLiteral("编辑器高亮文本")));
}

QString EditorReadingView::text() const
{
    return m_editor->toPlainText();
}

int EditorReadingView::textLength() const
{
    // characterCount includes the document's closing paragraph separator, hence the minus one:
    // "ab" gives 3 - 1 = 2. max keeps the result from going below 0.
    return std::max(0, m_editor->document()->characterCount() - 1);
}

QString EditorReadingView::textRange(int start, int length) const
{
    const int total = textLength();
    start = std::clamp(start, 0, total);
    // Clamping keeps the range inside the text. For example, with 10 characters, start 8 and
    // length 5 become a range of 2.
    length = std::clamp(length, 0, total - start);
    QTextCursor cursor(m_editor->document());
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    QString range = cursor.selectedText();
    // selectedText gives line breaks as Unicode paragraph or line separators, and both become
    // "\n".
    range.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    range.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return range;
}

void EditorReadingView::setText(const QString &text)
{
    m_editor->setPlainText(text);
}

int EditorReadingView::selectionStart() const
{
    return m_editor->textCursor().selectionStart();
}

int EditorReadingView::selectionLength() const
{
    const QTextCursor cursor = m_editor->textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void EditorReadingView::select(int start, int length)
{
    const int total = textLength();
    start = std::clamp(start, 0, total);
    length = std::clamp(length, 0, total - start);
    // The keeper is declared before setTextCursor, so its destructor restores the scroll position
    // after the cursor moves.
    const ScrollKeeper keeper(m_editor);
    QTextCursor cursor(m_editor->document());
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    m_editor->setTextCursor(cursor);
}

void EditorReadingView::setSelectionShown(bool shown)
{
    m_selectionShown = shown;
    applySelectionVisibility();
}

void EditorReadingView::focusChanged(bool focused)
{
    m_focused = focused;
    applySelectionVisibility();
}

// Like a rich edit that hides its selection, the selection is hidden only while the
// editor lacks the focus: a user who clicks into the editor sees what he selects, also
// in "单句朗读", whose stop leaves the selection hidden.
void EditorReadingView::applySelectionVisibility()
{
    const bool hide = !m_selectionShown && !m_focused;
    // Only a real change does anything, because saving the brushes again while hidden would store
    // the hidden colours over the real ones.
    if (hide == m_paletteHidden)
        return;
    m_paletteHidden = hide;
    QPalette palette = m_editor->palette();
    if (hide) {
        // Only the active group's brushes are kept, and restoring writes them to both groups.
        m_savedHighlight = palette.brush(QPalette::Active, QPalette::Highlight);
        m_savedHighlightedText = palette.brush(QPalette::Active, QPalette::HighlightedText);
        paintHiddenSelection();
        return;
    }
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setBrush(group, QPalette::Highlight, m_savedHighlight);
        palette.setBrush(group, QPalette::HighlightedText, m_savedHighlightedText);
    }
    m_editor->setPalette(palette);
}

// While hidden, the selection has no background of its own, and its text shows in
// the highlight colour exactly while the highlight is on (the selection is painted
// over the highlight, so it has to carry the same colour).
void EditorReadingView::paintHiddenSelection()
{
    if (!m_paletteHidden)
        return;
    QPalette palette = m_editor->palette();
    // The text uses the highlight colour while a sentence is highlighted and the ordinary text
    // colour otherwise.
    const QBrush text = m_highlighted ? QBrush(highlightColour()) : palette.brush(QPalette::Active, QPalette::Text);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        // Setting Highlight equal to Base leaves the selection without a visible background.
        palette.setBrush(group, QPalette::Highlight, palette.brush(group, QPalette::Base));
        palette.setBrush(group, QPalette::HighlightedText, text);
    }
    m_editor->setPalette(palette);
}

void EditorReadingView::highlight(int start, int length)
{
    // A text edited while reading may have become shorter than the sentence list.
    const int total = textLength();
    start = std::clamp(start, 0, total);
    length = std::clamp(length, 0, total - start);
    m_sentence = {start, length};
    m_highlighted = true;
    m_wordMark.reset();
    showExtraSelections();
    // Repaints after the flag changes, so a hidden selection's text takes the new colour.
    paintHiddenSelection();
}

void EditorReadingView::clearHighlight()
{
    m_highlighted = false;
    m_wordMark.reset();
    showExtraSelections();
    paintHiddenSelection();
}

QColor EditorReadingView::wordMarkColour() const
{
    // A quarter of the highlight colour over the editor's background: light enough
    // that the highlighted letters stay readable on it.
    const QColor ink = highlightColour();
    const QColor base = m_editor->palette().color(QPalette::Base);
    const auto mix = [](int a, int b) { return (a + 3 * b) / 4; };
    // Each channel is (ink + 3 × base) / 4. For example, ink 0 over base 255 gives 191.
    return QColor(mix(ink.red(), base.red()), mix(ink.green(), base.green()), mix(ink.blue(), base.blue()));
}

void EditorReadingView::markWord(int start, int length)
{
    // Only inside the highlighted sentence: a word of speech no longer shown is not marked.
    const auto [first, count] = m_sentence;
    // For example, with the sentence at 10 and 20 long (up to 30), a word at 28 of length 3 ends
    // at 31 and only clears the mark.
    if (!m_highlighted || length <= 0 || start < first || start + length > first + count) {
        clearWordMark();
        return;
    }
    m_wordMark = std::make_pair(start, length);
    showExtraSelections();
}

void EditorReadingView::clearWordMark()
{
    if (!m_wordMark)
        return;
    m_wordMark.reset();
    showExtraSelections();
}

void EditorReadingView::showExtraSelections()
{
    QList<QTextEdit::ExtraSelection> selections;
    // The text may have been edited shorter since the ranges were given.
    const int total = textLength();
    const auto range = [this, total](std::pair<int, int> r) {
        QTextCursor cursor(m_editor->document());
        cursor.setPosition(std::clamp(r.first, 0, total));
        // Both ends are clamped, so a range past the end is cut off at the text's end.
        cursor.setPosition(std::clamp(r.first + r.second, 0, total), QTextCursor::KeepAnchor);
        return cursor;
    };
    if (m_highlighted) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = range(m_sentence);
        selection.format.setForeground(highlightColour());
        selections.append(selection);
    }
    if (m_highlighted && m_wordMark) {
        QTextEdit::ExtraSelection word;
        word.cursor = range(*m_wordMark);
        // The word comes after the sentence in the list and carries its own background in
        // wordMarkColour.
        word.format.setForeground(highlightColour());
        word.format.setBackground(wordMarkColour());
        selections.append(word);
    }
    // This replaces all extra selections, so with nothing highlighted it clears them.
    m_editor->setExtraSelections(selections);
}

bool EditorReadingView::hasFocus() const
{
    return m_editor->hasFocus();
}

void EditorReadingView::moveFocusAway()
{
    m_editor->clearFocus();
}

int EditorReadingView::lineOfPosition(int position) const
{
    const QTextDocument *document = m_editor->document();
    position = std::clamp(position, 0, textLength());
    const QTextBlock block = document->findBlock(position);
    if (!block.isValid())
        return 0;
    int line = block.firstLineNumber();
    if (const QTextLayout *layout = block.layout()) {
        const QTextLine textLine = layout->lineForTextPosition(position - block.position());
        if (textLine.isValid())
            line += textLine.lineNumber();
    }
    return line;
}

int EditorReadingView::firstVisibleLine() const
{
    // The scroll bar's value is taken as the top line, and scrollLines moves by the same units.
    return m_editor->verticalScrollBar()->value();
}

int EditorReadingView::viewportHeight() const
{
    return m_editor->viewport()->height();
}

int EditorReadingView::lineHeight() const
{
    const int h = QFontMetrics(m_editor->font()).height();
    // The line height is a quarter more than the font height, so 16 gives 20.
    return h + h / 4;
}

void EditorReadingView::scrollLines(int lines)
{
    QScrollBar *bar = m_editor->verticalScrollBar();
    bar->setValue(bar->value() + lines);
}

} // namespace vellora
