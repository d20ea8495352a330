#pragma once

namespace vellora {

class ReadingPanel;

// The progress bar 进度条: its value is the reading position, its maximum the number
// of positions of the editor text (1 for an empty text). The panel mirrors it.
class ReadingProgress {
public:
    explicit ReadingProgress(ReadingPanel &panel) : m_panel(panel) {}

    int value() const { return m_value; }
    int maximum() const { return m_maximum; }
    bool atEnd() const { return m_value == m_maximum; }

    // Clamped to 0..maximum.
    void setValue(int value);
    // Maximum := textLength (at least 1), value := 0.
    void reset(int textLength);
    // Maximum := textLength (at least 1), the value kept where it still fits.
    void follow(int textLength);

private:
    void show();

    ReadingPanel &m_panel;
    int m_value = 0;
    int m_maximum = 1;
};

} // namespace vellora
