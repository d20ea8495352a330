#pragma once

#include "core/reading/control/ReadingEditor.h"

#include <QBrush>
#include <QColor>
#include <QPointer>

#include <memory>
#include <optional>
#include <utility>

class QPlainTextEdit;

namespace vellora {

class Settings;

// The reading control's view of the main editor 超级编辑框朗读. The highlight is an
// extra selection in the colour "编辑器高亮文本", so it is neither an edit nor an undo
// step and leaves the document's modified state alone.
class EditorReadingView final : public ReadingEditor {
public:
    EditorReadingView(QPlainTextEdit *editor, const Settings &settings);
    ~EditorReadingView() override;

    QString text() const override;
    int textLength() const override;
    QString textRange(int start, int length) const override;
    void setText(const QString &text) override;

    int selectionStart() const override;
    int selectionLength() const override;
    void select(int start, int length) override;
    void setSelectionShown(bool shown) override;

    void highlight(int start, int length) override;
    void clearHighlight() override;

    // The word being read ("逐词高亮"): a second extra selection over the highlighted
    // sentence, a light shade of the highlight colour behind the word. A new sentence's
    // highlight and clearHighlight take it away.
    void markWord(int start, int length);
    void clearWordMark();
    bool isWordMarked() const { return m_wordMark.has_value(); }
    QColor wordMarkColour() const;

    bool hasFocus() const override;
    void moveFocusAway() override;

    int lineOfPosition(int position) const override;
    int firstVisibleLine() const override;
    int viewportHeight() const override;
    int lineHeight() const override;
    void scrollLines(int lines) override;

    // Windows colour value 0x00BBGGRR as stored in the settings.
    static QColor colourFromWindowsValue(int value);
    QColor highlightColour() const;

    bool isHighlighted() const { return m_highlighted; }
    bool selectionShown() const { return m_selectionShown; }
    // The selection is painted invisible: hidden while reading and the editor lacks the focus.
    bool selectionPaintedHidden() const { return m_paletteHidden; }

private:
    class FocusWatcher;
    void focusChanged(bool focused);
    void applySelectionVisibility();
    void paintHiddenSelection();
    void showExtraSelections();

    QPointer<QPlainTextEdit> m_editor;
    const Settings &m_settings;
    std::unique_ptr<FocusWatcher> m_focusWatcher;
    bool m_selectionShown = true;
    bool m_focused = false;
    bool m_paletteHidden = false;
    bool m_highlighted = false;
    std::pair<int, int> m_sentence;              // highlighted range while m_highlighted
    std::optional<std::pair<int, int>> m_wordMark; // marked word range
    QBrush m_savedHighlight;
    QBrush m_savedHighlightedText;
};

} // namespace vellora
