#pragma once

namespace vellora {

class ReadingEditor;
class Settings;

// Keeps the sentence being read in view: FollowReading in the three scroll styles and
// JumpToReadingPosition. Lines and rows are counted from the editor's metrics; rows =
// editor height / LineHeight.
class ReadingScroller {
public:
    enum class Style { AtBottom, Centre, AtRow }; // "自", "真", anything else

    ReadingScroller(ReadingEditor &editor, Settings &settings) : m_editor(editor), m_settings(settings) {}

    // ScrollRow from "滚动行数" (start-up).
    void loadFromSettings();
    int scrollRow() const { return m_scrollRow; }
    // The row box 编辑框滚几行: sets ScrollRow (the key is written by its owner).
    void setScrollRow(int row) { m_scrollRow = row; }

    bool scrollingAllowed() const;
    Style style() const;

    // The scroll settings' controls; each writes its key at once.
    void setScrollingAllowed(bool allowed);
    // Choosing the row style takes the row from "滚动行数" again.
    void setStyle(Style style);
    void setRowFromBox(int row);
    // "滚动行数" as stored.
    int storedRow() const;
    int rows() const;

    // Scrolls so that the sentence at value, selectedLength positions long, shows as
    // the scroll style wants; nothing when scrolling is not allowed.
    void follow(int value, int selectedLength);
    // Shows the sentence's first line span rows below the top.
    void jumpTo(int value, int selectedLength);

private:
    ReadingEditor &m_editor;
    Settings &m_settings;
    int m_scrollRow = 2;
};

} // namespace vellora
