/*
 * Editor behaviour for reading tests: new text resets selection, highlight and scroll, and
 * positions, selections and scrolling are clamped to the text.
 */
#include "fakes/FakeReadingView.h"

#include <algorithm>

namespace vellora::test {

void FakeReadingEditor::setText(const QString &text)
{
    m_text = text;
    m_selStart = 0;
    m_selLength = 0;
    m_highlight = {-1, 0};
    m_top = 0;
}

void FakeReadingEditor::select(int start, int length)
{
    m_selStart = std::clamp(start, 0, textLength());
    // Example: on 8 characters, select(5, 10) keeps start 5 and length 3.
    m_selLength = std::clamp(length, 0, textLength() - m_selStart);
}

void FakeReadingEditor::highlight(int start, int length)
{
    m_highlight = {start, length};
    m_history.append(m_text.mid(start, length));
}

int FakeReadingEditor::lineOfPosition(int position) const
{
    position = std::clamp(position, 0, textLength());
    return int(QStringView(m_text).left(position).count(QLatin1Char('\n')));
}

void FakeReadingEditor::scrollLines(int lines)
{
    // Scrolling stops at the last line, never past it.
    m_top = std::clamp(m_top + lines, 0, std::max(0, lineCount() - 1));
}

} // namespace vellora::test
