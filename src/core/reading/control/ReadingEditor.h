#pragma once

#include <QString>

namespace vellora {

// What the reading control needs of the main editor 超级编辑框朗读. Positions are
// character positions of the editor text (a line break counts one). The GUI
// implements it on the real editor, tests on a fake.
class ReadingEditor {
public:
    virtual ~ReadingEditor() = default;

    virtual QString text() const = 0;
    virtual int textLength() const = 0;
    // The text of [start, start + length), line breaks as "\n"; cheap for large texts.
    virtual QString textRange(int start, int length) const = 0;
    virtual void setText(const QString &text) = 0;

    virtual int selectionStart() const = 0;
    virtual int selectionLength() const = 0;
    // Selects [start, start + length) with the caret at its end, without scrolling
    // (following the reading is FollowReading's job).
    virtual void select(int start, int length) = 0;
    // While reading the editor hides its own selection, so only the highlight shows.
    virtual void setSelectionShown(bool shown) = 0;

    // The reading highlight: a colour over [start, start + length) that is neither an
    // edit nor an undo step. One highlight at a time.
    virtual void highlight(int start, int length) = 0;
    virtual void clearHighlight() = 0;

    // Keeps the caret from disturbing the highlight: focus goes to an invisible target.
    virtual bool hasFocus() const = 0;
    virtual void moveFocusAway() = 0;

    // Line metrics for following the reading. Lines are visual lines (wrapped lines
    // count), numbered from 0.
    virtual int lineOfPosition(int position) const = 0;
    virtual int firstVisibleLine() const = 0;
    virtual int viewportHeight() const = 0; // pixels
    virtual int lineHeight() const = 0;     // pixels, LineHeight: h + h / 4 of the font's "A"
    virtual void scrollLines(int lines) = 0; // positive: text moves up
};

} // namespace vellora
