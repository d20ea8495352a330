#include "core/reading/position/ReadingScroller.h"

#include "core/reading/control/ReadingEditor.h"
#include "core/shell/Settings.h"

#include <algorithm>

namespace vellora {

void ReadingScroller::loadFromSettings()
{
    m_scrollRow = m_settings.integer(QStringLiteral("滚动行数"));
}

bool ReadingScroller::scrollingAllowed() const
{
    return m_settings.flag(QStringLiteral("允许滚屏"));
}

ReadingScroller::Style ReadingScroller::style() const
{
    const QString text = m_settings.text(QStringLiteral("被朗读文本自动居中位置显示"));
    if (text == QStringLiteral("自"))
        return Style::AtBottom;
    if (text == QStringLiteral("真"))
        return Style::Centre;
    return Style::AtRow;
}

void ReadingScroller::setScrollingAllowed(bool allowed)
{
    m_settings.setFlag(QStringLiteral("允许滚屏"), allowed);
}

void ReadingScroller::setStyle(Style style)
{
    static const QString texts[] = {QStringLiteral("自"), QStringLiteral("真"), QStringLiteral("假")};
    m_settings.setText(QStringLiteral("被朗读文本自动居中位置显示"), texts[int(style)]);
    if (style == Style::AtRow)
        loadFromSettings();
}

void ReadingScroller::setRowFromBox(int row)
{
    m_scrollRow = row;
    m_settings.setInteger(QStringLiteral("滚动行数"), row);
}

int ReadingScroller::storedRow() const
{
    return m_settings.integer(QStringLiteral("滚动行数"));
}

int ReadingScroller::rows() const
{
    const int lineHeight = m_editor.lineHeight();
    return lineHeight > 0 ? m_editor.viewportHeight() / lineHeight : 0;
}

void ReadingScroller::follow(int value, int selectedLength)
{
    if (!scrollingAllowed())
        return;
    const int a = m_editor.lineOfPosition(value);
    const int e = m_editor.lineOfPosition(value + selectedLength);
    const int span = e - a;
    const int top = m_editor.firstVisibleLine();
    const int rowCount = rows();

    switch (style()) {
    case Style::Centre:
        // A sentence with more lines than the view shows from its first line.
        m_scrollRow = std::max(0, (rowCount - span) / 2);
        m_editor.scrollLines(a - top - m_scrollRow);
        break;
    case Style::AtRow:
        m_editor.scrollLines(a - top - m_scrollRow);
        break;
    case Style::AtBottom:
        m_scrollRow = rowCount;
        // Scrolling by rows - span brings the sentence's first line to the top; a
        // sentence with as many lines as the view or more is scrolled there directly
        // (rows - span would scroll it back down or not at all).
        if (e >= top + rowCount)
            m_editor.scrollLines(span < rowCount ? rowCount - span : a - top);
        // Judged on the lines as they were before that scroll.
        if (a > top + m_scrollRow || a + span < top)
            jumpTo(value, selectedLength);
        break;
    }
}

void ReadingScroller::jumpTo(int value, int selectedLength)
{
    const int a = m_editor.lineOfPosition(value);
    const int span = m_editor.lineOfPosition(value + selectedLength) - a;
    // span rows below the top, unless that puts the first line out of view.
    m_scrollRow = span < rows() ? span : 0;
    m_editor.scrollLines(a - m_editor.firstVisibleLine() - m_scrollRow);
}

} // namespace vellora
