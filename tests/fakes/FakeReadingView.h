#pragma once

#include "core/reading/control/ReadingEditor.h"
#include "core/reading/control/ReadingPanel.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace vellora::test {

// A main editor for reading tests: plain text, one selection, one highlight, and
// fixed line metrics (a line per "\n", lineHeightPx pixels each, no wrapping).
class FakeReadingEditor final : public ReadingEditor {
public:
    QString text() const override { return m_text; }
    int textLength() const override { return int(m_text.size()); }
    // Ranges are left to QString::mid, which returns only the part that lies inside the text.
    QString textRange(int start, int length) const override { return m_text.mid(start, length); }
    void setText(const QString &text) override;

    int selectionStart() const override { return m_selStart; }
    int selectionLength() const override { return m_selLength; }
    void select(int start, int length) override;
    void setSelectionShown(bool shown) override { m_selectionShown = shown; }

    void highlight(int start, int length) override;
    void clearHighlight() override { m_highlight = {-1, 0}; }

    bool hasFocus() const override { return m_focus; }
    void moveFocusAway() override { m_focus = false; }

    int lineOfPosition(int position) const override;
    int firstVisibleLine() const override { return m_top; }
    int viewportHeight() const override { return m_viewportHeight; }
    int lineHeight() const override { return m_lineHeight; }
    void scrollLines(int lines) override;

    // --- test side ---
    void setFocus(bool focus) { m_focus = focus; }
    void setViewport(int heightPx, int lineHeightPx)
    {
        m_viewportHeight = heightPx;
        m_lineHeight = lineHeightPx;
    }
    void setFirstVisibleLine(int line) { m_top = line; }
    bool selectionShown() const { return m_selectionShown; }
    // A first member of -1 marks no highlight; clearHighlight and setText both restore it.
    bool hasHighlight() const { return m_highlight.first >= 0; }
    QString highlightedText() const { return hasHighlight() ? m_text.mid(m_highlight.first, m_highlight.second) : QString(); }
    QPair<int, int> highlightRange() const { return m_highlight; }
    // Every text highlighted, in order.
    const QStringList &highlightHistory() const { return m_history; }
    void clearHistory() { m_history.clear(); }
    // Counts newlines plus one, so empty text is one line and a trailing newline adds an empty
    // last line.
    int lineCount() const { return int(m_text.count(QLatin1Char('\n'))) + 1; }

private:
    QString m_text;
    int m_selStart = 0;
    int m_selLength = 0;
    // Starts true until the code under test hides the selection.
    bool m_selectionShown = true;
    QPair<int, int> m_highlight{-1, 0};
    QStringList m_history;
    bool m_focus = false;
    int m_top = 0;
    // With these defaults the viewport shows 10 lines of 10 px.
    int m_viewportHeight = 100;
    int m_lineHeight = 10;
};

// The reading panel and status line as plain state.
class FakeReadingPanel final : public ReadingPanel {
public:
    void showReading(bool reading) override { m_reading = reading; }
    void showPaused(bool paused) override { m_paused = paused; }
    void showSpeaking(bool speaking) override { m_speaking = speaking; }
    void setRolePageEnabled(bool enabled) override { m_rolePageEnabled = enabled; }
    void setReadingPageEnabled(bool enabled) override { m_readingPageEnabled = enabled; }
    void showModeIndex(int index) override { m_modeIndex = index; }
    void showRepeatText(const QString &text) override { m_repeatText = text; }
    void showProgress(int value, int maximum) override
    {
        m_progressValue = value;
        m_progressMaximum = maximum;
    }
    // Every status, repeats included, goes into the history as well as replacing the current one.
    void showStatus(const QString &text) override
    {
        m_status = text;
        m_statusHistory.append(text);
    }
    QString clipboardText() const override { return m_clipboard; }
    // Counts requests to bring the reading page forward; the count is public for tests.
    void showReadingPage() override { ++readingPageShown; }
    int readingPageShown = 0;

    // --- test side ---
    bool startKeyEnabled() const { return !m_reading; }
    // Start and stop keys follow the reading flag alone, so exactly one of them is enabled at a
    // time.
    bool stopKeyEnabled() const { return m_reading; }
    // The tip is chosen from the paused flag, one text while paused and the other otherwise.
    QString pauseTip() const { return m_paused ? QStringLiteral("恢复朗读") : QStringLiteral("暂停朗读"); }
    bool speaking() const { return m_speaking; }
    bool rolePageEnabled() const { return m_rolePageEnabled; }
    bool readingPageEnabled() const { return m_readingPageEnabled; }
    int modeIndex() const { return m_modeIndex; }
    QString repeatText() const { return m_repeatText; }
    int progressValue() const { return m_progressValue; }
    int progressMaximum() const { return m_progressMaximum; }
    QString status() const { return m_status; }
    const QStringList &statusHistory() const { return m_statusHistory; }
    // What clipboardText hands the code under test.
    void setClipboard(const QString &text) { m_clipboard = text; }

private:
    bool m_reading = false;
    bool m_paused = false;
    bool m_speaking = false;
    bool m_rolePageEnabled = true;
    bool m_readingPageEnabled = true;
    int m_modeIndex = 0;
    QString m_repeatText;
    int m_progressValue = 0;
    // Starting the maximum at 1 keeps a value-to-maximum ratio defined before the first
    // showProgress call.
    int m_progressMaximum = 1;
    QString m_status;
    QStringList m_statusHistory;
    QString m_clipboard;
};

} // namespace vellora::test
